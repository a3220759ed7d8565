#pragma once
// Finding a closed sale by its closing number, as "Cancelar Vendas" lists it before the
// cancellation itself (CancelSale, comanda.h) takes it back.
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace orlena {

// A stock row the closing wrote with the closing number, with its product as on file now.
struct SaleStockLine {
    QDate date;
    QString productCode; // empty when no product has the row's code (a kit's own row)
    QString productName;
    double quantity = 0; // SAIDA
};
// The stock rows carrying the closing number, in the stock card's order (code, then storing).
QList<SaleStockLine> SaleStockLines(const QSqlDatabase &main, int closingNumber);
// "dd/mm/yy  -  code  -  name  -  " and the quantity right-aligned in 10 ("###.#").
QString SaleStockLineText(const SaleStockLine &line);

// The closing number a typed text stands for: its whole number, 0 for anything else.
int TypedClosingNumber(const QString &text);

inline const QString SaleNotFoundText = QStringLiteral("        Venda Não Localizada         ");
inline const QString SaleCancelledText = QStringLiteral("       venda Extornada          ");

} // namespace orlena
