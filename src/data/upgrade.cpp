#include "data/upgrade.h"

#include "data/schema.h"
#include "platform/sql.h"

namespace orlena {

namespace {

bool hasUniqueIndex(const QSqlDatabase &main, const QString &table, const QString &column)
{
    // A unique index on exactly this one column, whatever its name.
    return SqlValue(main, QStringLiteral("SELECT 1 FROM RDB$INDICES i "
                                         "WHERE i.RDB$RELATION_NAME = ? AND i.RDB$UNIQUE_FLAG = 1 "
                                         "AND i.RDB$SEGMENT_COUNT = 1 AND EXISTS (SELECT 1 FROM RDB$INDEX_SEGMENTS s "
                                         "WHERE s.RDB$INDEX_NAME = i.RDB$INDEX_NAME AND s.RDB$FIELD_NAME = ?)"),
                    {table, column})
        .has_value();
}

// Any index, active, that starts with the column: it serves the look-ups by that column.
bool hasIndexOn(const QSqlDatabase &main, const QString &table, const QString &column)
{
    return SqlValue(main, QStringLiteral("SELECT 1 FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s "
                                         "ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
                                         "WHERE i.RDB$RELATION_NAME = ? AND s.RDB$FIELD_NAME = ? "
                                         "AND s.RDB$FIELD_POSITION = 0 AND COALESCE(i.RDB$INDEX_INACTIVE, 0) = 0"),
                    {table, column})
        .has_value();
}

} // namespace

QStringList RepeatedCodes(const QSqlDatabase &db, const QString &table, const QString &column)
{
    QStringList repeated;
    SqlRows rows = RunSql(db, QStringLiteral("SELECT %2 AS CODIGO FROM %1 WHERE %2 IS NOT NULL GROUP BY %2 "
                                             "HAVING COUNT(*) > 1 ORDER BY 1")
                                  .arg(table, column));
    while (rows.next())
        repeated << rows.text("CODIGO").trimmed();
    return repeated;
}

UpgradeResult RunStructureUpgrade(const QSqlDatabase &main)
{
    UpgradeResult result;
    for (const UpgradeColumn &u : UpgradeColumns()) {
        const bool present = SqlValue(main,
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
        RunSql(main, QStringLiteral("ALTER TABLE %1 ADD %2 %3%4")
                         .arg(QLatin1String(u.table), QLatin1String(u.column.name), SqlType(u.column), charset));
        result.added << QLatin1String(u.table) + QLatin1Char('.') + QLatin1String(u.column.name);
    }
    for (const TableDef &t : SchemaTables()) {
        if (!t.madeByProgram || t.db != Db::Main)
            continue;
        const QString table = QLatin1String(t.name);
        if (SqlValue(main, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"), {table}).has_value())
            continue;
        for (const QString &sql : TableStatements(t))
            RunSql(main, sql);
        result.added << table;
    }
    for (const GeneratorDef &g : SchemaGenerators()) {
        if (!g.madeByProgram || g.db != Db::Main)
            continue;
        const QString name = QLatin1String(g.name);
        if (SqlValue(main, QStringLiteral("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ?"), {name}).has_value())
            continue;
        RunSql(main, QStringLiteral("CREATE GENERATOR %1").arg(name));
        result.added << name;
    }
    for (const TriggerDef &g : SchemaTriggers()) {
        if (g.db != Db::Main)
            continue;
        const QString name = QLatin1String(g.name);
        const std::optional<QVariant> inactive =
            SqlValue(main, QStringLiteral("SELECT RDB$TRIGGER_INACTIVE FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = ?"), {name});
        if (!inactive) {
            RunSql(main, QLatin1String(g.sql));
            result.added << name;
        } else if (inactive->toInt() != 0) {
            // Switched off by hand: the desks would stop hearing of each other's changes.
            RunSql(main, QStringLiteral("ALTER TRIGGER %1 ACTIVE").arg(name));
            result.added << name + QStringLiteral(" (ativado)");
        }
    }
    for (const UniqueKeyDef &k : UniqueKeys()) {
        const TableDef *t = FindTable(QLatin1String(k.table));
        if (!t || t->db != Db::Main)
            continue;
        const QString table = QLatin1String(k.table);
        const QString column = QLatin1String(k.column);
        if (hasUniqueIndex(main, table, column))
            continue;
        const QStringList repeated = RepeatedCodes(main, table, column);
        if (!repeated.isEmpty()) {
            result.repeated << QStringLiteral("%1.%2: %3").arg(table, column, repeated.join(QStringLiteral(", ")));
            continue;
        }
        RunSql(main, QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)").arg(UniqueIndexName(k), table, column));
        result.added << QStringLiteral("%1.%2 (único)").arg(table, column);
    }
    for (const IndexDef &ix : NeededIndexes()) {
        const QString table = QLatin1String(ix.table);
        const QString column = QLatin1String(ix.column);
        if (hasIndexOn(main, table, column))
            continue;
        RunSql(main, QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(IndexName(ix), table, column));
        result.added << QStringLiteral("%1.%2 (índice)").arg(table, column);
    }
    return result;
}

QString RepeatedCodesText(const UpgradeResult &result)
{
    if (result.repeated.isEmpty())
        return {};
    return QStringLiteral("Estes códigos estão repetidos no banco de dados e precisam ser corrigidos (duas fichas "
                          "com o mesmo código); até lá, nada impede que se repitam outra vez:\r\n")
        + result.repeated.join(QStringLiteral("\r\n"));
}

} // namespace orlena
