/*
 * Hands out row IDs from the schema's server generators. advance builds a GEN_ID select on the
 * one-row GeraID table, or QGeraID for the cheques database. AllocateId steps by one, AllocateIds
 * by a block, and IdPool keeps one block per generator so that many rows cost few reads.
 */
#include "data/identity.h"

#include "data/schema.h"
#include "platform/sql.h"

#include <stdexcept>

namespace orlena {

namespace {
qint64 advance(Connections &connections, const QString &generator, int step)
{
    const GeneratorDef *g = FindGenerator(generator);
    if (!g)
        throw DbError(QStringLiteral("Gerador desconhecido: %1").arg(generator));
    // Generator names cannot be bound; only the fixed names of the schema reach the text.
    const QString table = g->db == Db::Cheques ? QStringLiteral("QGeraID") : QStringLiteral("GeraID");
    // The table has exactly one row, so the select gives a single value, the generator's value
    // after the step.
    const QString sql =
        QStringLiteral("SELECT GEN_ID(%1,%2) AS teste FROM %3").arg(QLatin1String(g->name)).arg(step).arg(table);
    const std::optional<QVariant> v = SqlValue(connections.db(g->db), sql);
    if (!v || v->isNull())
        throw DbError(QStringLiteral("A tabela %1 está vazia: não foi possível ler o gerador %2")
                          .arg(table, QLatin1String(g->name)));
    return v->toLongLong();
}
} // namespace

int AllocateId(Connections &connections, const QString &generator)
{
    return static_cast<int>(advance(connections, generator, 1));
}

int AllocateIds(Connections &connections, const QString &generator, int count)
{
    if (count < 1)
        throw std::invalid_argument("AllocateIds needs a positive count");
    // GEN_ID returns the last value of the reserved range, so the first is found by subtracting.
    // For example, a generator at 10 stepped by 16 returns 26, and 26-16+1 gives 11 for the values
    // 11 to 26.
    return static_cast<int>(advance(connections, generator, count) - count + 1);
}

int IdPool::next(const QString &generator)
{
    const QString key = generator.toUpper();
    // A new key gets a (0,0) entry, so its first call finds nothing left and reads a block.
    // Upper-casing makes spellings share one entry.
    auto &[value, left] = m_free[key];
    if (left == 0) {
        value = AllocateIds(m_connections, key, m_block);
        left = m_block;
    }
    --left;
    return value++;
}

} // namespace orlena
