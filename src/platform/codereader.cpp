/*
 * Turns the bytes of a serial code reader into codes. start validates the typed line values
 * through buildLine, opens the port and sets its line. readAvailable cuts the arriving bytes at
 * each CR or LF and hands every piece to takeCode. Bytes with no line end yet wait in m_pending
 * until the next line end, or until QuietMs of silence lets the quiet timer hand them over.
 * takeCode drops noise and emits the rest as codeRead.
 */
#include "platform/codereader.h"

#include <QSerialPort>

namespace orlena {

namespace {

// What one of the line values means to the port, or why it means nothing.
struct LineSettings {
    qint32 speed = 0;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    QString fault; // empty when every value was understood
};

// The values are checked in the order speed, parity, data bits, stop bits. The first bad one ends
// the check, so only that fault is reported.
LineSettings buildLine(const CodeReader::Settings &s)
{
    LineSettings line;
    bool ok = false;
    const qint64 speed = s.speed.trimmed().toLongLong(&ok);
    // The value must be positive and no more than 4,000,000 so that it fits qint32; " 9600 " is
    // trimmed and read as 9600.
    if (!ok || speed <= 0 || speed > 4000000) {
        line.fault = QStringLiteral("velocidade inválida (\"%1\")").arg(s.speed);
        return line;
    }
    line.speed = qint32(speed);

    // The digit or the letter is accepted in either case: "e" becomes "E", which gives even
    // parity.
    const QString parity = s.parity.trimmed().toUpper();
    if (parity == QLatin1String("0") || parity == QLatin1String("N"))
        line.parity = QSerialPort::NoParity;
    else if (parity == QLatin1String("1") || parity == QLatin1String("O"))
        line.parity = QSerialPort::OddParity;
    else if (parity == QLatin1String("2") || parity == QLatin1String("E"))
        line.parity = QSerialPort::EvenParity;
    else if (parity == QLatin1String("3") || parity == QLatin1String("M"))
        line.parity = QSerialPort::MarkParity;
    else if (parity == QLatin1String("4") || parity == QLatin1String("S"))
        line.parity = QSerialPort::SpaceParity;
    else {
        line.fault = QStringLiteral("paridade inválida (\"%1\")").arg(s.parity);
        return line;
    }

    const int bits = s.dataBits.trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8) {
        line.fault = QStringLiteral("bits de dados inválidos (\"%1\")").arg(s.dataBits);
        return line;
    }
    line.dataBits = QSerialPort::DataBits(bits);

    QString stop = s.stopBits.trimmed();
    // The comma becomes a dot, so "1,5" typed with a decimal comma matches "1.5".
    stop.replace(QLatin1Char(','), QLatin1Char('.'));
    if (stop == QLatin1String("1"))
        line.stopBits = QSerialPort::OneStop;
    else if (stop == QLatin1String("1.5"))
        line.stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == QLatin1String("2"))
        line.stopBits = QSerialPort::TwoStop;
    else
        line.fault = QStringLiteral("bits de parada inválidos (\"%1\")").arg(s.stopBits);
    return line;
}

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

} // namespace

CodeReader::CodeReader(QObject *parent) : QObject(parent)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(QuietMs);
    connect(&m_quiet, &QTimer::timeout, this, [this] {
        // exchange empties m_pending before takeCode runs, so the same bytes are never handed over
        // twice.
        const QByteArray rest = std::exchange(m_pending, {});
        takeCode(rest);
    });
}

CodeReader::~CodeReader()
{
    stop();
}

QString CodeReader::DeviceName(const QString &port)
{
    const QString name = port.trimmed();
#ifdef Q_OS_WIN
    return name;
#else
    // "COM3" becomes "/dev/ttyS2". "COM0", or "COM" followed by no number, is used as written.
    if (name.startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) {
        bool ok = false;
        const int n = name.mid(3).toInt(&ok);
        if (ok && n >= 1)
            return QStringLiteral("/dev/ttyS%1").arg(n - 1);
    }
    return name;
#endif
}

QString CodeReader::SettingsText(const Settings &s)
{
    return s.port + QLatin1Char(':') + s.speed + QLatin1Char(',') + s.parity + QLatin1Char(',') + s.dataBits
        + QLatin1Char(',') + s.stopBits;
}

QString CodeReader::start(const Settings &settings)
{
    // Stopping first means a second start never leaves an earlier port open or old pending bytes
    // behind.
    stop();
    const QString device = DeviceName(settings.port);
    auto *port = new QSerialPort(this);
    port->setPortName(device);
    // Opened for reading and writing, as the reader expects; QSerialPort takes the port
    // exclusively, so another program cannot read the codes away.
    if (device.isEmpty() || !port->open(QIODevice::ReadWrite)) {
        delete port;
        return QStringLiteral("Porta Serial ") + settings.port
            + QStringLiteral(" não disponível. configure os paramentros da porta serial");
    }
    // The line values are checked only after the port opened, so an unavailable port is reported
    // before bad values.
    const LineSettings line = buildLine(settings);
    if (!line.fault.isEmpty()) {
        port->close();
        delete port;
        return QStringLiteral("Não é permitido montar os parametros da Porta ") + SettingsText(settings)
            + QStringLiteral(" Erro: ") + line.fault;
    }
    if (!port->setBaudRate(line.speed) || !port->setParity(line.parity) || !port->setDataBits(line.dataBits)
        || !port->setStopBits(line.stopBits) || !port->setFlowControl(QSerialPort::NoFlowControl)) {
        // The error number and text are taken before the port is closed and deleted.
        const QString why = QString::number(int(port->error())) + QStringLiteral(" (") + port->errorString()
            + QLatin1Char(')');
        port->close();
        delete port;
        return QStringLiteral("Não é permitido configurar os parametros da Porta ") + SettingsText(settings)
            + QStringLiteral(" Erro: ") + why;
    }
    // What lay in the port before the screen opened is no code the operator read now.
    port->clear();
    m_port = port;
    m_pending.clear();
    connect(m_port, &QSerialPort::readyRead, this, &CodeReader::readAvailable);
    return {};
}

void CodeReader::stop()
{
    m_quiet.stop();
    m_pending.clear();
    if (!m_port)
        return;
    // Disconnecting first keeps any readyRead from reaching readAvailable for a port that is about
    // to be deleted.
    m_port->disconnect(this);
    m_port->close();
    delete m_port;
    m_port = nullptr;
}

bool CodeReader::isReading() const
{
    return m_port && m_port->isOpen();
}

void CodeReader::readAvailable()
{
    if (!m_port)
        return;
    const QByteArray bytes = m_port->readAll();
    for (const char c : bytes) {
        // A CR LF pair yields an empty second piece, which takeCode ignores once it is trimmed.
        if (isLineEnd(c)) {
            takeCode(std::exchange(m_pending, {}));
            continue;
        }
        m_pending += c;
    }
    // A run of bytes without a line end longer than any code is noise: dropped at once rather
    // than kept growing.
    if (m_pending.size() > MaxCodeLength) {
        const int dropped = int(m_pending.size());
        m_pending.clear();
        m_quiet.stop();
        Q_EMIT noiseDropped(dropped);
        return;
    }
    // The timer restarts on every read that leaves bytes pending, so it fires only after QuietMs
    // with nothing new.
    if (m_pending.isEmpty())
        m_quiet.stop();
    else
        m_quiet.start();
}

void CodeReader::takeCode(const QByteArray &bytes)
{
    const QByteArray code = bytes.trimmed();
    if (code.isEmpty())
        return;
    // The length is checked again here, because one read can hold more than 40 bytes ending in a
    // line end, and those bytes never meet the pending check.
    bool printable = code.size() <= MaxCodeLength;
    for (const char c : code)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e)
            printable = false;
    if (!printable) {
        // The count reported is the size before trimming.
        Q_EMIT noiseDropped(int(bytes.size()));
        return;
    }
    // Each byte one character, as the reader sends them.
    Q_EMIT codeRead(QString::fromLatin1(code));
}

} // namespace orlena
