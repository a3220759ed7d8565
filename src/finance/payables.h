#pragma once
// What the salon owes its suppliers (PAGARQ) and the movement log of those titles (PAGFIC):
// registering, editing, settling and deleting a title, each with its movement in one
// transaction. Rules only, free of widgets.
#include "finance/receivables.h"
#include "stock/suppliers.h"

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
// The title with that ID; nothing when there is none (deleted at another desk).
std::optional<PayableTitle> TitleWithId(const QSqlDatabase &main, int id);
// Every title, by number, for the title search.
QList<PayableTitle> AllTitles(const QSqlDatabase &main);

// The settlement codes as "Banco de Tipos" lists them: the code in three digits, a blank and
// the name ("002 BANCO DO BRASIL"), by code.
QStringList SettlementCodeChoices(const QSqlDatabase &main);

// The fields of the payables screen as typed; `reversal` is the date typed after "Limpar Baixa".
struct TitleInput {
    QString number, supplier, name, issued, due, settled, type, bank, value, interest, reversal;
};

enum class TitleAct {
    Edit,     // confirm of a found title: the title only
    Register, // a new title and its "D" movement dated at issue
    Settle,   // the found title settled and its "C" movement dated at settlement
    Reverse,  // the found title's settlement undone and a "D" movement dated at the reversal
};

// Stores the act in one transaction; the movement carries the title as stored by the act.
// An empty value or date field leaves its column as it is. Refused with AccountRefused, nothing
// stored:
// - every act: an empty title number, or one longer than 15 characters; a value, interest,
//   supplier or settlement code that is not a number; a date field that holds no valid date
//   ("31/02/26", half typed);
// - Register: no issue date (the "D" movement is dated by it); a supplier code no supplier has;
//   a number the same supplier already has (checked here, under the supplier's lock, so two
//   desks typing it at once store it once);
// - Edit, Settle and Reverse: `foundId` is no title, or a title whose number is not the one
//   typed; a supplier code changed to one no supplier has or one that already has this number
//   (a changed code takes the title's movements along);
// - Edit: a "Baixa" other than the stored one (a settlement is made and undone only by its own
//   act, with its movement);
// - Settle: no "Baixa" date, or a title already settled;
// - Reverse: no reversal date, or a title that is not settled.
// Returns the title's ID.
int ConfirmTitle(Connections &connections, TitleAct act, int foundId, const TitleInput &input);

// Deletes the found title and its movements (same supplier, same trimmed number) in one
// transaction, recorded in the audit trail. False when there is no such title.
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
