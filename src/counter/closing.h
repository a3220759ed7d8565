#pragma once
// Closing a comanda: checking that the payment covers the amount due, and posting the sale in
// one transaction — closing number, receivables, sale header, commission rows, stock movements
// and balances, the client's last purchase, the removal of the comanda — so that a sale is
// either stored whole or not at all.
#include "common/money.h"
#include "common/numberformat.h"
#include "counter/receipt.h"
#include "platform/connections.h"
#include "platform/dberror.h"

#include <QDate>
#include <QList>
#include <QMap>

namespace orlena {

// One of the closing screen's three payment rows.
struct PaymentRow {
    int methodCode = 0; // FORMAPAGA.CD
    Money amount;
};

// A discount the closing accepts: from 0 up to the lines' total.
bool DiscountAllowed(Money discount, Money linesTotal);

// The administrative fee the closing accepts: a percentage from 0 to 100 (more would post
// negative commission values).
bool FeeAllowed(double fee);

// What is still missing (missing = true) or the change to give back, for the amounts typed so far:
// amount due − amount already paid − the rows, to the cent.
struct Balance {
    bool missing = true;
    Money amount;
};
Balance PaymentBalance(Money amountDue, Money alreadyPaid, const QList<PaymentRow> &rows);

// The close button's check. Rows of amount 0 or of a method not on file are ignored; a method
// chosen twice gets the sum. When the payment covers the amount due, the change (paid − due) is
// taken out of method 01 (cash), whatever method received it.
struct PaymentCheck {
    bool covers = false;
    Money due;
    Money paid;
    Money change; // > 0 when there is change to give
    QMap<int, Money> methodAmounts; // by method code, after the change was taken out of 01
};
PaymentCheck CheckPayment(Money amountDue, const QList<PaymentRow> &rows, const QList<int> &methodsOnFile);

struct ClosingInput {
    int comanda = 0;
    int clientCode = 0;    // the closing client; its name is read with the sale
    Money linesTotal;      // as the closing screen showed it
    Money discount;
    double fee = 0;        // administrative fee, percent (FeeAllowed)
    Money alreadyPaid;
    QMap<int, Money> methodAmounts; // from CheckPayment
    QDate today;           // the posting date when the open session has no date on file
    QDateTime now;         // printed on the receipt
    ReceiptSettings receipt;
};

struct ClosedSale {
    int number = 0;  // the closing number
    int cash = 0;    // the cash session posted to
    QDate postingDate;
    QStringList receipt; // to be output once the sale is stored
};

// The comanda is not there any more: another desk closed or deleted it. Nothing was written.
class ComandaGone : public DbError {
public:
    explicit ComandaGone(int comanda);
};
// The comanda's lines changed (another desk added or removed a line) since the closing screen
// read them: the amount checked is not the amount due any more. Nothing was written.
class ComandaChanged : public DbError {
public:
    ComandaChanged(int comanda, Money shown, Money now);
};
// No cash session is open: the sale would belong to none. Nothing was written.
class CashClosed : public DbError {
public:
    CashClosed();
};
// The closing client's code names no client: the sale would be filed under a code with another
// client's name, or under nobody. Nothing was written.
class ClientNotFound : public DbError {
public:
    explicit ClientNotFound(int client);
};
// "    Cliente Não Localizado..       |": how the closing screen says a client code is not on file.
QString ClosingClientNotFoundText();

inline const QString FeeRefusedText = QStringLiteral("Taxa administrativa: informe um percentual entre 0 e 100.");

// A fee outside 0 to 100 or a discount beyond the lines: nothing was written.
class AmountRefused : public DbError {
public:
    explicit AmountRefused(const QString &text);
};

// Posts the closing in one transaction (retried when another desk changed the same rows at the
// same moment). The closing number is taken inside it, so two desks closing at once get two
// numbers and a sale that fails takes none. Throws DbError (or one of the above) with nothing
// written.
ClosedSale CloseComanda(Connections &connections, const ClosingInput &input);

// The number the next closing will take (shown on a promissory note before the sale is closed).
int NextClosingNumber(const QSqlDatabase &main);

// The net value of an amount for commissions: amount × (1 − fee / 100) when there is a fee,
// to the cent.
Money NetValue(Money amount, double fee);

} // namespace orlena
