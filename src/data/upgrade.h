#pragma once
#include <QSqlDatabase>
#include <QStringList>

namespace orlena {

// Adds to the main database the columns of the upgrade list that it lacks and leaves the
// others alone. Returns "TABLE.COLUMN" of each column added. Throws DbError with the server's
// text; the start-up must then stop.
QStringList RunStructureUpgrade(const QSqlDatabase &main);

} // namespace orlena
