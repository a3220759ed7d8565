// The serial code reader on a real pseudo-terminal pair (socat): what is written at one end is
// read at the other as the reader's codes.
#include "platform/codereader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace orlena;

namespace {

// Two linked pseudo-terminals: the program reads one, the test writes the other.
class PtyPair {
public:
    // Returns false when socat is not on the PATH, so the caller can skip the test. Otherwise it
    // starts socat to link two raw, non-echoing pseudo-terminals at the two paths inside the
    // temporary folder.
    bool start()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty())
            return false;
        m_socat.start(QStringLiteral("socat"),
                      {QStringLiteral("pty,raw,echo=0,link=") + readerEnd(), QStringLiteral("pty,raw,echo=0,link=") + writerEnd()});
        QElapsedTimer t;
        t.start();
        // socat makes the links some time after it starts, so this polls every 20 ms, for up to 5
        // s, until both links exist. The result says whether both appeared in time.
        while (t.elapsed() < 5000 && !(QFileInfo::exists(readerEnd()) && QFileInfo::exists(writerEnd())))
            QTest::qWait(20);
        return QFileInfo::exists(readerEnd()) && QFileInfo::exists(writerEnd());
    }
    // Stops socat and waits up to 3 s for it, so this pair is gone before another test makes its
    // own.
    ~PtyPair()
    {
        m_socat.terminate();
        m_socat.waitForFinished(3000);
    }
    QString readerEnd() const { return m_dir.filePath(QStringLiteral("leitor")); }
    QString writerEnd() const { return m_dir.filePath(QStringLiteral("scanner")); }
    // Opens the writer end unbuffered, so each call's bytes reach socat at once; separate calls
    // reach the reader as separate bursts. ASSERT_TRUE here returns from send only, not from the
    // test.
    void send(const QByteArray &bytes)
    {
        QFile f(writerEnd());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        f.write(bytes);
        f.close();
    }

private:
    QTemporaryDir m_dir;
    // Members are destroyed in reverse order, so socat's handle goes before the folder holding its
    // links.
    QProcess m_socat;
};

// Fills in the port and speed, with the fixed values "0", "8" and "1" after them. The second test
// builds its own settings to break one field at a time.
CodeReader::Settings settingsFor(const QString &port, const QString &speed = QStringLiteral("9600"))
{
    return {port, speed, QStringLiteral("0"), QStringLiteral("8"), QStringLiteral("1")};
}

// Waits until the spy holds expected signals or ms pass. It then waits QuietMs + 60 more, so a
// stray extra code would still be counted. It returns the first argument of every signal caught.
// With expected 1 and nothing arriving, it waits the whole ms.
QStringList codesAfter(QSignalSpy &spy, int expected, int ms = 2000)
{
    QElapsedTimer t;
    t.start();
    while (spy.count() < expected && t.elapsed() < ms)
        QTest::qWait(10);
    QTest::qWait(CodeReader::QuietMs + 60); // nothing more arrives
    QStringList codes;
    for (const QList<QVariant> &args : spy)
        codes << args.at(0).toString();
    return codes;
}

} // namespace

TEST(CodeReader, CodesArriveAsTheyAreSentWithoutTheirLineEnds)
{
    PtyPair pty;
    if (!pty.start())
        GTEST_SKIP() << "socat is not installed";
    CodeReader reader;
    // start answers an empty string on success and a message otherwise.
    ASSERT_EQ(reader.start(settingsFor(pty.readerEnd())), QString());
    EXPECT_TRUE(reader.isReading());
    QSignalSpy codes(&reader, &CodeReader::codeRead);
    QSignalSpy noise(&reader, &CodeReader::noiseDropped);

    // The clock starts before send, so the latency bound covers the whole path from pty to signal.
    QElapsedTimer sent;
    sent.start();
    pty.send("7891234567895\r\n");
    EXPECT_EQ(codesAfter(codes, 1), QStringList{QStringLiteral("7891234567895")});
    // Read as the bytes arrive, not at the next turn of a one-second poll.
    EXPECT_LT(sent.elapsed(), 900);

    codes.clear();
    pty.send("A1\r\nB2\r\n"); // two codes in one burst: both, in order
    EXPECT_EQ(codesAfter(codes, 2), (QStringList{QStringLiteral("A1"), QStringLiteral("B2")}));

    codes.clear();
    // With no line end, only the reader's quiet pause can end this code.
    pty.send("C3"); // a reader that ends codes with nothing: the pause ends the code
    EXPECT_EQ(codesAfter(codes, 1), QStringList{QStringLiteral("C3")});

    codes.clear();
    pty.send("12");
    // This 20 ms gap must stay shorter than the reader's pause, or "12" and "34" would come out as
    // two codes.
    QTest::qWait(20);
    pty.send("34\n"); // one code in two pieces
    EXPECT_EQ(codesAfter(codes, 1), QStringList{QStringLiteral("1234")});

    codes.clear();
    QByteArray garbage;
    for (int i = 0; i < 300; ++i) {
        // 0x80 plus a value from 0 to 0x7e gives only bytes 0x80..0xFE. None of them is CR, LF or
        // printable ASCII. For example, i = 1 gives 0xA5.
        const char c = char(0x80 + (i * 37) % 0x7f); // no line end, nothing printable
        garbage += c;
    }
    pty.send(garbage);
    // Nothing should ever match, so this always waits the full 500 ms plus the quiet pause.
    EXPECT_EQ(codesAfter(codes, 1, 500), QStringList{});
    EXPECT_GE(noise.count(), 1);
    // The drop may be reported across several signals, so their counts are summed and must equal
    // the 300 bytes sent.
    int dropped = 0;
    for (const QList<QVariant> &args : noise)
        dropped += args.at(0).toInt();
    EXPECT_EQ(dropped, 300);

    reader.stop();
    EXPECT_FALSE(reader.isReading());
}

TEST(CodeReader, APortThatCannotBeOpenedOrSetIsSaidAndLeftClosed)
{
    CodeReader reader;
    const QString missing = QStringLiteral("/dev/nao-existe-leitor");
    EXPECT_EQ(reader.start(settingsFor(missing)),
              QStringLiteral("Porta Serial /dev/nao-existe-leitor não disponível. configure os paramentros da porta serial"));
    EXPECT_FALSE(reader.isReading());
    // A device path passes through unchanged. Off Windows, COMn maps to /dev/ttyS(n-1) in any
    // letter case: COM1 gives ttyS0 and com3 gives ttyS2.
    EXPECT_EQ(CodeReader::DeviceName(QStringLiteral("/dev/ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
#ifndef Q_OS_WIN
    EXPECT_EQ(CodeReader::DeviceName(QStringLiteral("COM1")), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(CodeReader::DeviceName(QStringLiteral("com3")), QStringLiteral("/dev/ttyS2"));
#endif

    // The pty comes after the missing-port checks, so those still run where socat is absent.
    PtyPair pty;
    if (!pty.start())
        GTEST_SKIP() << "socat is not installed";
    // Each case breaks one setting and names the word its error must contain. The all-empty case
    // only requires the speed's word.
    const struct {
        CodeReader::Settings settings;
        const char *fault;
    } bad[] = {
        {settingsFor(pty.readerEnd(), QStringLiteral("fast")), "velocidade"},
        {{pty.readerEnd(), QStringLiteral("9600"), QStringLiteral("X"), QStringLiteral("8"), QStringLiteral("1")}, "paridade"},
        {{pty.readerEnd(), QStringLiteral("9600"), QStringLiteral("0"), QStringLiteral("9"), QStringLiteral("1")}, "bits de dados"},
        {{pty.readerEnd(), QStringLiteral("9600"), QStringLiteral("0"), QStringLiteral("8"), QStringLiteral("3")}, "bits de parada"},
        {{pty.readerEnd(), QString(), QString(), QString(), QString()}, "velocidade"},
    };
    // The same reader is reused for every case. Each message must begin with the fixed text, then
    // SettingsText of the settings, then " Erro: ".
    for (const auto &b : bad) {
        const QString message = reader.start(b.settings);
        EXPECT_TRUE(message.startsWith(QStringLiteral("Não é permitido montar os parametros da Porta ")
                                       + CodeReader::SettingsText(b.settings) + QStringLiteral(" Erro: ")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(b.fault))) << message.toStdString();
        EXPECT_FALSE(reader.isReading());
    }
    // The port was closed again each time: it opens now.
    EXPECT_EQ(reader.start(settingsFor(pty.readerEnd(), QStringLiteral("2400"))), QString());
}
