/*
 * Brings one database up to what the schema needs by querying the Firebird system tables and
 * creating only what is missing. The steps run in a fixed order: upgrade columns, program-made
 * tables, program-made generators, triggers, unique business-key indexes, needed plain indexes
 * and, for the main database only, password hashing. Each step skips entries whose table or home
 * is another database. Everything made is recorded as text in an UpgradeResult. A key whose values
 * already repeat gets no index and is reported in repeated instead, and RepeatedCodesText turns
 * those reports into the operator's message.
 */
#include "data/upgrade.h"

#include "data/accounts.h"
#include "data/schema.h"
#include "platform/sql.h"

#include <QHash>

namespace orlena {

namespace {

// The binds follow the marks: the table, the segment count, each key column for the IN list, then
// the count again. An index matches when its segment count equals the key's and all of its
// segments are key columns. So a key on A, B finds an index on B, A but not one on A, C.
bool hasUniqueIndex(const QSqlDatabase &db, const UniqueKeyDef &key)
{
    // A unique index on exactly these columns, in any order, whatever its name.
    QVariantList values{QLatin1String(key.table), int(key.columns.size())};
    QStringList marks;
    for (const char *c : key.columns) {
        values << QLatin1String(c);
        marks << QStringLiteral("?");
    }
    values << int(key.columns.size());
    return SqlValue(db, QStringLiteral("SELECT 1 FROM RDB$INDICES i "
                                       "WHERE i.RDB$RELATION_NAME = ? AND i.RDB$UNIQUE_FLAG = 1 "
                                       "AND i.RDB$SEGMENT_COUNT = ? AND (SELECT COUNT(*) FROM RDB$INDEX_SEGMENTS s "
                                       "WHERE s.RDB$INDEX_NAME = i.RDB$INDEX_NAME AND s.RDB$FIELD_NAME IN (%1)) = ?")
                            .arg(marks.join(QLatin1Char(','))),
                    values)
        .has_value();
}

// The database a table lives in.
bool livesIn(const char *table, Db which)
{
    // A table the schema does not know lives in no database, so entries naming it are skipped
    // everywhere.
    const TableDef *t = FindTable(QLatin1String(table));
    return t && t->db == which;
}

// Any index, active, whose first columns are these, in this order: it serves the look-ups by
// them.
bool hasIndexOn(const QSqlDatabase &db, const IndexDef &index)
{
    // Only the first columns.size() segments of each active index are fetched, ordered by
    // position, so each index's list holds its leading columns in order. Wanted CODIGO, CAIXA
    // matches an index on CODIGO, CAIXA, DATA, but not one on CAIXA, CODIGO or on CODIGO alone.
    SqlRows rows = RunSql(db, QStringLiteral("SELECT i.RDB$INDEX_NAME AS INDICE, s.RDB$FIELD_NAME AS CAMPO "
                                             "FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s "
                                             "ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
                                             "WHERE i.RDB$RELATION_NAME = ? AND s.RDB$FIELD_POSITION < ? "
                                             "AND COALESCE(i.RDB$INDEX_INACTIVE, 0) = 0 "
                                             "ORDER BY i.RDB$INDEX_NAME, s.RDB$FIELD_POSITION"),
                          {QLatin1String(index.table), int(index.columns.size())});
    QStringList wanted;
    for (const char *c : index.columns)
        wanted << QLatin1String(c);
    QHash<QString, QStringList> leading;
    while (rows.next())
        leading[rows.text("INDICE").trimmed()] << rows.text("CAMPO").trimmed();
    for (const QStringList &l : std::as_const(leading))
        if (l == wanted)
            return true;
    return false;
}

} // namespace

UpgradeResult &UpgradeResult::operator<<(const UpgradeResult &other)
{
    added << other.added;
    repeated << other.repeated;
    passwordsHashed += other.passwordsHashed;
    return *this;
}

QStringList RepeatedCodes(const QSqlDatabase &db, const UniqueKeyDef &key)
{
    // Table and column names come from the key definitions, never from outside.
    QStringList notNull;
    // Rows with a NULL in any key column are left out of the count.
    for (const char *c : key.columns)
        notNull << QLatin1String(c) + QStringLiteral(" IS NOT NULL");
    const QString columns = key.columnList();
    QStringList repeated;
    SqlRows rows = RunSql(db, QStringLiteral("SELECT %2 FROM %1 WHERE %3 GROUP BY %2 HAVING COUNT(*) > 1 ORDER BY %2")
                                  .arg(QLatin1String(key.table), columns, notNull.join(QStringLiteral(" AND "))));
    while (rows.next()) {
        QStringList values;
        // Values are read by position, in the key's column order, so a three-column key yields one
        // joined entry for each repeated combination.
        for (int i = 0; i < int(key.columns.size()); ++i)
            values << rows.at(i).toString().trimmed();
        repeated << values.join(QLatin1Char(' '));
    }
    return repeated;
}

UpgradeResult RunStructureUpgrade(const QSqlDatabase &db, Db which)
{
    UpgradeResult result;
    for (const UpgradeColumn &u : UpgradeColumns()) {
        if (!livesIn(u.table, which))
            continue;
        // Whether the column exists is checked in RDB$RELATION_FIELDS, so a column that is already
        // there is left alone.
        const bool present = SqlValue(db,
                                      QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS "
                                                     "WHERE RDB$RELATION_NAME = ? AND RDB$FIELD_NAME = ?"),
                                      {QLatin1String(u.table), QLatin1String(u.column.name)})
                                 .has_value();
        if (present)
            continue;
        // Text says its character set: a database whose default is NONE would otherwise get a
        // column of raw bytes.
        const QString charset =
            u.column.type == ColumnType::Text ? QStringLiteral(" CHARACTER SET UTF8") : QString();
        RunSql(db, QStringLiteral("ALTER TABLE %1 ADD %2 %3%4")
                         .arg(QLatin1String(u.table), QLatin1String(u.column.name), SqlType(u.column), charset));
        result.added << QLatin1String(u.table) + QLatin1Char('.') + QLatin1String(u.column.name);
    }
    for (const TableDef &t : SchemaTables()) {
        if (!t.madeByProgram || t.db != which)
            continue;
        const QString table = QLatin1String(t.name);
        if (SqlValue(db, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"), {table}).has_value())
            continue;
        // A missing table is made by running each statement that TableStatements gives, its
        // indexes included.
        for (const QString &sql : TableStatements(t))
            RunSql(db, sql);
        result.added << table;
    }
    for (const GeneratorDef &g : SchemaGenerators()) {
        if (!g.madeByProgram || g.db != which)
            continue;
        const QString name = QLatin1String(g.name);
        if (SqlValue(db, QStringLiteral("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ?"), {name}).has_value())
            continue;
        RunSql(db, QStringLiteral("CREATE GENERATOR %1").arg(name));
        result.added << name;
    }
    // Every trigger of this database is checked, not only the ones flagged as program-made.
    for (const TriggerDef &g : SchemaTriggers()) {
        if (g.db != which)
            continue;
        const QString name = QLatin1String(g.name);
        const std::optional<QVariant> inactive =
            SqlValue(db, QStringLiteral("SELECT RDB$TRIGGER_INACTIVE FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = ?"), {name});
        // No row means the trigger is absent, and its whole CREATE statement is run. An
        // RDB$TRIGGER_INACTIVE of 0, or NULL (which toInt reads as 0), leaves the trigger
        // untouched.
        if (!inactive) {
            RunSql(db, QLatin1String(g.sql));
            result.added << name;
        } else if (inactive->toInt() != 0) {
            // Switched off by hand: the desks would stop hearing of each other's changes.
            RunSql(db, QStringLiteral("ALTER TRIGGER %1 ACTIVE").arg(name));
            result.added << name + QStringLiteral(" (ativado)");
        }
    }
    for (const UniqueKeyDef &k : UniqueKeys()) {
        // An existing unique index on the same columns counts, whatever its name.
        if (!livesIn(k.table, which) || hasUniqueIndex(db, k))
            continue;
        const QStringList repeated = RepeatedCodes(db, k);
        // Creating a unique index fails while values repeat, so the key is reported and skipped.
        if (!repeated.isEmpty()) {
            result.repeated << QStringLiteral("%1: %2").arg(k.label(), repeated.join(QStringLiteral(", ")));
            continue;
        }
        RunSql(db, QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                         .arg(UniqueIndexName(k), QLatin1String(k.table), k.columnList()));
        result.added << QStringLiteral("%1 (único)").arg(k.label());
    }
    for (const IndexDef &ix : NeededIndexes()) {
        if (!livesIn(ix.table, which))
            continue;
        const QString table = QLatin1String(ix.table);
        // Any active index that leads with these columns counts, whatever its name or extra
        // columns.
        if (hasIndexOn(db, ix))
            continue;
        RunSql(db, QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(IndexName(ix), table, ix.columnList()));
        result.added << QStringLiteral("%1 (índice)").arg(ix.label());
    }
    // Accounts nobody logs in with any more would otherwise keep a readable password for ever.
    if (which == Db::Main)
        result.passwordsHashed = HashPlainPasswords(db);
    return result;
}

QString RepeatedCodesText(const UpgradeResult &result)
{
    // Returns empty when no key was left out. Otherwise it gives the fixed text followed by one
    // line per key, with lines separated by CRLF.
    if (result.repeated.isEmpty())
        return {};
    return QStringLiteral("Estes códigos estão repetidos no banco de dados e precisam ser corrigidos (duas fichas "
                          "com o mesmo código, ou dois agendamentos no mesmo dia, atendente e horário); até lá, nada "
                          "impede que se repitam outra vez:\r\n")
        + result.repeated.join(QStringLiteral("\r\n"));
}

} // namespace orlena
