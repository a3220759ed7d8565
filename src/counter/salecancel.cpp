/*
 * Reads the stock rows a closing wrote under its closing number, formats each as one list line,
 * and turns typed text into a closing number.
 */
#include "counter/salecancel.h"

#include "common/dates.h"
#include "common/numberformat.h"
#include "platform/sql.h"

namespace orlena {

QList<SaleStockLine> SaleStockLines(const QSqlDatabase &main, int closingNumber)
{
    QList<SaleStockLine> lines;
    // Each subquery yields at most one product, so a stock row whose code matches no product still
    // appears, with an empty code and name, where an inner join would drop it.
    SqlRows rows = RunSql(main, QStringLiteral("SELECT e.DATA, e.SAIDA, "
                                               "(SELECT FIRST 1 p.CODIGO FROM PRODUTOS p WHERE p.CODIGO = e.CODIGO) AS PRODUTO, "
                                               "(SELECT FIRST 1 p.NOME FROM PRODUTOS p WHERE p.CODIGO = e.CODIGO) AS NOME "
                                               "FROM ESTFIC e WHERE e.NFISCAL = ? ORDER BY e.CODIGO, e.ID"),
                          {closingNumber});
    while (rows.next())
        lines.push_back({rows.value("DATA").toDate(), rows.text("PRODUTO"), rows.text("NOME"), rows.number("SAIDA")});
    return lines;
}

QString SaleStockLineText(const SaleStockLine &line)
{
    const QString separator = QStringLiteral("  -  ");
    return (line.date.isValid() ? ShortDateText(line.date) : QString()) + separator + line.productCode + separator
        + line.productName + separator + FormatNumberRight(QStringLiteral("###.#"), 10, line.quantity);
}

int TypedClosingNumber(const QString &text)
{
    bool whole = false;
    // Surrounding spaces are ignored and a sign is accepted: " 12 " gives 12 and "-5" gives -5,
    // while "12a" or an empty text gives 0.
    const int n = text.trimmed().toInt(&whole);
    return whole ? n : 0;
}

} // namespace orlena
