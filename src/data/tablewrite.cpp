/*
 * Builds INSERT, UPDATE and DELETE statements from lists of column and value pairs. Each table and
 * column name is first resolved through the schema definitions, and the statement is built with
 * the schema's spelling; an unknown name throws logic_error before any SQL is built. Every value
 * is bound as a parameter. Text values are measured against the width the database reports for
 * their column and refused with ValueTooLong. ChangedColumns narrows an edited record to the
 * columns that differ from what was loaded, ready to pass to UpdateRows.
 */
#include "data/tablewrite.h"

#include "data/schema.h"
#include "platform/catalog.h"
#include "platform/sql.h"

#include <QStringList>
#include <stdexcept>

namespace orlena {

// The message takes the column name, then the width, then the typed length; the table appears only
// in its field.
ValueTooLong::ValueTooLong(const QString &t, const QString &c, int w, int length)
    : DbError(QStringLiteral("O campo %1 aceita no máximo %2 caracteres (foram digitados %3).").arg(c).arg(w).arg(length))
    , table(t)
    , column(c)
    , width(w)
{
}

namespace {

const TableDef &tableDef(const QString &table)
{
    if (const TableDef *t = FindTable(table))
        return *t;
    throw std::logic_error(QStringLiteral("Tabela desconhecida: %1").arg(table).toStdString());
}

// The column's name as the schema spells it; an unknown name is a fault of the calling code.
QString checkedColumn(const TableDef &t, const QString &column)
{
    if (const ColumnDef *c = FindColumn(t, column))
        return QLatin1String(c->name);
    throw std::logic_error(QStringLiteral("Coluna desconhecida: %1.%2").arg(QLatin1String(t.name), column).toStdString());
}

void checkWidth(const QSqlDatabase &db, const TableDef &t, const QString &column, const QVariant &value)
{
    // Only string values are measured; numbers, dates and values of other types pass unchecked.
    if (value.typeId() != QMetaType::QString)
        return;
    const int length = int(value.toString().size());
    const int width = TextWidth(db, QLatin1String(t.name), column, 0);
    // A width of zero or less means no width is known, and the value passes. With a width of 40, a
    // 41-character text is refused.
    if (width > 0 && length > width)
        throw ValueTooLong(QLatin1String(t.name), column, width, length);
}

QString whereClause(const TableDef &t, const ColumnValues &where, QVariantList &binds)
{
    QStringList terms;
    for (const ColumnValue &w : where) {
        const QString name = checkedColumn(t, w.column);
        // A null value adds a term but no bind, so binds keeps exactly one entry per ? mark, in
        // the order the marks appear.
        if (w.value.isNull()) {
            terms << name + QStringLiteral(" IS NULL");
        } else {
            terms << name + QStringLiteral(" = ?");
            binds << w.value;
        }
    }
    return terms.join(QStringLiteral(" AND "));
}

} // namespace

ColumnValues ChangedColumns(const ColumnValues &loaded, const ColumnValues &edited)
{
    ColumnValues changed;
    for (const ColumnValue &e : edited) {
        // Columns are matched ignoring letter case. An edited column missing from loaded always
        // counts as changed.
        const auto before = std::find_if(loaded.begin(), loaded.end(), [&](const ColumnValue &l) {
            return l.column.compare(e.column, Qt::CaseInsensitive) == 0;
        });
        // A NULL shown as an empty field and left empty is no change.
        const bool same = before != loaded.end()
            && (before->value == e.value
                || (before->value.isNull() && e.value.typeId() == QMetaType::QString && e.value.toString().isEmpty()));
        if (!same)
            changed << e;
    }
    return changed;
}

void InsertRow(const QSqlDatabase &db, const QString &table, const ColumnValues &values)
{
    const TableDef &t = tableDef(table);
    if (values.isEmpty())
        throw std::logic_error("InsertRow without columns");
    QStringList names;
    QStringList marks;
    QVariantList binds;
    for (const ColumnValue &v : values) {
        names << checkedColumn(t, v.column);
        // names.last() is the schema's spelling of the column, and the width lookup uses that
        // spelling.
        checkWidth(db, t, names.last(), v.value);
        marks << QStringLiteral("?");
        binds << v.value;
    }
    RunSql(db,
           QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
               .arg(QLatin1String(t.name), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
           binds);
}

int UpdateRows(const QSqlDatabase &db, const QString &table, const ColumnValues &values, const ColumnValues &where)
{
    const TableDef &t = tableDef(table);
    if (values.isEmpty())
        return 0;
    QStringList sets;
    QVariantList binds;
    for (const ColumnValue &v : values) {
        const QString name = checkedColumn(t, v.column);
        checkWidth(db, t, name, v.value);
        sets << name + QStringLiteral(" = ?");
        binds << v.value;
    }
    QString sql = QStringLiteral("UPDATE %1 SET %2").arg(QLatin1String(t.name), sets.join(QStringLiteral(", ")));
    // The set values are bound before the where values, which is the order their marks appear in
    // the statement. An empty where sends no WHERE, so every row of the table is updated.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + whereClause(t, where, binds);
    return RunSql(db, sql, binds).rowsAffected();
}

int DeleteRows(const QSqlDatabase &db, const QString &table, const ColumnValues &where)
{
    const TableDef &t = tableDef(table);
    if (where.isEmpty())
        throw std::logic_error("DeleteRows without a condition");
    QVariantList binds;
    const QString sql =
        QStringLiteral("DELETE FROM %1 WHERE %2").arg(QLatin1String(t.name), whereClause(t, where, binds));
    return RunSql(db, sql, binds).rowsAffected();
}

} // namespace orlena
