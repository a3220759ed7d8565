#pragma once
// The process-wide values of one running program: who is working, for which company, with
// which printers. Made at start-up and handed to the screens that need them.
#include "platform/connections.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace orlena {

struct CompanyValues {
    // False when the database has no EMPRESA row yet (the values are then empty).
    bool stored = false;
    QString CompanyName;
    QString CompanyAddress;
    QString CompanyCity;
    QString CompanyState;
    QString CompanyCnpj;
    QString CompanyStateRegistration;
    QString CompanyPhone;
};

// Reads the EMPRESA row; empty values when there is none. Throws DbError when it cannot be read.
CompanyValues LoadCompanyValues(const QSqlDatabase &main);

struct PrinterValues {
    QString PrinterPort = QStringLiteral("LPT1");
    QString PrinterType = QStringLiteral("LPT1"); // "1" ink-jet, anything else dot-matrix
    QString SecondPrinterPort = QStringLiteral("0");
    QString NormalPitchCode;
    QString CondensedPitchCode;
};

struct ReaderValues {
    QString ReaderPort = QStringLiteral("COM1");
    QString ReaderSpeed = QStringLiteral("2400");
    QString ReaderParity = QStringLiteral("0");
    QString ReaderDataBits = QStringLiteral("7");
    QString ReaderStopBits = QStringLiteral("1");
    QString ReaderEnabled = QStringLiteral("N");
};

struct Session {
    Connections *connections = nullptr;
    QSqlDatabase main() const { return connections->db(Db::Main); }

    QString ServerAddress;

    QString OperatorName;
    QString OperatorProfile;
    int OperatorRights = 0;

    QString GateProfile = QStringLiteral("N");
    int GateRights = 0;

    CompanyValues company;
    PrinterValues printer;
    ReaderValues reader;

    int CurrentCashNumber = 0;
    QDate CurrentCashDate;
};

} // namespace orlena
