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
    for (const UniqueKeyDef &k : UniqueKeys()) {
        const TableDef *t = FindTable(QLatin1String(k.table));
        if (!t || t->db != Db::Main)
            continue;
        const QString table = QLatin1String(k.table);
        const QString column = QLatin1String(k.column);
        if (hasUniqueIndex(main, table, column))
            continue;
        QStringList repeated;
        SqlRows rows = RunSql(main, QStringLiteral("SELECT %2 AS CODIGO FROM %1 WHERE %2 IS NOT NULL GROUP BY %2 "
                                                   "HAVING COUNT(*) > 1 ORDER BY 1")
                                        .arg(table, column));
        while (rows.next())
            repeated << rows.text("CODIGO").trimmed();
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
