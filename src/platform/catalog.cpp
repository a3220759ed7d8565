#include "platform/catalog.h"

#include "platform/sql.h"

#include <map>
#include <memory>
#include <mutex>

namespace orlena {

Catalog Catalog::read(const QSqlDatabase &db)
{
    Catalog c;
    c.m_defaultCharset =
        SqlValue(db, QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) AS CS FROM RDB$DATABASE")).value_or(QVariant()).toString();
    if (c.m_defaultCharset.isEmpty())
        c.m_defaultCharset = QStringLiteral("NONE");
    SqlRows rows = RunSql(db, QStringLiteral(
        "SELECT TRIM(rf.RDB$RELATION_NAME) AS TABELA, TRIM(rf.RDB$FIELD_NAME) AS COLUNA, "
        "rf.RDB$FIELD_POSITION AS POSICAO, f.RDB$FIELD_TYPE AS TIPO, f.RDB$FIELD_SUB_TYPE AS SUBTIPO, "
        "f.RDB$FIELD_LENGTH AS BYTES, f.RDB$CHARACTER_LENGTH AS CARACTERES, "
        "TRIM(cs.RDB$CHARACTER_SET_NAME) AS CONJUNTO "
        "FROM RDB$RELATION_FIELDS rf "
        "JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
        "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
        "LEFT JOIN RDB$CHARACTER_SETS cs ON cs.RDB$CHARACTER_SET_ID = f.RDB$CHARACTER_SET_ID "
        "WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 "
        "ORDER BY rf.RDB$RELATION_NAME, rf.RDB$FIELD_POSITION"));
    while (rows.next()) {
        const QString table = rows.text("TABELA");
        CatalogColumn col;
        col.name = rows.text("COLUNA");
        col.position = rows.integer("POSICAO");
        col.fieldType = rows.integer("TIPO");
        col.subType = rows.integer("SUBTIPO");
        col.byteLength = rows.integer("BYTES");
        col.charLength = rows.integer("CARACTERES");
        if (col.isText() || col.isTextBlob())
            col.charset = rows.text("CONJUNTO");
        if (!c.m_columns.contains(table))
            c.m_tables << table;
        c.m_columns[table] << col;
    }
    SqlRows gens = RunSql(db, QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) AS NOME FROM RDB$GENERATORS "
                                             "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    while (gens.next())
        c.m_generators << gens.text("NOME");
    return c;
}

const CatalogColumn *Catalog::column(const QString &table, const QString &column) const
{
    auto it = m_columns.constFind(table);
    if (it == m_columns.constEnd())
        it = m_columns.constFind(table.toUpper());
    if (it == m_columns.constEnd())
        return nullptr;
    for (const CatalogColumn &c : *it)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

namespace {
// One catalog per connection name. The program runs on one thread; tests of several desks on
// the server run each desk's connections on a thread of its own, hence the lock.
std::map<QString, std::unique_ptr<Catalog>> &cache()
{
    static std::map<QString, std::unique_ptr<Catalog>> catalogs;
    return catalogs;
}
std::mutex &cacheLock()
{
    static std::mutex lock;
    return lock;
}
} // namespace

const Catalog &CatalogOf(const QSqlDatabase &db)
{
    {
        const std::lock_guard<std::mutex> guard(cacheLock());
        const auto it = cache().find(db.connectionName());
        if (it != cache().end() && it->second)
            return *it->second;
    }
    // Read without the lock: reading may open the connections again after a lost server, and
    // that forgets their catalogs.
    auto fresh = std::make_unique<Catalog>(Catalog::read(db));
    const std::lock_guard<std::mutex> guard(cacheLock());
    auto &slot = cache()[db.connectionName()];
    if (!slot)
        slot = std::move(fresh);
    return *slot;
}

void ForgetCatalog(const QSqlDatabase &db)
{
    const std::lock_guard<std::mutex> guard(cacheLock());
    cache().erase(db.connectionName());
}

int TextWidth(const QSqlDatabase &db, const QString &table, const QString &column, int fallback)
{
    try {
        // Only text columns have a width in characters: a blob's 8 bytes are its identifier.
        if (const CatalogColumn *c = CatalogOf(db).column(table, column); c && c->isText())
            return c->width();
    } catch (const DbError &) {
        // The field keeps its usual width; the store itself will say what went wrong.
    }
    return fallback;
}

} // namespace orlena
