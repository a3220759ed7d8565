#include "data/upgrade.h"

#include "data/schema.h"
#include "platform/sql.h"

namespace orlena {

QStringList RunStructureUpgrade(const QSqlDatabase &main)
{
    QStringList added;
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
        added << QLatin1String(u.table) + QLatin1Char('.') + QLatin1String(u.column.name);
    }
    return added;
}

} // namespace orlena
