/*
 * Builds the stock reports: the product listing, the sale price table, the stock value by cost or
 * by sale, and the kit listing. Each one returns an Output that holds a printable Report and a
 * table of the same rows as text. The product reports share three helpers: ProductRows runs a
 * bound query ordered by CLASSE then CODIGO, ReadGrouped cuts the rows into groups wherever CLASSE
 * changes, and PageHeader puts the title and company block on every page. Reading the stock value
 * is kept apart from printing it: ReadStockValue rounds the lines and totals, and StockValueReport
 * only formats what it gets.
 */
#include "stock/productreports.h"

#include "common/numberformat.h"
#include "platform/sql.h"

#include <QHash>

#include <charconv>

namespace orlena {

using namespace report;

namespace {

// ESTGERAL is single precision: 1.15 comes back as 1.14999997615814. Its shortest float text
// is what was stored, and that is the balance the reports print and multiply.
double SingleAsStored(const QVariant &value)
{
    // Narrowing to float first recovers the value as stored. to_chars with no precision writes the
    // shortest text that reads back as the same float, so 1.14999997615814 gives "1.15", and
    // from_chars parses that text as the double 1.15. If parsing fails, d keeps its 0.
    const float f = float(value.toDouble());
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, f);
    double d = 0;
    std::from_chars(buffer, written.ptr, d);
    return d;
}

// The group of a product as its header shows it; empty for a product without one.
QString GroupText(const QVariant &group)
{
    // A group prints as its plain whole number, and a NULL group prints as empty text.
    return group.isNull() ? QString() : QString::number(group.toLongLong());
}

// Every value reaches the statement bound: the group code is never part of the SQL text.
SqlRows ProductRows(const QSqlDatabase &main, const QString &columns, int group, const QString &more = {})
{
    // Only the fixed column list and the fixed `more` condition become SQL text. With group 3 and
    // more "ESTGERAL <> 0" the statement is "... WHERE ESTGERAL <> 0 AND CLASSE = ? ORDER BY
    // CLASSE, CODIGO", with the values [3].
    QString sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM PRODUTOS");
    QVariantList values;
    QStringList conditions;
    if (!more.isEmpty())
        conditions << more;
    if (group != AllGroups) {
        conditions << QStringLiteral("CLASSE = ?");
        values << group;
    }
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // Sorting by CLASSE first keeps each group's rows next to each other. ReadGrouped needs this,
    // because it only compares each row with the one before, so unsorted rows would split a group
    // under several headers.
    sql += QStringLiteral(" ORDER BY CLASSE, CODIGO");
    return RunSql(main, sql, values);
}

// The title and the company block, with `dateLabel` and `date` at the right of its first line.
void PageHeader(Report &r, const QString &title, const CompanyValues &company, const QString &dateLabel,
                const QString &date)
{
    // The date label sits at 140, and the date slot runs from 152 to the usable width, aligned
    // right.
    const int withDate = r.addLayout(
        {Slot{0, 22}, Slot{22, 110}, Slot{140, 12}, Slot{152, r.usableWidth() - 152, Qt::AlignRight}});
    QList<Line> block = CompanyBlock(r, company);
    // This expects CompanyBlock to return at least one line. Its first line takes the wider layout
    // and gets the two date texts appended after the company texts.
    block.first().layout = withDate;
    block.first().texts << dateLabel << date;
    // The page header is assigned afresh, so the title line comes first, then the company block,
    // then a rule.
    r.pageHeader = {Report::text(title, true, 1.4)};
    r.pageHeader << block << Line::ruled();
}

// Rows by group: a new group starts wherever CLASSE changes.
template <typename Row>
struct Grouped {
    QVariant group;
    QList<Row> rows;
};

template <typename Row, typename Read>
QList<Grouped<Row>> ReadGrouped(SqlRows &rows, Read read)
{
    QList<Grouped<Row>> groups;
    while (rows.next()) {
        // NULL is checked apart from the value, because a NULL CLASSE reads as 0 through
        // toLongLong. Rows with CLASSE NULL, NULL, 0 therefore form two groups, not one.
        const QVariant group = rows.value("CLASSE");
        if (groups.isEmpty() || groups.last().group.isNull() != group.isNull()
            || (!group.isNull() && groups.last().group.toLongLong() != group.toLongLong()))
            groups.append({group, {}});
        // Each row goes to the last group, which the check above has just opened whenever CLASSE
        // changed.
        groups.last().rows << read(rows);
    }
    return groups;
}

struct PlainRow {
    QString code, name, unit;
    double value = 0;
};

QString CenterHeader(const QVariant &group)
{
    return QStringLiteral("CENTRO DE CUSTO : ") + GroupText(group);
}

QHash<qlonglong, QString> GroupNames(const QSqlDatabase &main)
{
    QHash<qlonglong, QString> names;
    // QHash::insert replaces an existing key, and the rows come by descending ID. The row with the
    // lowest ID for a code is read last, so it is the one that stays.
    SqlRows rows = RunSql(main, QStringLiteral("SELECT CODIGO, NOME FROM TIPOS WHERE CODIGO IS NOT NULL ORDER BY ID DESC"));
    // Where an older database repeats a code, the first row typed keeps it, as a lookup finds it.
    while (rows.next())
        names.insert(rows.value("CODIGO").toLongLong(), rows.text("NOME"));
    return names;
}

} // namespace

QList<GroupChoice> GroupChoices(const QSqlDatabase &main)
{
    // The all-groups entry always comes first. Unlike GroupNames, a code repeated in TIPOS appears
    // here once for each row.
    QList<GroupChoice> choices{{AllGroups, QStringLiteral("0000 - Todos")}};
    SqlRows rows = RunSql(main, QStringLiteral("SELECT CODIGO, NOME FROM TIPOS WHERE CODIGO IS NOT NULL ORDER BY CODIGO, ID"));
    while (rows.next()) {
        const int code = rows.integer("CODIGO");
        choices << GroupChoice{code, FormatNumber(QStringLiteral("0000"), code) + QStringLiteral(" - ") + rows.text("NOME")};
    }
    return choices;
}

Output ProductListing(const QSqlDatabase &main, const CompanyValues &company, int group, Paper paper)
{
    Output out;
    Report r;
    r.name = QStringLiteral("Controle de Estoque - Listagem Geral dos Produtos");
    r.paper = paper;
    // This listing prints "DATA" with the date and time; the sale table prints only the date, with
    // an empty label.
    PageHeader(r, r.name, company, QStringLiteral("DATA"), ReportDateTime());
    const int columns = r.addLayout({Slot{0, 30, Qt::AlignRight}, Slot{34, 120}, Slot{158, 20}});
    r.columnTitles = {Line::of(columns, {QStringLiteral("CODIGO"), QStringLiteral("PRODUTO"), QStringLiteral("Unidade")}, true),
                      Line::ruled()};
    out.table.headers = {QStringLiteral("CENTRO DE CUSTO"), QStringLiteral("CODIGO"), QStringLiteral("PRODUTO"),
                         QStringLiteral("Unidade")};

    SqlRows rows = ProductRows(main, QStringLiteral("CODIGO, NOME, UNIDADE, CLASSE"), group);
    // PlainRow's value stays 0 here, because this listing has no price column.
    const auto groups = ReadGrouped<PlainRow>(rows, [](SqlRows &row) {
        return PlainRow{row.text("CODIGO"), row.text("NOME"), row.text("UNIDADE")};
    });
    for (const auto &g : groups) {
        Group printed;
        // The printed report heads each group once, while each table row repeats the group in its
        // first column instead.
        printed.header.lines = {Report::text(CenterHeader(g.group), true)};
        for (const PlainRow &p : g.rows) {
            printed.details << Block{{Line::of(columns, {p.code, p.name, p.unit})}};
            out.table.rows << QStringList{GroupText(g.group), p.code, p.name, p.unit};
        }
        r.groups << printed;
    }
    out.report = r;
    return out;
}

Output SalePriceTable(const QSqlDatabase &main, const CompanyValues &company, int group, Paper paper)
{
    Output out;
    Report r;
    r.name = QStringLiteral("Controle de Estoque - Tabela de Venda");
    r.paper = paper;
    PageHeader(r, r.name, company, QString(), ReportDate());
    const int columns =
        r.addLayout({Slot{0, 30}, Slot{32, 120}, Slot{154, 12}, Slot{166, r.usableWidth() - 166, Qt::AlignRight}});
    r.columnTitles = {Line::of(columns, {QStringLiteral("CODIGO"), QStringLiteral("PRODUTO"), QStringLiteral("Und"),
                                       QStringLiteral("VENDA")},
                             true),
                      Line::ruled()};
    out.table.headers = {QStringLiteral("CENTRO DE CUSTO"), QStringLiteral("CODIGO"), QStringLiteral("PRODUTO"),
                         QStringLiteral("Und"), QStringLiteral("VENDA")};

    SqlRows rows = ProductRows(main, QStringLiteral("CODIGO, CLASSE, NOME, UNIDADE, VALOR"), group);
    const auto groups = ReadGrouped<PlainRow>(rows, [](SqlRows &row) {
        return PlainRow{row.text("CODIGO"), row.text("NOME"), row.text("UNIDADE"), row.number("VALOR")};
    });
    for (const auto &g : groups) {
        Group printed;
        printed.header.lines = {Report::text(CenterHeader(g.group), true)};
        for (const PlainRow &p : g.rows) {
            // The price is formatted once, so the printed page and the table show the same text.
            const QString value = FormatNumber(QStringLiteral("0.00"), p.value);
            printed.details << Block{{Line::of(columns, {p.code, p.name, p.unit, value})}};
            out.table.rows << QStringList{GroupText(g.group), p.code, p.name, p.unit, value};
        }
        r.groups << printed;
    }
    out.report = r;
    return out;
}

StockValue ReadStockValue(const QSqlDatabase &main, int group, StockValueBasis basis)
{
    // Group names are read once, before the product query. A CLASSE with no row in TIPOS gets an
    // empty name through QHash::value.
    const QHash<qlonglong, QString> names = GroupNames(main);
    // A balance that is NULL counts as zero and is left out with the zeros.
    SqlRows rows = ProductRows(main, QStringLiteral("CODIGO, NOME, ESTGERAL, CUSTO, CLASSE, FORNECEDOR, VALOR"), group,
                               QStringLiteral("ESTGERAL <> 0"));
    const auto groups = ReadGrouped<StockValueLine>(rows, [basis](SqlRows &row) {
        StockValueLine l;
        l.code = row.text("CODIGO");
        l.name = row.text("NOME");
        const QVariant supplier = row.value("FORNECEDOR");
        l.supplier = supplier.isNull() ? QString() : QString::number(supplier.toLongLong());
        // Without SingleAsStored the float error of the balance, such as 1.14999997615814 for
        // 1.15, would go into every product below. It could then move a total that falls on a half
        // cent.
        l.balance = SingleAsStored(row.value("ESTGERAL"));
        // The unit price is rounded before it is multiplied, so the total is the product of the
        // two numbers the line prints, rounded again.
        l.unit = RoundCents(basis == StockValueBasis::Sale ? row.number("VALOR") : row.number("CUSTO"));
        l.total = RoundCents(l.balance * l.unit);
        return l;
    });
    StockValue value;
    for (const auto &g : groups) {
        StockValueGroup out;
        out.group = g.group;
        out.name = g.group.isNull() ? QString() : names.value(g.group.toLongLong());
        out.lines = g.rows;
        for (const StockValueLine &l : out.lines)
            out.total = RoundCents(out.total + l.total);
        value.total = RoundCents(value.total + out.total);
        value.groups << out;
    }
    return value;
}

Output StockValueReport(const QSqlDatabase &main, const CompanyValues &company, int group, StockValueBasis basis,
                        Paper paper)
{
    const StockValue value = ReadStockValue(main, group, basis);
    const bool sale = basis == StockValueBasis::Sale;
    const QString unitTitle = sale ? QStringLiteral("VENDA") : QStringLiteral("CUSTO");
    // These two patterns apply only to the printed unit column. The table always uses "0.00", with
    // no thousands grouping.
    const QString unitPattern = sale ? QStringLiteral("###0.00") : QStringLiteral("####0.00");

    Output out;
    Report r;
    r.name = QStringLiteral("Controle de Estoque - Estoque ");
    r.paper = paper;
    PageHeader(r, r.name, company, QStringLiteral("DATA"), ReportDateTime());
    const double right = r.usableWidth();
    // The total column has room for millions: a whole shelf of an expensive product.
    const int columns = r.addLayout({Slot{0, 26}, Slot{28, 76}, Slot{104, 24, Qt::AlignRight}, Slot{130, 16, Qt::AlignRight},
                                     Slot{148, 20, Qt::AlignRight}, Slot{170, right - 170, Qt::AlignRight}});
    const int header = r.addLayout({Slot{0, 40}, Slot{42, 120}});
    const int totals = r.addLayout({Slot{130, 36}, Slot{170, right - 170, Qt::AlignRight}});
    r.columnTitles = {Line::of(columns,
                             {QStringLiteral("CODIGO"), QStringLiteral("PRODUTO"), QStringLiteral("FORNECEDOR"),
                              QStringLiteral("ATUAL"), unitTitle, QStringLiteral("TOTAL")},
                             true),
                      Line::ruled()};
    out.table.headers = {QStringLiteral("GRUPO/FAMILIA"), QStringLiteral("NOME DO GRUPO"), QStringLiteral("CODIGO"),
                         QStringLiteral("PRODUTO"), QStringLiteral("FORNECEDOR"), QStringLiteral("ATUAL"), unitTitle,
                         QStringLiteral("TOTAL")};

    for (const StockValueGroup &g : value.groups) {
        Group printed;
        // The group header shows the code and its TIPOS name side by side in the header layout.
        printed.header.lines = {Line::of(header, {QStringLiteral("GRUPO/FAMILIA: ") + GroupText(g.group), g.name}, true)};
        for (const StockValueLine &l : g.lines) {
            printed.details << Block{{Line::of(columns, {l.code, l.name, l.supplier, FormatNumber(QStringLiteral("###0.0"), l.balance),
                                                       FormatNumber(unitPattern, l.unit),
                                                       FormatNumber(QStringLiteral("##,##0.00"), l.total)})}};
            // The table repeats the group code and name on every line, since it has no group
            // header or footer rows.
            out.table.rows << QStringList{GroupText(g.group),
                                          g.name,
                                          l.code,
                                          l.name,
                                          l.supplier,
                                          FormatNumber(QStringLiteral("###0.0"), l.balance),
                                          FormatNumber(QStringLiteral("0.00"), l.unit),
                                          FormatNumber(QStringLiteral("0.00"), l.total)};
        }
        // Each group closes with a rule and its own total, placed in the totals layout under the
        // unit and total columns.
        printed.footer.lines = {Line::ruled(),
                                Line::of(totals, {QStringLiteral("TOTAL "), FormatNumber(QStringLiteral("##,##0.00"), g.total)}, true)};
        r.groups << printed;
    }
    // The summary with "TOTAL GERAL" is added even when no product has a balance.
    r.summary.lines = {Line::ruled(),
                       Line::of(totals, {QStringLiteral("TOTAL GERAL"), FormatNumber(QStringLiteral("##,##0.00"), value.total)}, true)};
    out.report = r;
    return out;
}

Output KitListing(const QSqlDatabase &main, const CompanyValues &company, Paper paper)
{
    Output out;
    Report r;
    r.name = QStringLiteral("RELATÓRIO DE KITS - LISTAGEM GERAL DOS KITS");
    r.paper = paper;
    // This one prints the state beside the city rather than on a line of its own.
    QList<Line> block = CompanyBlock(r, company);
    block[2].texts = QStringList{QStringLiteral("CIDADE"), QString(company.CompanyCity + QLatin1Char(' ') + company.CompanyState).trimmed()};
    block.removeAt(3);
    r.pageHeader = {Report::text(r.name, true, 1.4)};
    r.pageHeader << block << Line::ruled();
    const int columns = r.addLayout({Slot{0, 28}, Slot{30, 100}, Slot{134, 30, Qt::AlignRight}});
    r.columnTitles = {Line::of(columns, {QStringLiteral("CODIGO"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("VALOR")}, true),
                      Line::ruled()};
    out.table.headers = {QStringLiteral("CODIGO"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("VALOR")};

    Group all;
    // Kits come straight from KITMASTER, with no group filter, into one Group that has no header.
    SqlRows rows = RunSql(main, QStringLiteral("SELECT CODIGO, NOME, VALOT FROM KITMASTER ORDER BY CODIGO"));
    while (rows.next()) {
        const QStringList texts{rows.text("CODIGO"), rows.text("NOME"), FormatNumber(QStringLiteral("0.00"), rows.number("VALOT"))};
        all.details << Block{{Line::of(columns, texts)}};
        out.table.rows << texts;
    }
    r.groups << all;
    // The summary is only a closing rule; the kit listing has no totals.
    r.summary.lines = {Line::ruled()};
    out.report = r;
    return out;
}

} // namespace orlena
