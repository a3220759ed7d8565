#pragma once
// Creating the five databases of a new installation, with what a first start needs.
#include "platform/connections.h"

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace orlena {

struct SeedOptions {
    QString companyName = QStringLiteral("SALÃO DE BELEZA");
    QString companyAddress = QStringLiteral("ENDEREÇO DA EMPRESA");
    QString companyCity = QStringLiteral("CIDADE");
    QString companyState = QStringLiteral("UF");
    QString masterName = QStringLiteral("ADMIN");
    QString masterPassword; // empty: a random one is made
};

struct CreateResult {
    QStringList databases;  // display names of the files created
    QString masterPassword; // the master's password (the random one when none was given)
    bool passwordGenerated = false;
};

// Some of the databases are already there: nothing was changed.
class DatabasesExist : public std::runtime_error {
public:
    explicit DatabasesExist(const QStringList &names);
    QStringList names;
};

// Checks what the options hold against the widths of the columns they go to; empty when
// they fit, else the message for the person who typed them.
QString ValidateSeed(const SeedOptions &seed);

// Creates the five databases of the target (local files or on its server): every table,
// generator and index, the one-row GeraID/QGeraID tables, the company row, the cash control
// row, payment method 01 "DINHEIRO" and the first master user with every right. Refuses with
// DatabasesExist when any of the five is there; when a step fails, the databases it made are
// removed again and DbError is thrown.
CreateResult CreateDatabases(const ConnectionTarget &target, const SeedOptions &seed);

} // namespace orlena
