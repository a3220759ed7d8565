/*
 * Builds a cash session's closing and renders it three ways: a 40-column text slip, paged report
 * pages and a flat table. ReadDailyClosing runs every query inside one RunInTransaction call and
 * fills a DailyClosing. That value holds the opening amount, payment totals per method in cents,
 * discounts, expenses, receivables settled in the session and, on request, the items sold.
 * DailyClosingText, DailyClosingPages and DailyClosingReport read only that value, so all three
 * outputs come from the same figures. Money sums over RECARQ and SERVICO are computed as integer
 * cents in SQL through CentsSql.
 */
#include "cash/dailyclosing.h"

#include "common/dates.h"
#include "common/numberformat.h"
#include "data/transaction.h"
#include "platform/sql.h"

#include <QRegularExpression>

namespace orlena {

using namespace report;

std::optional<int> SessionNumberOf(const QString &text)
{
    // The regex allows only an optional sign followed by digits, so text such as "12a" or "1.5" is
    // rejected.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    const QString t = text.trimmed();
    if (!whole.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int n = t.toInt(&ok);
    // Digits that overflow an int make toInt fail. For example, "99999999999" gives nothing rather
    // than a wrapped number.
    return ok ? std::optional<int>(n) : std::nullopt;
}

int SessionNumberOrZero(const QString &text)
{
    // Text that is not a number, blank text included, becomes session 0.
    return SessionNumberOf(text).value_or(0);
}

QString CentsSql(const QString &column)
{
    // Eight decimals first: the binary noise of the stored DOUBLE goes (2.675 is read 2.675, not
    // 2.67499...), then the cents are rounded half away from zero as the amount is read.
    return QStringLiteral("CAST(CAST(COALESCE(%1, 0) AS NUMERIC(18,8)) * 100 AS BIGINT)").arg(column);
}

namespace {

Money CentsOf(const QVariant &v)
{
    // A NULL sum, which SUM returns when no rows match, counts as zero cents.
    return Money::FromCents(v.isNull() ? 0 : v.toLongLong());
}

QString Amount(const QString &pattern, int width, Money m)
{
    // The figure is right-aligned within width columns.
    return FormatNumberRight(pattern, width, m.toDouble());
}

// "#,##0.00" in 11 columns: every figure of the 40-column form but the expenses.
QString Figure(Money m)
{
    return Amount(QStringLiteral("#,##0.00"), 11, m);
}

QString Label(const QString &text)
{
    // Labels are padded to 18 columns, so with an 11-column figure each line is 29 characters
    // wide.
    return PadRight(text, 18);
}

// The method of a payment: the number its DUPLICATA starts with (the comanda closing writes the
// method's code there as two digits); nothing when those two characters are no number.
std::optional<int> MethodOfPrefix(const QString &prefix)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+$"));
    // "03" gives 3 and "AB" gives nothing. A shorter prefix such as "7" also parses.
    if (!number.match(prefix).hasMatch())
        return std::nullopt;
    return prefix.toInt();
}

} // namespace

DailyClosing ReadDailyClosing(const QSqlDatabase &main, int session, bool withItems)
{
    return RunInTransaction(main, [session, withItems](QSqlDatabase db) {
        DailyClosing c;
        c.session = session;
        QDate date;
        {
            // The session's first CONTDATA row gives both its date and its opening amount.
            SqlRows day = RunSql(db, QStringLiteral("SELECT FIRST 1 DATA, ABERTURA FROM CONTDATA WHERE CAIXA = ? ORDER BY ID + 0"),
                                 {session});
            if (day.next()) {
                date = day.value("DATA").toDate();
                c.opening = Money::FromDouble(day.number("ABERTURA"));
            } else {
                // A session reopened under a number never opened has no CONTDATA row: its first
                // posting dates it.
                SqlRows first = RunSql(db, QStringLiteral("SELECT FIRST 1 DATA FROM ESTFIC WHERE CAIXA = ? ORDER BY ID + 0"),
                                       {session});
                if (first.next())
                    date = first.value("DATA").toDate();
            }
        }
        // When neither table has a row for the session, the date text is empty.
        c.dateText = date.isValid() ? ShortDateText(date) : QString();

        {
            // Methods are listed in FORMAPAGA ID order, each starting at zero, so the slip and the
            // pages list them in that order.
            SqlRows methods = RunSql(db, QStringLiteral("SELECT CD, NOME FROM FORMAPAGA ORDER BY ID"));
            while (methods.next())
                c.methods << ClosingMethod{methods.integer("CD"), methods.text("NOME"), Money()};
        }
        {
            SqlRows paid = RunSql(db,
                                  QStringLiteral("SELECT SUBSTRING(TRIM(DUPLICATA) FROM 1 FOR 2) AS PREFIXO, "
                                                 "SUM(%1 + %2) AS CENTAVOS FROM RECARQ WHERE CAIXA = ? "
                                                 "GROUP BY 1")
                                      .arg(CentsSql(QStringLiteral("VALOR")), CentsSql(QStringLiteral("JUROS"))),
                                  {session});
            // Prefixes that are no number are skipped, and so are codes that match no method. Both
            // are therefore left out of the sales total.
            while (paid.next()) {
                const std::optional<int> code = MethodOfPrefix(paid.text("PREFIXO"));
                if (!code)
                    continue;
                // The first method with that code takes it, as a search by code finds it.
                for (ClosingMethod &m : c.methods)
                    if (m.code == *code) {
                        // Each group's sum already holds VALOR plus JUROS, with each amount
                        // rounded to cents before adding.
                        m.total += CentsOf(paid.value("CENTAVOS"));
                        break;
                    }
            }
        }
        // Sales are the sum of the method totals, so they cover only payments whose prefix matched
        // a method.
        for (const ClosingMethod &m : std::as_const(c.methods))
            c.sales += m.total;

        // Only SERVICO rows of TIPO 6 are counted; with none, the result is zero.
        c.discounts = CentsOf(
            SqlValue(db, QStringLiteral("SELECT SUM(%1) FROM SERVICO WHERE CAIXA = ? AND TIPO = 6").arg(CentsSql(QStringLiteral("VALOR"))),
                     {session})
                .value_or(QVariant()));

        {
            SqlRows spent = RunSql(db, QStringLiteral("SELECT HISTORICO, VALOR FROM DESPLOJA WHERE CAIXA = ? ORDER BY ID + 0"),
                                   {session});
            while (spent.next()) {
                const ClosingExpense e{spent.text("HISTORICO"), Money::FromDouble(spent.number("VALOR"))};
                c.expenseTotal += e.amount;
                c.expenses << e;
            }
        }
        {
            // These are receivables settled in this session (CAIXABAIXA), whichever session they
            // were posted in.
            SqlRows settled = RunSql(db,
                                     QStringLiteral("SELECT DUPLICATA, VENCIMENTO, VALOR, VALOR3, JUROS FROM RECARQ "
                                                    "WHERE CAIXABAIXA = ? ORDER BY ID + 0"),
                                     {session});
            while (settled.next()) {
                const double valor3 = settled.number("VALOR3");
                SettledReceivable r;
                r.duplicata = settled.text("DUPLICATA");
                r.dueDate = settled.value("VENCIMENTO").toDate();
                // VALOR3 replaces VALOR whenever it is nonzero, and JUROS is added in both cases.
                // With VALOR 100, VALOR3 90 and JUROS 5 the amount is 95; with VALOR3 at 0 it
                // would be 105.
                r.amount = Money::FromDouble(valor3 != 0 ? valor3 : settled.number("VALOR"))
                    + Money::FromDouble(settled.number("JUROS"));
                c.settledTotal += r.amount;
                c.settled << r;
            }
        }
        if (withItems) {
            // The product's name by its code; where a code repeats (older databases) the product
            // recorded first names it.
            SqlRows items = RunSql(db,
                                   QStringLiteral("SELECT e.NFISCAL, e.COMANDA, e.CODIGO, e.HISTORICO, e.VENDEDOR, e.SAIDA, "
                                                  "e.VALOR, (SELECT FIRST 1 p.NOME FROM PRODUTOS p WHERE p.CODIGO = e.CODIGO "
                                                  "ORDER BY p.ID + 0) AS PRODUTO "
                                                  "FROM ESTFIC e WHERE e.CAIXA = ? AND e.NFISCAL + 0 > 0 ORDER BY e.ID + 0"),
                                   {session});
            while (items.next()) {
                ClosingItem i;
                i.receipt = items.text("NFISCAL");
                i.comanda = items.text("COMANDA");
                i.code = items.text("CODIGO");
                // A blank code takes its text from the posting's own history. Either name is cut
                // to 30 characters.
                i.product = (i.code.trimmed().isEmpty() ? items.text("HISTORICO") : items.text("PRODUTO")).left(30);
                i.staff = items.text("VENDEDOR");
                i.quantity = items.number("SAIDA");
                i.price = items.number("VALOR");
                // The line total is quantity times price; for example, 3 × 2.50 gives 7.50.
                i.total = Money::FromDouble(i.quantity * i.price);
                c.itemTotal += i.total;
                c.items << i;
            }
        }
        return c;
    });
}

QStringList DailyClosingText(const DailyClosing &c, const CompanyValues &company, const QString &pitchCode)
{
    const QString dashes = RepeatText(QStringLiteral("-"), 32);
    const QString equals = RepeatText(QStringLiteral("="), 32);
    QStringList l;
    // pitchCode goes in front of the title on the same line.
    l << pitchCode + QStringLiteral("MOVIMENTO DO CAIXA") << RepeatText(QStringLiteral("="), 30);
    l << company.CompanyName << company.CompanyAddress
      << company.CompanyCity + QStringLiteral(" Estado.:") + company.CompanyState;
    l << QStringLiteral("Cx.:") + FormatNumber(QStringLiteral("0000000"), c.session) + QStringLiteral(" Data..:") + c.dateText;
    l << dashes;
    // Only methods with a positive total are printed here, while the pages list every method.
    for (const ClosingMethod &m : c.methods)
        if (m.total > Money())
            l << Label(m.name) + Figure(m.total);
    l << QString(18, QLatin1Char(' ')) + RepeatText(QStringLiteral("-"), 12);
    l << Label(QStringLiteral("Total da Venda")) + Figure(c.sales);
    l << QString() << Label(QStringLiteral("Total Desconto")) + Figure(c.discounts) << QString();
    l << Label(QStringLiteral("Fundo de Caixa ")) + Figure(c.opening);
    l << Label(QStringLiteral("Total c/Reserva")) + Figure(c.withOpening());
    l << Label(QStringLiteral("T Desconto (-)")) + Figure(c.discounts);
    l << QString() << QString() << Label(QStringLiteral("Desp Gerais")) << dashes
      << Label(QStringLiteral("Historico")) + QStringLiteral("Valor") << dashes;
    for (const ClosingExpense &e : c.expenses)
        l << e.history.left(18) + Amount(QStringLiteral("##,##0.00"), 9, e.amount);
    l << dashes << Label(QStringLiteral("Ttl das Despesas")) + Amount(QStringLiteral("##,##0.00"), 9, c.expenseTotal)
      << QString();
    l << QStringLiteral("Duplicata      Vencim       Valor") << equals;
    for (const SettledReceivable &r : c.settled)
        l << r.duplicata + QStringLiteral(" - ") + (r.dueDate.isValid() ? ShortDateText(r.dueDate) : QString())
                + Figure(r.amount);
    l << equals << QString(18, QLatin1Char(' ')) + Figure(c.settledTotal);
    return l;
}

namespace {
QString Plain(Money m)
{
    return FormatNumber(QStringLiteral("0.00"), m.toDouble());
}
QString Grouped(Money m)
{
    return FormatNumber(QStringLiteral("#,##0.00"), m.toDouble());
}

// These eight titles are shared by the page columns and the table. The table adds a PARTE column
// in front.
const QStringList ItemTitles{QStringLiteral("NOTA"),    QStringLiteral("OrdServ"), QStringLiteral("COD PROD"),
                             QStringLiteral("PRODUTO"), QStringLiteral("Vend"),    QStringLiteral("QUANT"),
                             QStringLiteral("VLR UNIT."), QStringLiteral("VLR TOTAL")};

QList<QPair<QString, Money>> TotalLines(const DailyClosing &c)
{
    // This list sets the order of the total lines on the pages and in the table alike.
    return {{QStringLiteral("Total da Venda"), c.sales},
            {QStringLiteral("Fundo de Reserva"), c.opening},
            {QStringLiteral("Total C/Reserva"), c.withOpening()},
            {QStringLiteral("Total Desconto (-)"), c.discounts},
            {QStringLiteral("Total Rec C/Receber"), c.settledTotal},
            {QStringLiteral("Total Despesas Gerais"), c.expenseTotal},
            {QStringLiteral("Total Geral"), c.grandTotal()}};
}

QStringList ItemTexts(const ClosingItem &i)
{
    return {i.receipt, i.comanda, i.code, i.product, i.staff, FormatNumber(QStringLiteral("#,##0.0"), i.quantity),
            FormatNumber(QStringLiteral("#,##0.00"), i.price), Grouped(i.total)};
}
} // namespace

Report DailyClosingPages(const DailyClosing &c, const CompanyValues &company)
{
    Report r;
    r.name = QStringLiteral("Movimento do Caixa - Não Fiscal");
    r.paper = Paper::Letter;
    // Each Slot gives a start column and a width on the letter page; the four slots hold label,
    // value, label, value pairs.
    const int labelled = r.addLayout({Slot{0, 22}, Slot{22, 110}, Slot{134, 16}, Slot{150, 40}});
    r.pageHeader << Report::text(QStringLiteral("Movimento do Caixa - Não Fiscal"), true, 1.4)
                 << Line::of(labelled, {QStringLiteral("EMPRESA"), company.CompanyName})
                 << Line::of(labelled, {QStringLiteral("ENDEREÇO"), company.CompanyAddress})
                 << Line::of(labelled, {QStringLiteral("CIDADE"), company.CompanyCity, QStringLiteral("ESTADO"),
                                        company.CompanyState})
                 << Line::of(labelled, {QStringLiteral("CNPJ"), company.CompanyCnpj})
                 << Report::text(QStringLiteral("Caixa...:") + FormatNumber(QStringLiteral("0000000"), c.session)
                                     + QStringLiteral(" Data..:") + c.dateText,
                                 true)
                 << Line::ruled();
    const int cols = r.addLayout({Slot{0, 16, Qt::AlignRight}, Slot{18, 18, Qt::AlignRight}, Slot{38, 24},
                                  Slot{64, 60}, Slot{126, 10, Qt::AlignRight}, Slot{138, 16, Qt::AlignRight},
                                  Slot{156, 18, Qt::AlignRight}, Slot{176, 20, Qt::AlignRight}});
    r.columnTitles = {Line::of(cols, ItemTitles, true), Line::ruled()};

    Group items;
    for (const ClosingItem &i : c.items)
        items.details << Block{{Line::of(cols, ItemTexts(i))}};
    // The items footer repeats the total under the PRODUTO column of the item layout.
    items.footer.lines = {Line::ruled(),
                          Line::of(cols, {QString(), QString(), QString(), QStringLiteral("Total"), QString(), QString(),
                                          QString(), Grouped(c.itemTotal)},
                                   true)};
    r.groups << items;

    const int pay = r.addLayout({Slot{64, 60}, Slot{126, 30, Qt::AlignRight}});
    Group methods;
    methods.header.lines = {Line::of(pay, {QStringLiteral("Tipo de Pagamento"), QStringLiteral("Valor")}, true)};
    // Every method is listed, including those with zero, unlike the text slip.
    for (const ClosingMethod &m : c.methods)
        methods.details << Block{{Line::of(pay, {m.name, Plain(m.total)})}};
    for (const auto &[label, value] : TotalLines(c))
        methods.footer.lines << Line::of(pay, {label, Plain(value)}, label == QLatin1String("Total Geral"));
    // The rule is prepended after the total lines are added, so it sits above all of them.
    methods.footer.lines.prepend(Line::ruled());
    r.groups << methods;
    r.summary.lines = {Line::ruled()};
    return r;
}

Output DailyClosingReport(const QSqlDatabase &main, const CompanyValues &company, int session)
{
    // Items are always read here, because both the pages and the table list them.
    const DailyClosing c = ReadDailyClosing(main, session, true);
    Output out;
    out.report = DailyClosingPages(c, company);
    out.text = DailyClosingText(c, company).join(QLatin1Char('\n'));
    out.table.headers = QStringList{QStringLiteral("PARTE")} + ItemTitles;
    for (const ClosingItem &i : c.items)
        out.table.rows << QStringList{QStringLiteral("Item")} + ItemTexts(i);
    const auto row = [&out](const QString &part, const QString &label, Money value) {
        // Total rows are built with nine cells: part in cell 0, label in cell 4 under PRODUTO, and
        // value in cell 8 under VLR TOTAL.
        QStringList texts(ItemTitles.size() + 1);
        texts[0] = part;
        texts[4] = label;
        texts[8] = Plain(value);
        out.table.rows << texts;
    };
    row(QStringLiteral("Itens"), QStringLiteral("Total"), c.itemTotal);
    for (const ClosingMethod &m : c.methods)
        row(QStringLiteral("Pagamento"), m.name, m.total);
    for (const auto &[label, value] : TotalLines(c))
        row(QStringLiteral("Total"), label, value);
    return out;
}

} // namespace orlena
