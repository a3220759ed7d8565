#pragma once
// What the salon owes its suppliers (PAGARQ) and the movement log of those titles (PAGFIC):
// registering, editing, settling and deleting a title, each with its movement in one
// transaction. Rules only, free of widgets.
#include "finance/receivables.h"

namespace orlena {

// "Dupolicata nao Localizada, Cadastra?"
QString TitleNotFoundQuestion();
// "         Fornecedor não Cadastrado            "
QString SupplierNotFoundText();

struct PayableTitle {
    int id = 0;
    QString number;   // DUPLICATA
    int supplier = 0; // CODIGO
    QString name;     // NOME
    QDate issued, due, settled;
    Money value, interest;
    int type = 0;     // TIPO
    QString bank;     // BANCO
};

// The first title (by number) whose trimmed number is the trimmed text; nothing when none.
std::optional<PayableTitle> FindTitle(const QSqlDatabase &main, const QString &number);
// Every title, by number, for the title search.
QList<PayableTitle> AllTitles(const QSqlDatabase &main);
// The supplier's name; nothing when no supplier has that code.
std::optional<QString> SupplierName(const QSqlDatabase &main, int supplier);

// The fields of the payables screen as typed.
struct TitleInput {
    QString number, supplier, name, issued, due, settled, type, bank, value, interest;
};

enum class TitleAct {
    Edit,     // confirm of a found title: the title only
    Register, // a new title and its "D" movement dated at issue
    Settle,   // the found title settled and its "C" movement dated at settlement
};

// Stores the act in one transaction. Values that are not numbers or dates are left unwritten,
// as the screen always did; refused with AccountRefused (nothing stored):
// - every act: an empty title number, or one longer than 15 characters;
// - Register: a supplier code no supplier has; a number the same supplier already has (checked
//   here, under the supplier's lock, so two desks typing it at once store it once);
// - Edit and Settle: `foundId` is no title, or a title whose number is not the one typed;
// - Settle: no valid "Baixa" date, or a title already settled.
// Returns the title's ID.
int ConfirmTitle(Connections &connections, TitleAct act, int foundId, const TitleInput &input);

// Deletes the found title and its movements (same supplier, same trimmed number) in one
// transaction. False when there is no such title.
bool DeleteTitle(Connections &connections, int foundId);

struct SupplierMovement {
    QDate date;
    QString number;
    bool debit = false;
    Money value;
};

// The supplier's movements dated (PAGFIC.DATA) from `from` to `to`, by date.
QList<SupplierMovement> SupplierMovements(const QSqlDatabase &main, int supplier, const QDate &from, const QDate &to);

// "Contas a Pagar - Ficha de conta Corrente" of the supplier in the period.
// AccountRefused(SupplierNotFoundText()) for a code no supplier has.
report::Output SupplierCardReport(const QSqlDatabase &main, const CompanyValues &company, int supplier,
                                  const QDate &from, const QDate &to);

} // namespace orlena
