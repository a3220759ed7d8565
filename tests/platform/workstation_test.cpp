/*
 * Tests LineFile, which reads and writes settings files as numbered lines, and the functions that
 * place those files under ZENTARO_HOME. Reading must cope with mixed line breaks, missing and
 * short files, and bytes that are not UTF-8. Writing ends each line with CR LF and can report a
 * failure through an optional error text.
 */
#include "platform/workstation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orlena;

namespace {
// Writes exact bytes, so each test controls its line breaks and encoding. An ASSERT failure
// returns from this helper, not from the test.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

TEST(LineFile, MissingFileGivesDefaults)
{
    QTemporaryDir dir;
    const LineFile f = LineFile::load(dir.filePath(QStringLiteral("PORTA.INI")));
    EXPECT_FALSE(f.exists());
    EXPECT_EQ(f.line(1, QStringLiteral("COM1")), QStringLiteral("COM1"));
}

TEST(LineFile, ReadsLinesByPositionWhateverTheLineBreaks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.ini"));
    writeBytes(path, "COM2\r\n9600\n\n7\r1\r\n");
    const LineFile f = LineFile::load(path);
    ASSERT_TRUE(f.exists());
    EXPECT_EQ(f.line(1), QStringLiteral("COM2"));
    EXPECT_EQ(f.line(2), QStringLiteral("9600"));
    EXPECT_EQ(f.line(3, QStringLiteral("d")), QString()); // a blank line is a line
    EXPECT_EQ(f.line(4), QStringLiteral("7"));
    EXPECT_EQ(f.line(5), QStringLiteral("1"));
    EXPECT_EQ(f.line(6, QStringLiteral("N")), QStringLiteral("N")); // short file
    EXPECT_EQ(f.line(0, QStringLiteral("d")), QStringLiteral("d"));
}

TEST(LineFile, OldCodePageAndBinaryGarbageDoNotBreakReading)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.ini"));
    // The first line's non-UTF-8 byte must read as in the expected text. The line of control bytes
    // still counts, so there are 2 lines.
    writeBytes(path, "S\xc3O PAULO\r\n\x01\x02\xff\r\n");
    const LineFile f = LineFile::load(path);
    EXPECT_EQ(f.line(1), QString::fromUtf8("SÃO PAULO"));
    EXPECT_EQ(f.lines().size(), 2);
}

TEST(LineFile, WritesAllLinesAndReadsThemBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PORTA.INI"));
    const QStringList lines{QStringLiteral("COM1"), QStringLiteral("2400"), QStringLiteral("0"),
                            QStringLiteral("7"),    QStringLiteral("1"),    QString::fromUtf8("Ç")};
    // A non-ASCII last line must survive writing and reading back unchanged.
    ASSERT_TRUE(LineFile::write(path, lines));
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_TRUE(raw.readAll().startsWith("COM1\r\n2400\r\n"));
    EXPECT_EQ(LineFile::load(path).lines(), lines);
}

TEST(LineFile, WriteFailureIsReportedNotSwallowed)
{
    QTemporaryDir dir;
    QString error;
    // A missing folder makes write return false and fill the error text.
    EXPECT_FALSE(LineFile::write(dir.filePath(QStringLiteral("no/such/folder/SetupRede.Ini")), {QStringLiteral("x")},
                                 &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(Workstation, FolderFollowsZentaroHome)
{
    QTemporaryDir dir;
    const QByteArray old = qgetenv("ZENTARO_HOME");
    // WorkstationFolder is exactly ZENTARO_HOME, and ZentaroRoot is its parent. Files are joined
    // to the folder, which EnsureWorkstationFolder creates.
    qputenv("ZENTARO_HOME", QFile::encodeName(dir.filePath(QStringLiteral("salao"))));
    EXPECT_EQ(WorkstationFolder(), dir.filePath(QStringLiteral("salao")));
    EXPECT_EQ(ZentaroRoot(), QDir(dir.path()).absolutePath());
    EXPECT_EQ(WorkstationFile(QStringLiteral("PORTA.INI")), dir.filePath(QStringLiteral("salao/PORTA.INI")));
    EXPECT_TRUE(EnsureWorkstationFolder());
    EXPECT_TRUE(QDir(WorkstationFolder()).exists());
    // Restores the variable so later tests see the original home.
    qputenv("ZENTARO_HOME", old);
}
