#pragma once
// The page the title listings share, payables and receivables alike: one line per title under
// "TITULO", "CODIGO", the name, the three dates, "VALOR", "JUROS" and "TIPO"; a group header
// each time the grouping date changes from one line to the next, "TOTAL DO DIA" under each group
// and "TOTAL GERAL" at the end. The titles come in the order they are printed: a date that comes
// back after another one starts a group of its own.
#include "common/money.h"
#include "data/session.h"
#include "report/output.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace orlena {

struct ListedTitle {
    QString number;              // DUPLICATA
    int code = 0;                // CODIGO: supplier or client
    QString name;                // NOME, as the listing's name column keeps it
    QDate issued, due, settled;  // EMISSAO, VENCIMENTO, BAIXA; invalid when the title has none
    Money value, interest;       // VALOR, JUROS
    std::optional<int> type;     // TIPO, the settlement code; nothing when the title has none
};

enum class TitleDate { Issued, Due, Settled };

// Which titles of a period a listing takes: "So em aberto", "Baixados", "Todos".
enum class SettlementStatus { Open, Settled, All };
QDate DateOf(const ListedTitle &title, TitleDate which);

// One group of the page: the titles under one grouping date, and its "TOTAL DO DIA".
struct TitleGroup {
    QDate date;
    QList<ListedTitle> titles;
    Money value, interest;
};

// The four sums of the page: each group's (printed and zeroed at its footer) and the whole
// list's, printed as "TOTAL GERAL".
struct TitleTotals {
    QList<TitleGroup> groups;
    Money value, interest;
};

// The groups of titles in print order, a new one whenever the date changes from one title to the
// next.
TitleTotals GroupTitles(const QList<ListedTitle> &titles, TitleDate groupedBy);

// What sets one listing apart from the others on the shared page.
struct TitleListingForm {
    QString title;                                  // the page title
    QString nameColumn;                             // "FORNECEDOR" or "CLIENTE"
    TitleDate groupedBy = TitleDate::Due;
    QString groupCaption;                           // "DATA DO VENCIMENTO", ...
    QString periodCaption = QStringLiteral("PERIODO");
    double periodCaptionMm = 22;                    // room for the caption before the period
    QString periodText;                             // "01/03/24 A 31/03/24"
    QString noIssueDate = QStringLiteral("  /  /"); // what an emission that is no date prints
};

// "01/03/24 A 31/03/24".
QString PeriodText(const QDate &from, const QDate &to);

// The page (A4 landscape) and its rows for a spreadsheet: the grouping date first, then the
// columns of the page; each group ends with its "TOTAL DO DIA" row and the list with "TOTAL
// GERAL", the sums under "VALOR" and "JUROS". Dates a title does not have are empty cells.
report::Output TitleListing(const TitleListingForm &form, const CompanyValues &company, const QList<ListedTitle> &titles);

} // namespace orlena
