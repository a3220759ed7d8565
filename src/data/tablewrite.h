#pragma once
// Writing rows by column name. Table and column names are checked against the table
// definitions before any SQL is built, so only the schema's own names ever reach the
// statement text; every value travels as a bound parameter.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace orlena {

struct ColumnValue {
    ColumnValue(const char *c, QVariant v) : column(QLatin1String(c)), value(std::move(v)) {}
    ColumnValue(QString c, QVariant v) : column(std::move(c)), value(std::move(v)) {}
    QString column;
    QVariant value;
};
using ColumnValues = QList<ColumnValue>;

// Inserts one row with the given columns (the others stay NULL). Throws DbError.
void InsertRow(const QSqlDatabase &db, const QString &table, const ColumnValues &values);

// Sets the columns of `values` on the rows whose columns equal those of `where` (a null value
// matches NULL). Returns the number of rows changed. Nothing to set: nothing is sent, 0.
int UpdateRows(const QSqlDatabase &db, const QString &table, const ColumnValues &values, const ColumnValues &where);

// Deletes the rows matching `where` (never every row: `where` must name a column).
int DeleteRows(const QSqlDatabase &db, const QString &table, const ColumnValues &where);

} // namespace orlena
