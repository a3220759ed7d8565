#pragma once
#include <QSqlDatabase>
#include <QStringList>

namespace orlena {

struct UpgradeResult {
    // "TABLE.COLUMN" of each column added, "TABLE.COLUMN (único)" of each unique index,
    // "TABLE.COLUMN (índice)" of each plain index, the name of each table, generator and trigger
    // made, "TRIGGER (ativado)" of each one turned on
    QStringList added;
    QStringList repeated; // for each unique index left out: the codes that repeat, for the operator
};

// Brings the main database up to what the program needs, leaving alone what is already there:
// the columns of the upgrade list it lacks, the tables, generators and triggers the program
// keeps for its own work, the unique index of each business code, and the plain indexes of
// NeededIndexes on columns that have none. A code column whose codes already repeat keeps going
// without its index, and the result says which codes repeat. Throws DbError with the server's
// text; the start-up must then stop.
UpgradeResult RunStructureUpgrade(const QSqlDatabase &main);

// The codes that stand more than once in the key's column (trimmed, in order): while there are
// any, its unique index cannot be made.
QStringList RepeatedCodes(const QSqlDatabase &db, const QString &table, const QString &column);

// The message for the operator about unique indexes left out; empty when none was.
QString RepeatedCodesText(const UpgradeResult &result);

} // namespace orlena
