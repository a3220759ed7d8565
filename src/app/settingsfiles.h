#pragma once
// The workstation's own settings files read at start: the central picture (templogo.ini),
// the serial code reader (PORTA.INI) and the printers (ZENSETUP.INI).
#include "data/session.h"

#include <QPixmap>

namespace orlena {

QString TempLogoPath();
QString PortaIniPath();
QString ZenSetupPath();

// The picture named by the first line of templogo.ini; a null pixmap when the file, the
// picture or its format is missing (never reported).
QPixmap LoadCentralPicture();
// Makes `picturePath` the central picture of the next starts. False with the reason in *error.
bool SaveCentralPicturePath(const QString &picturePath, QString *error);

// PORTA.INI's six lines; when the file is missing it is written with the six defaults (when that
// fails, *writeError gets the reason). A short file or a blank line keeps that value's default.
ReaderValues LoadReaderValues(QString *writeError = nullptr);

// ZENSETUP.INI's three lines (the file is only read), and the pitch codes that follow from
// the printer type.
PrinterValues LoadPrinterValues();

} // namespace orlena
