#include "data/upgrade.h"

#include "data/schema.h"
#include "platform/dberror.h"

namespace orlena {

QStringList RunStructureUpgrade(const QSqlDatabase &main)
{
    QStringList added;
    for (const UpgradeColumn &u : UpgradeColumns()) {
        const QVariant found = SqlValue(main,
                                        QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS "
                                                       "WHERE RDB$RELATION_NAME = ? AND RDB$FIELD_NAME = ?"),
                                        {QLatin1String(u.table), QLatin1String(u.column)});
        if (found.isValid())
            continue;
        RunSql(main, QStringLiteral("ALTER TABLE %1 ADD %2 %3")
                         .arg(QLatin1String(u.table), QLatin1String(u.column), QLatin1String(u.type)));
        added << QLatin1String(u.table) + QLatin1Char('.') + QLatin1String(u.column);
    }
    return added;
}

} // namespace orlena
