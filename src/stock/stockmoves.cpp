/*
 * Handles stock movements on products: reads and checks typed quantities, records a movement,
 * reads the product data a movement screen shows, and works out the company markup.
 * RecordStockMovement moves PRODUTOS.ESTGERAL and inserts an ESTFIC card in one transaction, which
 * is tried up to MovementAttempts times. Refusals are InputRefused errors carrying the column to
 * focus.
 */
#include "stock/stockmoves.h"

#include "common/numberformat.h"
#include "data/identity.h"
#include "data/tablewrite.h"
#include "data/transaction.h"
#include "platform/sql.h"
#include "stock/products.h"

#include <cmath>

namespace orlena {

QString ProductNotFoundText()
{
    return QStringLiteral("        Produto Nao Localizado          ");
}

QString SupplierNotLocatedText()
{
    return QStringLiteral("        Fornecedor não Localizado          ");
}

// Dots become commas, so "2.5" and "2,5" both read as 2.5, while "1.234,5" becomes "1,234,5" and
// is refused for having two commas. The test !(*n > 0) refuses zero and negatives alike. Every
// refusal names QUANT.
double MovementQuantity(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        throw InputRefused(QStringLiteral("Informe a quantidade movimentada."), QStringLiteral("QUANT"));
    QString comma = text;
    comma.replace(QLatin1Char('.'), QLatin1Char(','));
    const std::optional<double> n = comma.count(QLatin1Char(',')) <= 1 ? ParseNumberText(comma) : std::nullopt;
    if (!n || !std::isfinite(*n))
        throw InputRefused(QStringLiteral("Quantidade inválida: \"%1\". Informe um número, com vírgula só na fração "
                                          "(por exemplo 2,5).")
                               .arg(text),
                           QStringLiteral("QUANT"));
    if (!(*n > 0))
        throw InputRefused(QStringLiteral("A quantidade movimentada deve ser maior que zero (informe 0 ou 1 em "
                                          "\"Cod Movimento\" para saída ou entrada)."),
                           QStringLiteral("QUANT"));
    if (*n > MaxMovementQuantity)
        throw InputRefused(QStringLiteral("Quantidade grande demais para um movimento: \"%1\".").arg(text),
                           QStringLiteral("QUANT"));
    return *n;
}

namespace {
// A desk whose movement met another desk's change of the same product moment ago tries again:
// the transaction is short, and a busy stock room may take several turns.
constexpr int MovementAttempts = 20;
} // namespace

// The quantity is checked again here because callers need not go through MovementQuantity. The
// card gets an ENTRADA or a SAIDA column, and DATA and VALOR only when they are given.
void RecordStockMovement(Connections &connections, const StockMovement &m)
{
    if (!(m.quantity > 0) || m.quantity > MaxMovementQuantity)
        throw InputRefused(QStringLiteral("Informe a quantidade movimentada (maior que zero)."), QStringLiteral("QUANT"));
    const QSqlDatabase main = connections.db(Db::Main);
    const bool entry = m.direction == StockDirection::Entry;
    ColumnValues card{{"CODIGO", m.productCode},
                      {"HISTORICO", m.history.toUpper()},
                      {entry ? "ENTRADA" : "SAIDA", m.quantity}};
    if (m.date.isValid())
        card << ColumnValue{"DATA", m.date};
    if (m.value)
        card << ColumnValue{"VALOR", m.value->toDouble()};
    // The id is allocated once, before the transaction, so each retry inserts the card with the
    // same ID.
    const int id = AllocateId(connections, QStringLiteral("ESTFIC"));
    card.prepend(ColumnValue{"ID", id});
    RunInTransaction(main, [&](const QSqlDatabase &tx) {
        // The balance is moved by the database itself, so a sale posted at another desk at the
        // same moment is not overwritten by a balance this desk read earlier.
        const int changed = RunSql(tx, QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = COALESCE(ESTGERAL, 0) + ? WHERE CODIGO = ?"),
                                   {entry ? m.quantity : -m.quantity, m.productCode})
                                .rowsAffected();
        // No row updated means no product has this code; the throw stops the work before the card
        // is inserted.
        if (changed == 0)
            throw InputRefused(ProductNotFoundText(), QStringLiteral("CODIGO"));
        // An entry that comes with a value sets CUSTO, MEDIO and VALOR all to that value.
        if (entry && m.value) {
            const double v = m.value->toDouble();
            UpdateRows(tx, QStringLiteral("PRODUTOS"), {{"CUSTO", v}, {"MEDIO", v}, {"VALOR", v}},
                       {{"CODIGO", m.productCode}});
        }
        InsertRow(tx, QStringLiteral("ESTFIC"), card);
    }, MovementAttempts);
}

// An empty or blank code returns nullopt without a query. If several rows share a code, the one
// with the lowest ID is returned.
std::optional<MovementProduct> FindMovementProduct(const QSqlDatabase &main, const QString &code)
{
    const QString c = code.trimmed();
    if (c.isEmpty())
        return std::nullopt;
    SqlRows rows = RunSql(main, QStringLiteral("SELECT FIRST 1 CODIGO, NOME, CUSTO, VALOR, FORNECEDOR, ESTGERAL "
                                               "FROM PRODUTOS WHERE CODIGO = ? ORDER BY ID"),
                          {c});
    if (!rows.next())
        return std::nullopt;
    MovementProduct p;
    p.code = rows.text("CODIGO");
    p.name = rows.text("NOME");
    // A null or non-finite amount, or one that Money::FromDouble refuses with domain_error,
    // becomes nullopt and not zero.
    const auto money = [](const QVariant &v) -> std::optional<Money> {
        if (v.isNull() || !std::isfinite(v.toDouble()))
            return std::nullopt;
        try {
            return Money::FromDouble(v.toDouble());
        } catch (const std::domain_error &) {
            return std::nullopt;
        }
    };
    p.cost = money(rows.value("CUSTO"));
    p.price = money(rows.value("VALOR"));
    const QVariant supplier = rows.value("FORNECEDOR");
    p.supplier = supplier.isNull() ? QString() : supplier.toString().trimmed();
    p.balance = rows.number("ESTGERAL");
    return p;
}

// Reads VENDA from the first EMPRESA row; the result is 0 when the table has no row.
int CompanyMarkup(const QSqlDatabase &main)
{
    const std::optional<QVariant> v = SqlValue(main, QStringLiteral("SELECT FIRST 1 VENDA FROM EMPRESA"));
    return v ? v->toInt() : 0;
}

// Adds cost.percentOf(markup) to the cost itself.
Money MarkupPrice(Money cost, int markup)
{
    return cost + cost.percentOf(markup);
}

} // namespace orlena
