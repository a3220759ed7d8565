/*
 * Turns a list of titles into the page that all title listings share, and into a spreadsheet table
 * with the same texts. GroupTitles walks the titles in the order given and starts a new group
 * whenever the chosen date differs from the previous title's date. It sums value and interest for
 * each group and for the whole list. TitleListing lays these groups out on an A4 landscape report,
 * each with a caption header, one detail line per title and a day-total footer, and ends with a
 * grand-total summary. The same cells are written, row by row, into out.table.
 */
#include "finance/titlelisting.h"

#include "common/dates.h"
#include "common/numberformat.h"

namespace orlena {

using namespace report;

QDate DateOf(const ListedTitle &title, TitleDate which)
{
    switch (which) {
    case TitleDate::Issued:
        return title.issued;
    case TitleDate::Due:
        return title.due;
    case TitleDate::Settled:
        return title.settled;
    }
    // This is reached only when `which` holds a value outside the three enumerators; the result is
    // then an invalid date.
    return {};
}

TitleTotals GroupTitles(const QList<ListedTitle> &titles, TitleDate groupedBy)
{
    TitleTotals totals;
    for (const ListedTitle &t : titles) {
        const QDate date = DateOf(t, groupedBy);
        // Only the last group is compared, so due dates 01/03, 02/03, 01/03 make three groups, not
        // two. Two invalid dates compare equal, so consecutive titles without the date share one
        // group.
        if (totals.groups.isEmpty() || totals.groups.last().date != date)
            totals.groups << TitleGroup{date, {}, {}, {}};
        TitleGroup &g = totals.groups.last();
        g.titles << t;
        g.value += t.value;
        g.interest += t.interest;
        totals.value += t.value;
        totals.interest += t.interest;
    }
    return totals;
}

QString PeriodText(const QDate &from, const QDate &to)
{
    return ShortDateText(from) + QStringLiteral(" A ") + ShortDateText(to);
}

namespace {

QString amount(Money m)
{
    return FormatNumber(QStringLiteral("#,##0.00"), m.toDouble());
}

QString dateOrEmpty(const QDate &d)
{
    return d.isValid() ? ShortDateText(d) : QString();
}

} // namespace

Output TitleListing(const TitleListingForm &form, const CompanyValues &company, const QList<ListedTitle> &titles)
{
    const TitleTotals totals = GroupTitles(titles, form.groupedBy);
    Output out;
    Report r;
    r.name = form.title;
    r.paper = Paper::A4;
    // Nine columns with a name of thirty characters and three dates: the page is turned.
    r.landscape = true;
    // Each slot gives a start and a width: here the caption takes the first 22 mm and the company
    // name follows it.
    const int head = r.addLayout({Slot{0, 22}, Slot{22, 200}});
    const int period = r.addLayout({Slot{0, form.periodCaptionMm}, Slot{form.periodCaptionMm, 200}});
    r.pageHeader = {Report::text(form.title, true, 1.4), Line::of(head, {QStringLiteral("EMPRESA"), company.CompanyName}),
                    Line::of(period, {form.periodCaption, form.periodText}), Line::ruled()};
    // The nine slots match titlesRow one for one. CODIGO, VALOR, JUROS and TIPO are right-aligned.
    const int cols = r.addLayout({Slot{0, 32}, Slot{34, 14, Qt::AlignRight}, Slot{52, 72}, Slot{128, 22}, Slot{152, 24},
                                  Slot{178, 22}, Slot{202, 28, Qt::AlignRight}, Slot{232, 24, Qt::AlignRight},
                                  Slot{262, 15, Qt::AlignRight}});
    const QStringList titlesRow{QStringLiteral("TITULO"), QStringLiteral("CODIGO"), form.nameColumn,
                                QStringLiteral("EMISSÃO"), QStringLiteral("VENCIMENTO"), QStringLiteral("BAIXA"),
                                QStringLiteral("VALOR"), QStringLiteral("JUROS"), QStringLiteral("TIPO")};
    r.columnTitles = {Line::of(cols, titlesRow, true), Line::ruled()};
    const int caption = r.addLayout({Slot{0, 48}, Slot{48, 30}});
    // The spreadsheet puts the group caption before the nine page columns, so each table row has
    // ten cells.
    out.table.headers = QStringList{form.groupCaption} + titlesRow;

    const QString noDate = QStringLiteral("  /  /");
    const auto printed = [&noDate](const QDate &d, const QString &none) { return d.isValid() ? ShortDateText(d) : none; };
    const auto totalRow = [](const QString &label, Money value, Money interest) {
        return QStringList{label, QString(), QString(), QString(), QString(), QString(), amount(value), amount(interest),
                           QString()};
    };
    for (const TitleGroup &g : totals.groups) {
        Group group;
        // Half a line of room sets each day apart from the total above it.
        if (!r.groups.isEmpty())
            group.header.lines << Report::text(QString(), false, 0.5);
        // A group without its date prints the "  /  /" placeholder in its caption.
        group.header.lines << Line::of(caption, {form.groupCaption, printed(g.date, noDate)}, true);
        const QString groupDate = dateOrEmpty(g.date);
        for (const ListedTitle &t : g.titles) {
            const QString type = t.type ? QString::number(*t.type) : QString();
            // Each text made once, for the page and the spreadsheet alike (a month's listing has
            // some twenty thousand lines).
            const QString code = QString::number(t.code), value = amount(t.value), interest = amount(t.interest);
            const QString issued = dateOrEmpty(t.issued), due = dateOrEmpty(t.due), settled = dateOrEmpty(t.settled);
            const auto orNone = [](const QString &text, const QString &none) { return text.isEmpty() ? none : text; };
            // On the page, a missing emission prints form.noIssueDate and a missing due or
            // settlement date prints "  /  /". The spreadsheet row keeps these cells empty.
            group.details << Block{{Line::of(cols, {t.number, code, t.name, orNone(issued, form.noIssueDate),
                                                    orNone(due, noDate), orNone(settled, noDate), value, interest, type})}};
            out.table.rows << QStringList{groupDate, t.number, code, t.name, issued, due, settled, value, interest, type};
        }
        QStringList day = totalRow(QString(), g.value, g.interest);
        // On the page, the day-total label goes in the name column (index 2). In the spreadsheet
        // it goes under TITULO, right after the group date.
        day[2] = QStringLiteral("TOTAL DO DIA");
        group.footer.lines = {Line::ruled(), Line::of(cols, day, true)};
        out.table.rows << QStringList{dateOrEmpty(g.date)} + totalRow(QStringLiteral("TOTAL DO DIA"), g.value, g.interest);
        r.groups << group;
    }
    // This line is built even when the list is empty, so an empty listing still ends with its
    // TOTAL GERAL line.
    QStringList all = totalRow(QString(), totals.value, totals.interest);
    all[2] = QStringLiteral("TOTAL GERAL");
    r.summary.lines = {Line::ruled(), Line::of(cols, all, true)};
    // The first cell is empty because the grand total belongs to no grouping date.
    out.table.rows << QStringList{QString()} + totalRow(QStringLiteral("TOTAL GERAL"), totals.value, totals.interest);
    out.report = r;
    return out;
}

} // namespace orlena
