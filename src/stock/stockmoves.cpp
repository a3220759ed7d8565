#include "stock/stockmoves.h"

#include "data/identity.h"
#include "data/tablewrite.h"
#include "data/transaction.h"
#include "platform/sql.h"
#include "stock/products.h"

namespace orlena {

QString ProductNotFoundText()
{
    return QStringLiteral("        Produto Nao Localizado          ");
}

void RecordStockMovement(Connections &connections, const StockMovement &m)
{
    if (!(m.quantity > 0))
        throw InputRefused(QStringLiteral("Informe a quantidade movimentada (maior que zero)."), QStringLiteral("QUANT"));
    const QSqlDatabase main = connections.db(Db::Main);
    const bool entry = m.direction == StockDirection::Entry;
    ColumnValues card{{"CODIGO", m.productCode},
                      {"HISTORICO", m.history.toUpper()},
                      {entry ? "ENTRADA" : "SAIDA", m.quantity}};
    if (m.date.isValid())
        card << ColumnValue{"DATA", m.date};
    if (m.value)
        card << ColumnValue{"VALOR", *m.value};
    const int id = AllocateId(connections, QStringLiteral("ESTFIC"));
    card.prepend(ColumnValue{"ID", id});
    RunInTransaction(main, [&](const QSqlDatabase &tx) {
        // The balance is moved by the database itself, so a sale posted at another desk at the
        // same moment is not overwritten by a balance this desk read earlier.
        const int changed = RunSql(tx, QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = COALESCE(ESTGERAL, 0) + ? WHERE CODIGO = ?"),
                                   {entry ? m.quantity : -m.quantity, m.productCode})
                                .rowsAffected();
        if (changed == 0)
            throw InputRefused(ProductNotFoundText(), QStringLiteral("CODIGO"));
        if (entry && m.value)
            UpdateRows(tx, QStringLiteral("PRODUTOS"), {{"CUSTO", *m.value}, {"MEDIO", *m.value}, {"VALOR", *m.value}},
                       {{"CODIGO", m.productCode}});
        InsertRow(tx, QStringLiteral("ESTFIC"), card);
    });
}

} // namespace orlena
