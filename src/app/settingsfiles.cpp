/*
 * Maps the workstation's line-based settings files onto structs through SettingsFile descriptors,
 * each built by a small factory that binds line numbers to fields and, for the reader and printer
 * files, to defaults. The public functions build a fresh descriptor on each call and use it only
 * for that call. A central picture that cannot be loaded comes back as a null pixmap rather than
 * an error. The reader settings file is written when it is missing, and the printer settings are
 * only read, with the pitch codes derived afterwards from the printer type.
 */
#include "app/settingsfiles.h"

#include "platform/settingsfile.h"

#include <QFileInfo>
#include <QImageReader>

namespace orlena {

namespace {

// templogo.ini: line 1, the full path of the central picture.
struct TempLogo {
    QString picturePath;
};
SettingsFile<TempLogo> tempLogoFile()
{
    return std::move(SettingsFile<TempLogo>(QStringLiteral("templogo.ini")).text(1, &TempLogo::picturePath));
}

// PORTA.INI: the serial code reader, one value per line.
SettingsFile<ReaderValues> portaFile()
{
    // The defaults come from a default-constructed ReaderValues, so the struct's own initializers
    // decide each line's default.
    const ReaderValues d;
    return std::move(SettingsFile<ReaderValues>(QStringLiteral("PORTA.INI"))
                         .text(1, &ReaderValues::ReaderPort, d.ReaderPort)
                         .text(2, &ReaderValues::ReaderSpeed, d.ReaderSpeed)
                         .text(3, &ReaderValues::ReaderParity, d.ReaderParity)
                         .text(4, &ReaderValues::ReaderDataBits, d.ReaderDataBits)
                         .text(5, &ReaderValues::ReaderStopBits, d.ReaderStopBits)
                         .text(6, &ReaderValues::ReaderEnabled, d.ReaderEnabled));
}

// ZENSETUP.INI, one folder above the workstation folder: the printers.
SettingsFile<PrinterValues> zenSetupFile()
{
    const PrinterValues d;
    return std::move(SettingsFile<PrinterValues>(ZenSetupPath(), true)
                         .text(1, &PrinterValues::PrinterPort, d.PrinterPort)
                         .text(2, &PrinterValues::PrinterType, d.PrinterType)
                         .text(3, &PrinterValues::SecondPrinterPort, d.SecondPrinterPort));
}

} // namespace

QString TempLogoPath()
{
    return tempLogoFile().path();
}

QString PortaIniPath()
{
    return portaFile().path();
}

QString ZenSetupPath()
{
    // Built directly from ZentaroRoot rather than through a descriptor, because zenSetupFile
    // itself takes this path.
    return ZentaroRoot() + QStringLiteral("/ZENSETUP.INI");
}

QPixmap LoadCentralPicture()
{
    const QString path = tempLogoFile().read().picturePath;
    // An empty path, or one naming a folder or nothing, returns a null pixmap before any image
    // decoder is tried.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    QImageReader reader(path);
    // Applies the orientation stored in the image file, so a rotated photo shows upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // An unsupported or damaged image also ends as a null pixmap.
    if (image.isNull())
        return {};
    return QPixmap::fromImage(image);
}

bool SaveCentralPicturePath(const QString &picturePath, QString *error)
{
    return tempLogoFile().write({picturePath}, error);
}

ReaderValues LoadReaderValues(QString *writeError)
{
    const auto file = portaFile();
    const ReaderValues r = file.read();
    // A workstation without the file gets one to edit, holding the defaults.
    QString error;
    // The write is tried only when the file is absent, and the values returned are the ones read()
    // produced either way, so a failed write still gives usable settings. An empty reason is
    // replaced by a fixed text, so a caller never gets an empty message for a failed write.
    if (!file.exists() && !file.write(r, &error) && writeError)
        *writeError = error.isEmpty() ? QStringLiteral("erro desconhecido") : error;
    return r;
}

PrinterValues LoadPrinterValues()
{
    PrinterValues p = zenSetupFile().read();
    // Trimmed, so " 1" counts too. Type "1" chooses the two single-character codes; any other
    // value, blank included, chooses the two escape sequences.
    if (p.PrinterType.trimmed() == QLatin1String("1")) {
        p.NormalPitchCode = QString(QChar(18));
        p.CondensedPitchCode = QString(QChar(15));
    } else {
        p.NormalPitchCode = QChar(27) + QStringLiteral("(s10h");
        p.CondensedPitchCode = QChar(27) + QStringLiteral("(s20h");
    }
    return p;
}

} // namespace orlena
