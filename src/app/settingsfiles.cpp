#include "app/settingsfiles.h"

#include "platform/workstation.h"

#include <QFileInfo>
#include <QImageReader>

namespace orlena {

QString TempLogoPath()
{
    return WorkstationFile(QStringLiteral("templogo.ini"));
}

QString PortaIniPath()
{
    return WorkstationFile(QStringLiteral("PORTA.INI"));
}

QString ZenSetupPath()
{
    return ZentaroRoot() + QStringLiteral("/ZENSETUP.INI");
}

QPixmap LoadCentralPicture()
{
    const QString path = LineFile::load(TempLogoPath()).line(1).trimmed();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    return QPixmap::fromImage(image);
}

bool SaveCentralPicturePath(const QString &picturePath, QString *error)
{
    return LineFile::write(TempLogoPath(), {picturePath}, error);
}

ReaderValues LoadReaderValues()
{
    ReaderValues r;
    QString *const fields[] = {&r.ReaderPort, &r.ReaderSpeed, &r.ReaderParity, &r.ReaderDataBits, &r.ReaderStopBits,
                               &r.ReaderEnabled};
    const LineFile file = LineFile::load(PortaIniPath());
    if (!file.exists()) {
        QStringList defaults;
        for (const QString *f : fields)
            defaults << *f;
        LineFile::write(PortaIniPath(), defaults);
        return r;
    }
    int n = 1;
    for (QString *f : fields) {
        const QString line = file.line(n++).trimmed();
        if (!line.isEmpty())
            *f = line;
    }
    return r;
}

namespace {
void setPitchCodes(PrinterValues &p)
{
    if (p.PrinterType.trimmed() == QLatin1String("1")) {
        p.NormalPitchCode = QString(QChar(18));
        p.CondensedPitchCode = QString(QChar(15));
    } else {
        p.NormalPitchCode = QChar(27) + QStringLiteral("(s10h");
        p.CondensedPitchCode = QChar(27) + QStringLiteral("(s20h");
    }
}
} // namespace

PrinterValues LoadPrinterValues()
{
    PrinterValues p;
    const LineFile file = LineFile::load(ZenSetupPath());
    if (file.exists()) {
        QString *const fields[] = {&p.PrinterPort, &p.PrinterType, &p.SecondPrinterPort};
        int n = 1;
        for (QString *f : fields) {
            const QString line = file.line(n++).trimmed();
            if (!line.isEmpty())
                *f = line;
        }
    }
    setPitchCodes(p);
    return p;
}

} // namespace orlena
