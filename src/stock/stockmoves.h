#pragma once
// A movement of one product's stock: a row of its stock card (ESTFIC) and its balance
// (PRODUTOS.ESTGERAL) changed by the same quantity, together. Free of widgets: the movement
// screen and the tools that record stock go through here.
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
    std::optional<double> value;
};

// "        Produto Nao Localizado          "
QString ProductNotFoundText();

// Records the movement in one transaction: the stock-card row and the new balance are stored
// together or not at all. Throws InputRefused (product not on file, quantity not above zero),
// ValueTooLong (a history longer than its column), DbError.
void RecordStockMovement(Connections &connections, const StockMovement &movement);

} // namespace orlena
