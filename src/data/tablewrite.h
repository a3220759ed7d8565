#pragma once
// Writing rows by column name. Table and column names are checked against the table
// definitions before any SQL is built, so only the schema's own names ever reach the
// statement text; every value travels as a bound parameter.
#include "platform/dberror.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace orlena {

// A text longer than its column, caught before it is sent: nothing is cut and nothing stored.
class ValueTooLong : public DbError {
public:
    ValueTooLong(const QString &table, const QString &column, int width, int length);
    QString table;
    QString column;
    int width;
};

struct ColumnValue {
    ColumnValue(const char *c, QVariant v) : column(QLatin1String(c)), value(std::move(v)) {}
    ColumnValue(QString c, QVariant v) : column(std::move(c)), value(std::move(v)) {}
    QString column;
    QVariant value;
};
using ColumnValues = QList<ColumnValue>;

// The columns of `edited` whose values differ from those `loaded` (same columns, as read when
// the record was shown): a screen stores only what the operator changed, so a record opened and
// left, or confirmed without edits, is not written at all.
ColumnValues ChangedColumns(const ColumnValues &loaded, const ColumnValues &edited);

// Text values are checked against the widths of the columns as the database has them (they
// may be wider than the table definitions in older installations) and refused with
// ValueTooLong when they do not fit.

// Inserts one row with the given columns (the others stay NULL). Throws DbError.
void InsertRow(const QSqlDatabase &db, const QString &table, const ColumnValues &values);

// Sets the columns of `values` on the rows whose columns equal those of `where` (a null value
// matches NULL). Returns the number of rows changed. Nothing to set: nothing is sent, 0.
int UpdateRows(const QSqlDatabase &db, const QString &table, const ColumnValues &values, const ColumnValues &where);

// Deletes the rows matching `where` (never every row: `where` must name a column).
int DeleteRows(const QSqlDatabase &db, const QString &table, const ColumnValues &where);

} // namespace orlena
