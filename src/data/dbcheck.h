#pragma once
// Looking at existing databases before workstations are pointed at them: what differs from the
// table definitions, and whether the program can work on them as they are. Nothing is changed.
#include "platform/catalog.h"
#include "platform/connections.h"

#include <QList>
#include <QString>

namespace orlena {

struct CheckFinding {
    Db db;
    QString text;
    bool blocks = false; // the program cannot work on the database until it is fixed
};

struct CheckReport {
    QList<CheckFinding> findings;
    bool workable() const;
};

// The differences of one database, from its catalog and a few reads (the one row of GeraID,
// repeated codes). Throws DbError when the database cannot be read.
QList<CheckFinding> CheckDatabase(Db db, const QSqlDatabase &handle);

// All five, in their opening order.
CheckReport CheckDatabases(Connections &connections);

// Text columns whose bytes carry no character set (NONE): the program cannot read their
// accented letters without `orlena-admin convert`. "TABLE.COLUMN" each.
QStringList RawTextColumns(const Catalog &catalog);

} // namespace orlena
