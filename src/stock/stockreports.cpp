/*
 * Builds the stock reports from the stock card (ESTFIC): entries and issues listed over a period,
 * and one product's movement card with its running balance. Each report checks the period first,
 * loads its lines, then lays them out as a letter-size Report and, with the same texts, as a plain
 * table in the Output. The entry and issue lists share one query that differs only in the quantity
 * column read, and the issue list can be narrowed to one product.
 */
#include "stock/stockreports.h"

#include "common/dates.h"
#include "common/numberformat.h"
#include "platform/sql.h"
#include "stock/products.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace orlena {

using namespace report;

namespace {

std::optional<Money> moneyOf(const QVariant &v)
{
    // NULL stays no value, and an amount that Money::FromDouble refuses with domain_error becomes
    // no value too, so one bad row doesn't fail the report.
    if (v.isNull())
        return std::nullopt;
    try {
        return Money::FromDouble(v.toDouble());
    } catch (const std::domain_error &) {
        return std::nullopt;
    }
}

// The movements of one side of the card in a period: the name of each row's product comes with
// it (the product recorded first when an older database repeats a code).
QList<StockListLine> listLines(const QSqlDatabase &main, const char *quantityColumn, const QDate &from,
                               const QDate &to, const QString &code)
{
    // quantityColumn goes into the SQL text itself; the callers pass only ENTRADA or SAIDA. Rows
    // with zero or NULL in that column are left out, since NULL <> 0 is never true.
    const QString column = QLatin1String(quantityColumn);
    QString sql = QStringLiteral("SELECT E.CODIGO, E.DATA, E.HISTORICO, E.%1 AS QUANT, E.VALOR, E.NFISCAL, "
                                 "(SELECT FIRST 1 P.NOME FROM PRODUTOS P WHERE P.CODIGO = E.CODIGO ORDER BY P.ID) AS NOME "
                                 "FROM ESTFIC E WHERE E.DATA BETWEEN ? AND ? AND E.%1 <> 0")
                      .arg(column);
    QVariantList values{from, to};
    // An empty code lists every product.
    if (!code.isEmpty()) {
        sql += QStringLiteral(" AND E.CODIGO = ?");
        values << code;
    }
    // Date, then ID, puts rows of the same day in the order they were recorded.
    sql += QStringLiteral(" ORDER BY E.DATA, E.ID");
    SqlRows rows = RunSql(main, sql, values);
    QList<StockListLine> lines;
    while (rows.next()) {
        StockListLine l;
        l.code = rows.text("CODIGO");
        l.date = rows.value("DATA").toDate();
        l.product = rows.text("NOME");
        l.history = rows.text("HISTORICO");
        l.quantity = rows.number("QUANT");
        l.value = moneyOf(rows.value("VALOR"));
        l.invoice = rows.value("NFISCAL");
        lines << l;
    }
    return lines;
}

// Title, the company block and "PERIODO DE" with the period.
void listHeader(Report &r, const QString &title, const CompanyValues &company, const QDate &from, const QDate &to)
{
    r.pageHeader << Report::text(title, true, 1.4);
    r.pageHeader << CompanyBlock(r, company);
    const int period = r.addLayout({Slot{0, 22}, Slot{22, 100}});
    r.pageHeader << Line::of(period, {QStringLiteral("PERIODO DE"), ShortDateText(from) + QStringLiteral(" a ") + ShortDateText(to)})
                 << Line::ruled();
}

Output listReport(const QString &title, const QString &quantityTitle, const CompanyValues &company,
                  const QDate &from, const QDate &to, const QList<StockListLine> &lines, bool withValue)
{
    Output out;
    Report r;
    r.name = title;
    r.paper = Paper::Letter;
    listHeader(r, title, company, from, to);
    const int cols = r.addLayout({Slot{0, 22, Qt::AlignRight}, Slot{25, 17}, Slot{44, 58}, Slot{104, 70},
                                  Slot{176, r.usableWidth() - 176, Qt::AlignRight}});
    const QStringList titles{QStringLiteral("CODIGO"), QStringLiteral("DATA"), QStringLiteral("PRODUTO"),
                             QStringLiteral("Historico"), quantityTitle};
    r.columnTitles = {Line::of(cols, titles, true), Line::ruled()};
    out.table.headers = titles;
    Group all;
    for (const StockListLine &l : lines) {
        QString history = l.history;
        // The issue list puts the row's value before its history; a row without one shows the text
        // of an empty Money.
        if (withValue)
            history = QStringLiteral("VLR: R$") + l.value.value_or(Money()).text() + QLatin1Char(' ') + l.history;
        // The same texts feed the printed line and the table row, so both outputs agree.
        const QStringList texts{l.code.trimmed(), ShortDateText(l.date), l.product, history, QuantityText(l.quantity)};
        all.details << Block{{Line::of(cols, texts)}};
        out.table.rows << texts;
    }
    r.groups << all;
    r.summary.lines = {Line::ruled()};
    out.report = r;
    return out;
}

} // namespace

QString QuantityText(double quantity)
{
    return FormatNumber(QStringLiteral("##,##0.0"), quantity);
}

void CheckPeriod(const QDate &from, const QDate &to)
{
    // Both dates must be valid and the end may not come before the start; a single-day period,
    // with from equal to to, is accepted.
    if (!from.isValid() || !to.isValid())
        throw InputRefused(QStringLiteral("Erro em uma das datas: informe as duas datas do período (DD/MM/AA)."));
    if (to < from)
        throw InputRefused(QStringLiteral("Período inválido: a data final (%1) é anterior à inicial (%2).")
                               .arg(ShortDateText(to), ShortDateText(from)));
}

QList<StockListLine> StockEntryLines(const QSqlDatabase &main, const QDate &from, const QDate &to)
{
    return listLines(main, "ENTRADA", from, to, QString());
}

QString IssueCodeText(const QString &typed)
{
    const QString code = typed.trimmed();
    // Only a code made entirely of ASCII digits, six or fewer, is padded with leading zeros: "42"
    // becomes "000042". Letters, other digits or seven or more digits stay as typed, and an empty
    // code stays empty, which lists every product.
    bool whole = !code.isEmpty();
    for (const QChar c : code)
        whole = whole && c.isDigit() && c.unicode() < 128;
    if (whole && code.size() <= 6)
        return code.rightJustified(6, QLatin1Char('0'));
    return code;
}

QList<StockListLine> StockIssueLines(const QSqlDatabase &main, const QDate &from, const QDate &to, const QString &code)
{
    return listLines(main, "SAIDA", from, to, code);
}

Output StockEntriesReport(const QSqlDatabase &main, const CompanyValues &company, const QDate &from, const QDate &to)
{
    CheckPeriod(from, to);
    return listReport(QStringLiteral("Controle de Estoque - Relatorio de Entradas"), QStringLiteral("Entrada"), company,
                      from, to, StockEntryLines(main, from, to), false);
}

Output StockIssuesReport(const QSqlDatabase &main, const CompanyValues &company, const QDate &from, const QDate &to,
                         const QString &typedCode)
{
    CheckPeriod(from, to);
    return listReport(QStringLiteral("Controle de Estoque - Relatorio de Saidas"), QStringLiteral("Saidas"), company,
                      from, to, StockIssueLines(main, from, to, IssueCodeText(typedCode)), true);
}

MovementCard LoadMovementCard(const QSqlDatabase &main, const QString &code, const QDate &from, const QDate &to)
{
    MovementCard card;
    card.code = code.trimmed();
    // With a repeated code, the first product by ID names the card; no product leaves the name
    // unset, and it prints as empty.
    if (const auto name = SqlValue(main, QStringLiteral("SELECT FIRST 1 NOME FROM PRODUTOS WHERE CODIGO = ? ORDER BY ID"),
                                   {card.code}))
        card.productName = name->toString();
    // Everything before the period, and the rows that carry no date, make the opening balance.
    const auto opening = SqlValue(main,
                                  QStringLiteral("SELECT SUM(COALESCE(ENTRADA, 0) - COALESCE(SAIDA, 0)) FROM ESTFIC "
                                                 "WHERE CODIGO = ? AND (DATA < ? OR DATA IS NULL)"),
                                  {card.code, from});
    // An empty result gives 0. Example: entries of 10 and 5 and an issue of 3 before the period
    // make an opening of 12.
    card.opening = opening ? opening->toDouble() : 0;
    // The period in the order things happened: by date, then as recorded, so the running
    // balance never jumps. The rows are put in that order here: a sort on the server costs more
    // than fetching them.
    SqlRows rows = RunSql(main,
                          QStringLiteral("SELECT ID, DATA, NFISCAL, HISTORICO, ENTRADA, SAIDA FROM ESTFIC "
                                         "WHERE CODIGO = ? AND DATA BETWEEN ? AND ?"),
                          {card.code, from, to});
    // Rows without a date fail BETWEEN, so they count only in the opening balance.
    std::vector<std::pair<qint64, qsizetype>> order; // (the row's ID, its line)
    QList<MovementCardLine> fetched;
    while (rows.next()) {
        MovementCardLine l;
        l.date = rows.value("DATA").toDate();
        const QVariant invoice = rows.value("NFISCAL");
        // A row without an invoice number prints as NF:0.
        l.invoice = invoice.isNull() ? QVariant(0) : invoice;
        l.history = rows.text("HISTORICO");
        l.entry = rows.number("ENTRADA");
        l.issue = rows.number("SAIDA");
        order.emplace_back(rows.value("ID").toLongLong(), fetched.size());
        fetched << std::move(l);
    }
    // IDs are unique, so the order is fully set: date first, then ID.
    std::stable_sort(order.begin(), order.end(), [&fetched](const auto &a, const auto &b) {
        const QDate &da = fetched.at(a.second).date;
        const QDate &db = fetched.at(b.second).date;
        return da != db ? da < db : a.first < b.first;
    });
    card.lines.reserve(fetched.size());
    double balance = card.opening;
    // Each line carries the balance after it: from an opening of 12, an entry of 4 gives 16, then
    // an issue of 6 gives 10.
    for (const auto &[id, at] : order) {
        MovementCardLine &l = fetched[at];
        balance += l.entry - l.issue;
        l.balance = balance;
        card.lines << std::move(l);
    }
    return card;
}

Output MovementCardReport(const QSqlDatabase &main, const CompanyValues &company, const QString &code,
                          const QDate &from, const QDate &to)
{
    CheckPeriod(from, to);
    const MovementCard card = LoadMovementCard(main, code, from, to);
    Output out;
    Report r;
    r.name = QStringLiteral("Controle de Estoque - Ficha de Movimento");
    r.paper = Paper::Letter;
    r.pageHeader << Report::text(r.name, true, 1.4);
    QList<Line> block = CompanyBlock(r, company);
    const int withDate = r.addLayout(
        {Slot{0, 22}, Slot{22, 110}, Slot{140, 12}, Slot{152, r.usableWidth() - 152, Qt::AlignRight}});
    // The company block's first line gets a layout with room for DATA and the time the report is
    // made.
    block.first().layout = withDate;
    block.first().texts << QStringLiteral("DATA") << ReportDateTime();
    r.pageHeader << block;
    const double w = r.usableWidth();
    const int product = r.addLayout({Slot{0, 22}, Slot{22, 80}, Slot{104, w - 104, Qt::AlignRight}});
    r.pageHeader << Line::of(product,
                             {QStringLiteral("PRODUTO  : "), card.productName.value_or(QString()),
                              QStringLiteral("Periodo %1 a %2   Saldo anterior: %3")
                                  .arg(ShortDateText(from), ShortDateText(to), QuantityText(card.opening))},
                             true)
                 << Line::ruled();
    // Columns are placed from the usable width w. With w = 200, the history spans 19 to 134, and
    // entry, issue and balance sit at 136, 158 and 180, each 20 wide.
    const int cols = r.addLayout({Slot{0, 17}, Slot{19, w - 19 - 66}, Slot{w - 64, 20, Qt::AlignRight},
                                  Slot{w - 42, 20, Qt::AlignRight}, Slot{w - 20, 20, Qt::AlignRight}});
    const QStringList titles{QStringLiteral("Data"), QStringLiteral("Historico"), QStringLiteral("Entrada"),
                             QStringLiteral("Saida"), QStringLiteral("Estoque")};
    r.columnTitles = {Line::of(cols, titles, true), Line::ruled()};
    out.table.headers = titles;
    Group all;
    for (const MovementCardLine &l : card.lines) {
        const QStringList texts{ShortDateText(l.date),
                                QStringLiteral("NF:") + l.invoice.toString() + QLatin1Char(' ') + l.history,
                                QuantityText(l.entry), QuantityText(l.issue), QuantityText(l.balance)};
        all.details << Block{{Line::of(cols, texts)}};
        out.table.rows << texts;
    }
    r.groups << all;
    r.summary.lines = {Line::ruled()};
    out.report = r;
    return out;
}

} // namespace orlena
