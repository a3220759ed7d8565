#pragma once
// Money and goods that leave the register outside a comanda: the expenses paid from the drawer
// during the open session (DESPLOJA), and corrections of a product's stock movements (ESTFIC)
// with its balance kept in step. Rules only, free of widgets.
#include "common/money.h"
#include "platform/connections.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace orlena {

// --- Expenses --------------------------------------------------------------------------------

// "|         Caixa Fechado, Abrir primeiro o caixa      |"
QString ExpensesCashClosedText();

struct Expense {
    int id = 0;
    QDate date;
    QString history;
    Money amount;
};

// The session's expenses, as recorded.
QList<Expense> SessionExpenses(const QSqlDatabase &main, int session);

// What the operator typed for an expense; the amount as typed ("12,50").
struct ExpenseInput {
    QString history;
    QString amount;
};

// Stores a new expense of the session dated `date` (id 0) or changes the expense `id`, and
// returns its id. An amount that is not a number is refused (InputRefused, column "VALOR");
// a history too long for its column is refused (ValueTooLong); any other failure of the server
// is thrown as DbError with its text. Nothing is stored when it throws.
int SaveExpense(Connections &connections, int id, int session, const QDate &date, const ExpenseInput &input);

void DeleteExpense(const QSqlDatabase &main, int id);

// What leaving the screen clears: the session's expenses of amount 0 (never typed).
int RemoveEmptyExpenses(const QSqlDatabase &main, int session);

// --- Movement corrections --------------------------------------------------------------------

struct Movement {
    int id = 0;
    QString code;
    QDate date;
    QString costCentre; // CCUSTO
    QString history;
    double in = 0;  // ENTRADA
    double out = 0; // SAIDA
};

// The product's stock movements, as recorded.
QList<Movement> ProductMovements(const QSqlDatabase &main, const QString &code);

// The product's name; nothing when no product has that code.
std::optional<QString> ProductNameOf(const QSqlDatabase &main, const QString &code);

// The editor's fields as typed.
struct MovementInput {
    QString code;
    QString date;    // dd/mm/yy; empty: no date
    QString history;
    QString in;      // quantities with the decimal comma; empty is 0
    QString out;
};

// Changes the movement and moves the stock with it, in one transaction: the product's balance
// loses the movement's old quantities (ENTRADA − SAIDA as stored at this moment) and takes the
// new ones; when the code changed, the old product gets its quantities back and the new product
// takes the new ones. The balance is moved by the database (ESTGERAL + ?), so a sale posted at
// another desk meanwhile is kept. Refused (InputRefused, nothing stored) for a code no product
// has, a date or quantity that is no date or number; DbError when the movement is gone.
void CorrectMovement(Connections &connections, int id, const MovementInput &input);

// Deletes the movement; the product's balance stays as it is.
void DeleteMovement(const QSqlDatabase &main, int id);

} // namespace orlena
