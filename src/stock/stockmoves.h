#pragma once
// A movement of one product's stock: a row of its stock card (ESTFIC) and its balance
// (PRODUTOS.ESTGERAL) changed by the same quantity, together. Free of widgets: the movement
// screen and the tools that record stock go through here.
#include "common/money.h"
#include "platform/connections.h"

#include <QDate>
#include <QString>
#include <optional>

namespace orlena {

enum class StockDirection { Issue, Entry };

struct StockMovement {
    QString productCode;  // PRODUTOS.CODIGO, as stored
    QDate date;           // invalid: stored without a date
    QString history;      // HISTORICO, stored in capitals
    StockDirection direction = StockDirection::Entry;
    double quantity = 0;
    // The unit value typed with the movement. On an entry it becomes the product's cost, average
    // cost and price as well; without it the product's prices stay as they are.
    std::optional<Money> value;
};

// "        Produto Nao Localizado          "
QString ProductNotFoundText();
// "        Fornecedor não Localizado          "
QString SupplierNotLocatedText();

// The largest quantity one movement takes: the balance is a single-precision number, and more
// than this is a typing mistake.
inline constexpr double MaxMovementQuantity = 999999;

// The quantity typed in a movement: a number above zero with the decimal comma (a point reads as
// the comma), fractions allowed. Anything else throws InputRefused naming the quantity (column
// "QUANT") with the reason, so that no movement is stored without its quantity.
double MovementQuantity(const QString &typed);

// Records the movement in one transaction: the stock-card row and the new balance are stored
// together or not at all. Throws InputRefused (product not on file, quantity not above zero),
// ValueTooLong (a history longer than its column), DbError.
void RecordStockMovement(Connections &connections, const StockMovement &movement);

// What the movement screen shows of a product found by its code.
struct MovementProduct {
    QString code; // as stored
    QString name;
    std::optional<Money> cost;  // CUSTO
    std::optional<Money> price; // VALOR
    QString supplier;           // FORNECEDOR as text, empty when there is none
    double balance = 0;         // ESTGERAL
};
// The product whose code is `code` (trimmed); std::nullopt when there is none.
std::optional<MovementProduct> FindMovementProduct(const QSqlDatabase &main, const QString &code);

// The company's markup on entries (EMPRESA.VENDA, a whole percentage; 0 when there is none).
int CompanyMarkup(const QSqlDatabase &main);
// The price an entry proposes from a cost: cost × (1 + markup / 100), to the cent.
Money MarkupPrice(Money cost, int markup);

} // namespace orlena
