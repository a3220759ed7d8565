#pragma once
#include "data/schema.h"

#include <QSqlDatabase>
#include <QStringList>

namespace orlena {

struct UpgradeResult {
    // "TABLE.COLUMN" of each column added, "TABLE.COLUMN (único)" of each unique index,
    // "TABLE.COLUMN (índice)" of each plain index, the name of each table, generator and trigger
    // made, "TRIGGER (ativado)" of each one turned on
    QStringList added;
    QStringList repeated; // for each unique index left out: the codes that repeat, for the operator
    int passwordsHashed = 0; // accounts whose password an older version kept as typed
    // Adds what another database's upgrade did.
    UpgradeResult &operator<<(const UpgradeResult &other);
};

// Brings one database (`which`, reached through `db`) up to what the program needs, leaving
// alone what is already there: the columns of the upgrade list it lacks, the tables, generators
// and triggers the program keeps for its own work, the unique index of each business key, the
// plain indexes of NeededIndexes on columns that have none, and (main database) the hash of
// every password still kept as typed. A key whose values already repeat keeps going without its
// index, and the result says which values repeat. Throws DbError with the server's text; the
// start-up must then stop.
UpgradeResult RunStructureUpgrade(const QSqlDatabase &db, Db which = Db::Main);

// The values that stand more than once in the key's columns (trimmed, in order; the values of
// a key of several columns joined by blanks): while there are any, its unique index cannot be
// made.
QStringList RepeatedCodes(const QSqlDatabase &db, const UniqueKeyDef &key);

// The message for the operator about unique indexes left out; empty when none was.
QString RepeatedCodesText(const UpgradeResult &result);

} // namespace orlena
