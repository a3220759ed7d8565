#pragma once
// The serial code reader of the stock movement screen: a port opened for reading, each code the
// reader sends handed over as soon as its bytes arrive.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class QSerialPort;

namespace orlena {

class CodeReader : public QObject {
    Q_OBJECT
public:
    // The five line values of the workstation's reader settings, as typed there.
    struct Settings {
        QString port;     // "COM1", or a device path ("/dev/ttyUSB0")
        QString speed;    // bits per second
        QString parity;   // "0"/"N" none, "1"/"O" odd, "2"/"E" even, "3"/"M" mark, "4"/"S" space
        QString dataBits; // 5 to 8
        QString stopBits; // 1, 1,5 or 2
    };

    // A code longer than this, or with bytes that are no printable characters, is noise.
    static constexpr int MaxCodeLength = 40;
    // A reader that ends its codes with no line end: the code is complete after this silence.
    static constexpr int QuietMs = 120;

    explicit CodeReader(QObject *parent = nullptr);
    ~CodeReader() override;

    // Opens the port exclusively and sets its line. Returns the message the operator reads when
    // that failed (the port is then closed), or an empty text when the reader is reading.
    QString start(const Settings &settings);
    void stop();
    bool isReading() const;

    // The device the system knows the port by: on Windows the name as written; elsewhere "COMn"
    // is the n-th serial port (/dev/ttyS<n-1>) and anything else is taken as a device path.
    static QString DeviceName(const QString &port);
    // "COM1:2400,0,7,1": the settings as the messages show them.
    static QString SettingsText(const Settings &settings);

Q_SIGNALS:
    // One code read, without its line end.
    void codeRead(const QString &code);
    // Bytes that made no code (noise on the line, a code too long): how many were dropped.
    void noiseDropped(int bytes);

private:
    void readAvailable();
    void takeCode(const QByteArray &bytes);
    QSerialPort *m_port = nullptr;
    QByteArray m_pending;
    QTimer m_quiet;
};

} // namespace orlena
