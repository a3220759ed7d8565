#pragma once
// Closing a comanda: checking that the payment covers the amount due, and posting the sale in
// one transaction — closing number, receivables, sale header, commission rows, stock movements
// and balances, the client's last purchase, the removal of the comanda — so that a sale is
// either stored whole or not at all.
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
    double amount = 0;
};

// A discount the closing accepts: from 0 up to the lines' total, compared to the cent.
bool DiscountAllowed(double discount, double linesTotal);

// What is still missing (missing = true) or the change to give back, for the amounts typed so far:
// amount due − amount already paid − the rows, to the cent.
struct Balance {
    bool missing = true;
    double amount = 0;
};
Balance PaymentBalance(double amountDue, double alreadyPaid, const QList<PaymentRow> &rows);

// The close button's check. Rows of amount 0 or of a method not on file are ignored; a method
// chosen twice gets the sum. When the payment covers the amount due, the change (paid − due) is
// taken out of method 01 (cash), whatever method received it.
struct PaymentCheck {
    bool covers = false;
    double due = 0;    // to the cent
    double paid = 0;   // to the cent
    double change = 0; // > 0 when there is change to give
    QMap<int, double> methodAmounts; // by method code, after the change was taken out of 01
};
PaymentCheck CheckPayment(double amountDue, const QList<PaymentRow> &rows, const QList<int> &methodsOnFile);

struct ClosingInput {
    int comanda = 0;
    int clientCode = 0;    // the closing client
    QString clientName;
    double linesTotal = 0; // as the closing screen showed it
    double discount = 0;
    double fee = 0;        // administrative fee, percent
    double alreadyPaid = 0;
    QMap<int, double> methodAmounts; // from CheckPayment
    QDate cashDate;        // the open session's date as the counter read it; invalid: today
    QDate today;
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
    ComandaChanged(int comanda, double shown, double now);
};
// No cash session is open: the sale would belong to none. Nothing was written.
class CashClosed : public DbError {
public:
    CashClosed();
};

// Posts the closing in one transaction (retried when another desk changed the same rows at the
// same moment). The closing number is taken inside it, so two desks closing at once get two
// numbers and a sale that fails takes none. Throws DbError (or one of the above) with nothing
// written.
ClosedSale CloseComanda(Connections &connections, const ClosingInput &input);

// The number the next closing will take (shown on a promissory note before the sale is closed).
int NextClosingNumber(const QSqlDatabase &main);

// The net value of an amount for commissions: amount × (1 − fee / 100) when there is a fee.
double NetValue(double amount, double fee);

} // namespace orlena
