/*
 * Turns the operator's choices on the payable-titles screens into a query on PAGARQ and a printed
 * listing. SupplierCodeChoice and ReadKindChoice parse typed or picked text, and KindEntries
 * offers the kinds with the all-kinds entry first. PayableTitles builds the filtered, ordered
 * query for one of four listings and reads each row into a ListedTitle, reporting progress as it
 * goes. PayableListingForm sets the page's title, name column and grouping, and
 * PayableListingReport joins the form and the titles with the period text.
 */
#include "finance/payablelistings.h"

#include "finance/payables.h"

#include "platform/sql.h"

namespace orlena {

int SupplierCodeChoice(const QString &typed)
{
    bool ok = false;
    // Blank or non-numeric text gives 0, which PayableTitles takes as no supplier filter: " 12 "
    // gives 12, and "abc" gives 0.
    const int code = typed.trimmed().toInt(&ok);
    return ok ? code : 0;
}

QString AllKindsEntry() { return QStringLiteral("000 Todos"); }
QString MissingKindText() { return QStringLiteral("      Falta Escolher o Tipo      "); }

KindChoice ReadKindChoice(const QString &text)
{
    if (text.trimmed() == AllKindsEntry())
        return {true, std::nullopt};
    bool ok = false;
    // Entries start with a three-digit code, so "005 ..." gives kind 5. Text whose first three
    // characters are not a number gives a default KindChoice.
    const int kind = text.left(3).trimmed().toInt(&ok);
    if (!ok)
        return {};
    return {true, kind};
}

QStringList KindEntries(const QSqlDatabase &main)
{
    return QStringList{AllKindsEntry()} + SettlementCodeChoices(main);
}

namespace {

// The column a listing's period applies to, and the one its list is sorted and grouped on.
QString dateColumn(PayableListing listing)
{
    switch (listing) {
    case PayableListing::Issued:
        return QStringLiteral("EMISSAO");
    case PayableListing::Settled:
        return QStringLiteral("BAIXA");
    case PayableListing::Due:
    case PayableListing::BySupplier:
        break;
    }
    // Due and BySupplier both use the due date.
    return QStringLiteral("VENCIMENTO");
}

TitleDate groupedBy(PayableListing listing)
{
    switch (listing) {
    case PayableListing::Issued:
        return TitleDate::Issued;
    case PayableListing::Settled:
        return TitleDate::Settled;
    case PayableListing::Due:
    case PayableListing::BySupplier:
        break;
    }
    return TitleDate::Due;
}

} // namespace

QList<ListedTitle> PayableTitles(const QSqlDatabase &main, const PayableListingChoice &choice,
                                 const std::function<void(int)> &progress)
{
    // The date column is one of three names chosen here, never typed; every value is bound. A
    // title without the date is never in a period (NULL is between nothing).
    const QString column = dateColumn(choice.listing);
    QString where = QStringLiteral(" WHERE %1 BETWEEN ? AND ?").arg(column);
    QVariantList values{choice.from, choice.to};
    // The supplier filter applies to every listing except Settled, and code 0 means all suppliers.
    if (choice.listing != PayableListing::Settled && choice.supplier != 0) {
        where += QStringLiteral(" AND CODIGO = ?");
        values << choice.supplier;
    }
    // The open or settled status filters only the two due-date listings; a status other than Open
    // or Settled adds nothing.
    if (choice.listing == PayableListing::Due || choice.listing == PayableListing::BySupplier) {
        if (choice.status == SettlementStatus::Open)
            where += QStringLiteral(" AND BAIXA IS NULL");
        else if (choice.status == SettlementStatus::Settled)
            where += QStringLiteral(" AND BAIXA IS NOT NULL");
    }
    // The kind filters only the Settled listing, and only when a kind was chosen; the all-kinds
    // entry leaves it empty.
    if (choice.listing == PayableListing::Settled && choice.kind) {
        where += QStringLiteral(" AND TIPO = ?");
        values << *choice.kind;
    }
    // The bar follows the rows as they arrive: how many there are is asked first (a row another
    // desk adds meanwhile only holds the bar at its end).
    qsizetype count = 0;
    // The count uses the same WHERE and binds as the list, and is asked for only when progress is
    // wanted.
    if (progress)
        count = SqlValue(main, QStringLiteral("SELECT COUNT(*) FROM PAGARQ") + where, values).value_or(0).toLongLong();
    // Titles of one date keep the title table's order, by number.
    const QString sql = QStringLiteral("SELECT DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, TIPO "
                                       "FROM PAGARQ")
                        + where + QStringLiteral(" ORDER BY %1, DUPLICATA, ID").arg(column);

    QList<ListedTitle> read;
    SqlRows rows = RunSql(main, sql, values);
    while (rows.next()) {
        ListedTitle t;
        t.number = rows.text("DUPLICATA").trimmed();
        t.code = rows.integer("CODIGO");
        // Names are cut to 30 characters.
        t.name = rows.text("NOME").left(30);
        t.issued = rows.value("EMISSAO").toDate();
        t.due = rows.value("VENCIMENTO").toDate();
        t.settled = rows.value("BAIXA").toDate();
        t.value = Money::FromDouble(rows.number("VALOR"));
        t.interest = Money::FromDouble(rows.number("JUROS"));
        // A NULL TIPO leaves t.type as constructed.
        if (!rows.value("TIPO").isNull())
            t.type = rows.integer("TIPO");
        // The percentage is the rows read so far times 100, divided by count minus 1, capped at
        // 100. With 11 rows it goes 0, 10, ... and reaches 100 on the last row. With two rows or
        // fewer, no progress is reported.
        if (progress && count > 2)
            progress(int(std::min<qsizetype>(100, read.size() * 100 / (count - 1))));
        read << t;
    }
    return read;
}

TitleListingForm PayableListingForm(PayableListing listing)
{
    TitleListingForm form;
    form.nameColumn = QStringLiteral("FORNECEDOR");
    // The page is grouped on the same date the listing filters and sorts by.
    form.groupedBy = groupedBy(listing);
    switch (listing) {
    case PayableListing::Due:
        form.title = QStringLiteral("Contas a Pagar - Relatório de Titulos por Periodo");
        form.groupCaption = QStringLiteral("DATA DO VENCIMENTO");
        break;
    case PayableListing::Issued:
        form.title = QStringLiteral("Contas a Pagar - Relatório de Titulos Emitidos");
        form.groupCaption = QStringLiteral("DATA DA EMISSÃO");
        break;
    case PayableListing::Settled:
        form.title = QStringLiteral("Contas a Pagar - Relatório de Baixa");
        form.groupCaption = QStringLiteral("DATA DA BAIXA");
        break;
    case PayableListing::BySupplier:
        // The by-supplier page has always carried this title and name column.
        form.title = QStringLiteral("Contas a Receber - Relatório por Clientes");
        form.nameColumn = QStringLiteral("CLIENTE");
        form.groupCaption = QStringLiteral("DATA DO VENCIMENTO");
        break;
    }
    return form;
}

report::Output PayableListingReport(const QSqlDatabase &main, const CompanyValues &company,
                                    const PayableListingChoice &choice, const std::function<void(int)> &progress)
{
    TitleListingForm form = PayableListingForm(choice.listing);
    form.periodText = PeriodText(choice.from, choice.to);
    // PayableTitles runs before TitleListing, so the progress callback covers only the reading of
    // the rows.
    return TitleListing(form, company, PayableTitles(main, choice, progress));
}

} // namespace orlena
