#include "data/identity.h"

#include "data/schema.h"
#include "platform/sql.h"

namespace orlena {

int AllocateId(Connections &connections, const QString &generator)
{
    const GeneratorDef *g = FindGenerator(generator);
    if (!g)
        throw DbError(QStringLiteral("Gerador desconhecido: %1").arg(generator));
    // Generator names cannot be bound; only the fixed names of the schema reach the text.
    const QString table = g->db == Db::Cheques ? QStringLiteral("QGeraID") : QStringLiteral("GeraID");
    const QString sql =
        QStringLiteral("SELECT GEN_ID(%1,1) AS teste FROM %2").arg(QLatin1String(g->name), table);
    const std::optional<QVariant> v = SqlValue(connections.db(g->db), sql);
    if (!v || v->isNull())
        throw DbError(QStringLiteral("A tabela %1 está vazia: não foi possível ler o gerador %2")
                          .arg(table, QLatin1String(g->name)));
    return static_cast<int>(v->toLongLong());
}

} // namespace orlena
