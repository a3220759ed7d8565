#pragma once
// The four listings of what the salon owes (PAGARQ): titles due in a period, issued in a period,
// settled in a period (of one settlement code or all), and due in a period by supplier. Each
// lists the titles whose date lies in the period, both ends included, sorted on that date (titles
// of one date by number), on the shared title page. Rules only, free of widgets.
#include "finance/titlelisting.h"

#include <QSqlDatabase>
#include <functional>

namespace orlena {

enum class PayableListing {
    Due,        // "Titulos por Periodo": due in the period
    Issued,     // "Titulos Emitidos": issued in the period
    Settled,    // "Titulos Baixados": settled in the period
    BySupplier, // "Titulos p/fornecedor": due in the period, one supplier or all
};

struct PayableListingChoice {
    PayableListing listing = PayableListing::Due;
    QDate from, to;
    int supplier = 0;                                // 0: every supplier (the settled listing has no choice)
    SettlementStatus status = SettlementStatus::Open; // the due and by-supplier listings only
    std::optional<int> kind;                         // the settled listing: this settlement code only
};

// The supplier code field as printing reads it: its trimmed text as a whole number, 0 (every
// supplier) when it is not one.
int SupplierCodeChoice(const QString &typed);

// The settlement code choice of the settled listing as it reads: "000 Todos" is every code; an
// entry "002 CHEQUE" (or a typed text whose first three characters are a number) is that code;
// anything else ("Banco de Tipos", letters) chooses nothing and gets MissingKindText().
struct KindChoice {
    bool chosen = false;
    std::optional<int> kind; // nothing: every code
};
KindChoice ReadKindChoice(const QString &text);
// "000 Todos"
QString AllKindsEntry();
// "      Falta Escolher o Tipo      "
QString MissingKindText();
// "000 Todos", then the settlement codes as "Banco de Tipos" lists them (SettlementCodeChoices).
QStringList KindEntries(const QSqlDatabase &main);

// The listed titles, in print order. `progress`, when given, hears the share of the rows read so
// far (0 to 100) as the list is made, when there are more than two.
QList<ListedTitle> PayableTitles(const QSqlDatabase &main, const PayableListingChoice &choice,
                                 const std::function<void(int)> &progress = {});

// The listing's title, name column and grouping on the shared page.
TitleListingForm PayableListingForm(PayableListing listing);

// The printed listing and its rows.
report::Output PayableListingReport(const QSqlDatabase &main, const CompanyValues &company,
                                    const PayableListingChoice &choice, const std::function<void(int)> &progress = {});

} // namespace orlena
