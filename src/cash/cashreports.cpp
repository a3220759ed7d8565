/*
 * Builds three page reports over cash sessions: the period turnover by payment method, one
 * session's sales by receipt, and the expenses grouped by session. Each returns an Output holding
 * both the printable Report and a plain table with the same rows. Each report first reads its rows
 * through its query function, then lays out the title block, the column layouts and the detail
 * lines. It closes with a ruled, bold total line, and that total is also appended as the table's
 * last row. The turnover needs two steps: one grouped sum over the whole range, then batched
 * lookups in DateTheSessions to date only the sessions that print.
 */
#include "cash/cashreports.h"

#include "cash/dailyclosing.h"
#include "common/dates.h"
#include "common/numberformat.h"
#include "platform/sql.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>

namespace orlena {

using namespace report;

QString ReversedRangeText()
{
    return QStringLiteral("|   O Caixa final é menor que o inicial   |");
}

QString MissingSessionText()
{
    return QStringLiteral("|   Informe o numero do Caixa   |");
}

namespace {

QString Plain(Money m)
{
    // The "0.00" pattern has no thousands separator; the turnover and day-sales columns use it,
    // while ExpenseReport formats with "#,##0.00".
    return FormatNumber(QStringLiteral("0.00"), m.toDouble());
}

// The turnover's column of a payment: methods 1 to 7 their own (0 to 6), everything above and
// every prefix that is no number "Outros" (7); none for 0 and below.
std::optional<int> TurnoverColumn(const QString &prefix)
{
    // The regex is static, so it is built once, and it accepts a sign so that negative codes are
    // recognised and dropped below.
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+$"));
    // A prefix that is no number becomes 10 and so lands in "Outros". For example, "03" gives
    // column 2, "AB" gives 10 and so column 7, and "00" or "-1" give no column, so their amount is
    // in no column and in no total.
    const int method = number.match(prefix).hasMatch() ? prefix.toInt() : 10;
    if (method <= 0)
        return std::nullopt;
    return method <= 7 ? method - 1 : 7;
}

// The title block of the cash reports with an address: title, company, city with its state.
QList<Line> CashReportHeader(Report &r, const QString &title, const CompanyValues &company)
{
    // Four slots: label, value, second label, second value; only the CIDADE line fills all four.
    const int labelled = r.addLayout({Slot{0, 22}, Slot{22, 110}, Slot{134, 16}, Slot{150, 40}});
    return {Report::text(title, true, 1.4),
            Line::of(labelled, {QStringLiteral("EMPRESA"), company.CompanyName}),
            Line::of(labelled, {QStringLiteral("ENDEREÇO"), company.CompanyAddress}),
            Line::of(labelled, {QStringLiteral("CIDADE"), company.CompanyCity, QStringLiteral("ESTADO"), company.CompanyState}),
            Line::of(labelled, {QStringLiteral("CNPJ"), company.CompanyCnpj})};
}

} // namespace

// --- Period turnover -------------------------------------------------------------------------

Money TurnoverLine::total() const
{
    // Adds all eight columns, "Outros" included; this sum is both the report's last column and the
    // test for whether a session prints.
    Money sum;
    for (Money m : amounts)
        sum += m;
    return sum;
}

namespace {

// The issue date of each session's last payment in DUPLICATA order (ties: the last recorded),
// from the last DUPLICATA of each session: the few rows holding it are fetched by that index.
// `lastDuplicata`: the session's greatest DUPLICATA, null when every one is null.
void DateTheSessions(const QSqlDatabase &main, QMap<int, TurnoverLine> &sessions, const QHash<int, QVariant> &lastDuplicata)
{
    // The row with the greatest ID seen so far for a session; `found` tells "no row yet" apart
    // from an ID of 0.
    struct Latest {
        int id = 0;
        QDate date;
        bool found = false;
    };
    QHash<int, Latest> latest;
    const auto take = [&](SqlRows &rows) {
        const int session = rows.integer("CAIXA");
        const int id = rows.integer("ID");
        // operator[] inserts a default entry on a session's first row, which `found == false` then
        // lets any ID replace.
        Latest &l = latest[session];
        if (!l.found || id > l.id)
            l = {id, rows.value("EMISSAO").toDate(), true};
    };
    // A session and its last DUPLICATA a condition each, a hundred to a statement. The session
    // is compared as "CAIXA + 0" so that only the index of DUPLICATA is walked; a blank or null
    // DUPLICATA sorts below every other, so such sessions hold blanks and nulls only and all of
    // them count.
    const QList<int> numbers = lastDuplicata.keys();
    // Example: 250 sessions are queried in three statements of 100, 100 and 50 conditions.
    constexpr qsizetype Batch = 100;
    for (qsizetype start = 0; start < numbers.size(); start += Batch) {
        QStringList conditions;
        QVariantList values;
        for (qsizetype i = start; i < std::min(numbers.size(), start + Batch); ++i) {
            const int session = numbers.at(i);
            const QVariant last = lastDuplicata.value(session);
            // A null or blank greatest DUPLICATA means the session has only blank or null ones, so
            // every such row is a candidate.
            if (last.isNull() || last.toString().trimmed().isEmpty()) {
                conditions << QStringLiteral("(CAIXA = ? AND (DUPLICATA IS NULL OR DUPLICATA = ''))");
                values << session;
            } else {
                conditions << QStringLiteral("(CAIXA + 0 = ? AND DUPLICATA = ?)");
                values << session << last;
            }
        }
        // Rows from all batches feed the same `latest` map, so the order of batches does not
        // affect the result.
        SqlRows rows = RunSql(main,
                              QStringLiteral("SELECT CAIXA, ID, EMISSAO FROM RECARQ WHERE ")
                                  + conditions.join(QStringLiteral(" OR ")),
                              values);
        while (rows.next())
            take(rows);
    }
    // Sessions with no matching row keep an invalid date, which the report prints as an empty
    // cell.
    for (auto it = latest.cbegin(); it != latest.cend(); ++it)
        if (sessions.contains(it.key()))
            sessions[it.key()].date = it->date;
}

} // namespace

QList<TurnoverLine> TurnoverLines(const QSqlDatabase &main, int first, int last)
{
    // One pass over the range, grouped by session and the two characters that name the method,
    // each group with the greatest DUPLICATA of its whole session (the window over the groups).
    SqlRows rows = RunSql(main,
                          QStringLiteral("SELECT CAIXA, SUBSTRING(TRIM(DUPLICATA) FROM 1 FOR 2) AS PREFIXO, "
                                         "SUM(%1) AS CENTAVOS, MAX(MAX(DUPLICATA)) OVER (PARTITION BY CAIXA) AS ULTIMA "
                                         "FROM RECARQ WHERE CAIXA BETWEEN ? AND ? GROUP BY 1, 2")
                              .arg(CentsSql(QStringLiteral("VALOR"))),
                          {first, last});
    // A QMap keyed by session number, so iterating it yields ascending session order, which
    // becomes the report's order.
    QMap<int, TurnoverLine> sessions;
    QHash<int, QVariant> lastDuplicata;
    while (rows.next()) {
        const int session = rows.integer("CAIXA");
        // A session comes back once per prefix group; operator[] creates its line on the first of
        // them.
        TurnoverLine &line = sessions[session];
        line.session = session;
        // ULTIMA is the same on every row of a session, so overwriting it again is harmless.
        lastDuplicata.insert(session, rows.value("ULTIMA"));
        // A group with no column still creates the session's line, which may therefore total zero.
        if (const std::optional<int> column = TurnoverColumn(rows.text("PREFIXO")))
            line.amounts[size_t(*column)] += Money::FromCents(rows.value("CENTAVOS").toLongLong());
    }
    // Only the sessions that print a line need their date.
    for (auto it = sessions.cbegin(); it != sessions.cend(); ++it)
        if (it->total().isZero())
            lastDuplicata.remove(it.key());
    // Zero-total sessions were removed from lastDuplicata above, so no statement is spent dating
    // them.
    DateTheSessions(main, sessions, lastDuplicata);
    QList<TurnoverLine> lines;
    // Drops every session whose total is zero, including one whose positive and negative payments
    // cancel out.
    for (const TurnoverLine &l : std::as_const(sessions))
        if (!l.total().isZero())
            lines << l;
    return lines;
}

QStringList TurnoverMethodTitles(const QSqlDatabase &main)
{
    QHash<int, QString> names;
    // Rows arrive by descending ID and each insert overwrites the previous one, so the lowest ID
    // per code is kept.
    SqlRows rows = RunSql(main, QStringLiteral("SELECT CD, NOME FROM FORMAPAGA WHERE CD BETWEEN 1 AND 7 ORDER BY ID DESC"));
    while (rows.next())
        names.insert(rows.integer("CD"), rows.text("NOME")); // the first recorded wins
    QStringList titles;
    // Example: code 3 named "Cartão de Crédito" gives "03Cartão de " (ten characters of the name);
    // a code with no row gives just "03".
    for (int n = 1; n <= 7; ++n)
        titles << QStringLiteral("0%1").arg(n) + names.value(n).left(10);
    return titles;
}

Output TurnoverReport(const QSqlDatabase &main, const CompanyValues &company, int first, int last)
{
    const QList<TurnoverLine> lines = TurnoverLines(main, first, last);
    const QStringList methods = TurnoverMethodTitles(main);
    Output out;
    Report r;
    r.name = QStringLiteral("RELATÓRIO DE VENDAS - POR PERIODO DE CAIXA");
    r.paper = Paper::Letter;
    r.landscape = true;
    r.fontPt = 7.5;
    r.pageHeader = CashReportHeader(r, QStringLiteral("RELATÓRIO DE VENDAS - POR PERIODO DE CAIXA"), company);
    r.pageHeader << Report::text(QStringLiteral("Caixa do periodo de:") + QString::number(first) + QStringLiteral(" a ")
                                     + QString::number(last),
                                 true)
                 << Line::ruled();
    // Session, date, then eight amount slots 24 apart starting at 37 (the last spans 205 to 228),
    // and the total at 229.
    Layout cols{Slot{0, 16, Qt::AlignRight}, Slot{19, 16}};
    for (int i = 0; i < 8; ++i)
        cols << Slot{37 + i * 24.0, 23, Qt::AlignRight};
    cols << Slot{229, 30, Qt::AlignRight};
    const int layout = r.addLayout(cols);
    // Two titles, seven method titles, "Outros" and the total make eleven, matching the 2 + 8 + 1
    // cells of each row.
    const QStringList titles = QStringList{QStringLiteral("CAIXA"), QStringLiteral("DATA")} + methods
        + QStringList{QStringLiteral("Outros"), QStringLiteral("Total da Venda")};
    r.columnTitles = {Line::of(layout, titles, true), Line::ruled()};
    out.table.headers = titles;

    // Column sums across all sessions; their sum `grand` equals the sum of the rows' totals.
    std::array<Money, 8> sums{};
    Group all;
    for (const TurnoverLine &l : lines) {
        QStringList texts{QString::number(l.session), l.date.isValid() ? ShortDateText(l.date) : QString()};
        for (size_t i = 0; i < 8; ++i) {
            texts << Plain(l.amounts[i]);
            sums[i] += l.amounts[i];
        }
        texts << Plain(l.total());
        all.details << Block{{Line::of(layout, texts)}};
        out.table.rows << texts;
    }
    r.groups << all;
    // The date cell of the total row is left empty.
    QStringList total{QStringLiteral("Total"), QString()};
    Money grand;
    for (Money m : sums) {
        total << Plain(m);
        grand += m;
    }
    total << Plain(grand);
    r.summary.lines = {Line::ruled(), Line::of(layout, total, true)};
    out.table.rows << total;
    out.report = r;
    return out;
}

// --- Day's sales by receipt ------------------------------------------------------------------

QList<SaleReceipt> SessionReceipts(const QSqlDatabase &main, int session)
{
    QList<SaleReceipt> receipts;
    // Ordered by NOTA and then by ID, so two rows with the same NOTA keep the order they were
    // recorded in.
    SqlRows rows = RunSql(main, QStringLiteral("SELECT NOTA, DATA, CLIENTE, VALOR FROM FATURA WHERE CAIXA = ? "
                                               "ORDER BY NOTA, ID"),
                          {session});
    while (rows.next())
        receipts << SaleReceipt{rows.integer("NOTA"), rows.value("DATA").toDate(), rows.text("CLIENTE"),
                                Money::FromDouble(rows.number("VALOR"))};
    return receipts;
}

Output DaySalesReport(const QSqlDatabase &main, const CompanyValues &company, int session)
{
    const QList<SaleReceipt> receipts = SessionReceipts(main, session);
    Output out;
    Report r;
    r.name = QStringLiteral("RELATÓRIO DE VENDA");
    r.paper = Paper::Letter;
    r.pageHeader = CashReportHeader(r, QStringLiteral("RELATÓRIO DE VENDA"), company);
    r.pageHeader << Report::text(QStringLiteral("Caixa de Numero.:") + QString::number(session), true) << Line::ruled();
    const int cols = r.addLayout({Slot{0, 20, Qt::AlignRight}, Slot{24, 20}, Slot{46, 110}, Slot{160, 34, Qt::AlignRight}});
    const QStringList titles{QStringLiteral("NOTA"), QStringLiteral("DATA"), QStringLiteral("CLIENTE"), QStringLiteral("VALOR")};
    r.columnTitles = {Line::of(cols, titles, true), Line::ruled()};
    out.table.headers = titles;
    Group all;
    Money total;
    for (const SaleReceipt &s : receipts) {
        const QStringList texts{QString::number(s.number), s.date.isValid() ? ShortDateText(s.date) : QString(), s.client,
                                Plain(s.amount)};
        all.details << Block{{Line::of(cols, texts)}};
        out.table.rows << texts;
        total += s.amount;
    }
    r.groups << all;
    // "Total" sits in the client column so the sum lines up under VALOR.
    const QStringList sum{QString(), QString(), QStringLiteral("Total"), Plain(total)};
    r.summary.lines = {Line::ruled(), Line::of(cols, sum, true)};
    out.table.rows << sum;
    out.report = r;
    return out;
}

// --- Expenses --------------------------------------------------------------------------------

QList<ExpenseRow> ExpensesOfSessions(const QSqlDatabase &main, int first, int last)
{
    QList<ExpenseRow> expenses;
    SqlRows rows = RunSql(main, QStringLiteral("SELECT CAIXA, DATA, HISTORICO, VALOR FROM DESPLOJA "
                                               "WHERE CAIXA BETWEEN ? AND ? ORDER BY CAIXA, ID"),
                          {first, last});
    while (rows.next())
        expenses << ExpenseRow{rows.integer("CAIXA"), rows.value("DATA").toDate(), rows.text("HISTORICO"),
                               Money::FromDouble(rows.number("VALOR"))};
    return expenses;
}

Output ExpenseReport(const QSqlDatabase &main, const CompanyValues &company, int first, int last)
{
    const QList<ExpenseRow> expenses = ExpensesOfSessions(main, first, last);
    // Expense amounts use the grouped pattern with thousands separators, unlike Plain.
    const auto grouped = [](Money m) { return FormatNumber(QStringLiteral("#,##0.00"), m.toDouble()); };
    Output out;
    Report r;
    r.name = QStringLiteral("Controle de Despesas");
    r.paper = Paper::Letter;
    // The `head` layout also serves each group's "CAIXA n" header below.
    const int head = r.addLayout({Slot{0, 22}, Slot{22, 150}});
    r.pageHeader = {Report::text(QStringLiteral("Controle de Despesas"), true, 1.4),
                    Line::of(head, {QStringLiteral("EMPRESA"), company.CompanyName}),
                    Line::of(head, {QStringLiteral("PERIODO"), QStringLiteral("Caixas de N. ") + QString::number(first)
                                                                   + QStringLiteral(" a ") + QString::number(last)}),
                    Line::ruled()};
    const int cols = r.addLayout({Slot{0, 20}, Slot{24, 120}, Slot{150, 40, Qt::AlignRight}});
    const QStringList titles{QStringLiteral("Data"), QStringLiteral("Histórico"), QStringLiteral("VALOR")};
    r.columnTitles = {Line::of(cols, titles, true), Line::ruled()};
    // The printed lines show the session only in the group header, so the table adds a CAIXA
    // column to each row.
    out.table.headers = QStringList{QStringLiteral("CAIXA")} + titles;
    Money all;
    // `i` is advanced only by the inner loop. Because the query orders by CAIXA, each session's
    // rows are contiguous and become exactly one group.
    for (qsizetype i = 0; i < expenses.size();) {
        const int session = expenses.at(i).session;
        Group g;
        g.header.lines = {Line::of(head, {QStringLiteral("CAIXA"), QString::number(session)}, true)};
        Money day;
        for (; i < expenses.size() && expenses.at(i).session == session; ++i) {
            const ExpenseRow &e = expenses.at(i);
            const QStringList texts{e.date.isValid() ? ShortDateText(e.date) : QString(), e.history, grouped(e.amount)};
            g.details << Block{{Line::of(cols, texts)}};
            out.table.rows << QStringList{QString::number(session)} + texts;
            day += e.amount;
        }
        g.footer.lines = {Line::of(cols, {QString(), QStringLiteral("TOTAL DO DIA"), grouped(day)}, true)};
        all += day;
        r.groups << g;
    }
    r.summary.lines = {Line::ruled(), Line::of(cols, {QString(), QStringLiteral("TOTAL GERAL"), grouped(all)}, true)};
    // Four cells, matching the CAIXA column plus the three titles.
    out.table.rows << QStringList{QString(), QString(), QStringLiteral("TOTAL GERAL"), grouped(all)};
    out.report = r;
    return out;
}

} // namespace orlena
