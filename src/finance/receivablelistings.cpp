/*
 * Builds the receivables listings. Client debts are summed per client in cents on the server,
 * written back into CLIENTES.LIMITE in batched EXECUTE BLOCK statements inside one transaction,
 * and the nonzero ones are listed. Each client's RECARQ rows become debit and credit statement
 * lines that OrderAndBalance orders and balances, printed on A4 or in 40 columns. The
 * payment-method listing selects titles by period, staff, settlement and number prefix and passes
 * them to TitleListing.
 */
#include "finance/receivablelistings.h"

#include "cash/dailyclosing.h"
#include "common/dates.h"
#include "common/numberformat.h"
#include "data/transaction.h"
#include "platform/sql.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <optional>
#include <vector>

namespace orlena {

using namespace report;

// --- Client debts ---------------------------------------------------------------------------

namespace {

// Clients whose LIMITE changes, written this many to a statement: one round trip and one
// statement for many rows instead of one each (a statement may name its tables only so many
// times: 256 contexts).
constexpr int DebtsPerStatement = 100;

// The statement that writes `n` clients' LIMITE, prepared once for every batch of that size.
QString DebtsStatement(qsizetype n)
{
    // Parameters come in pairs (ID, then LIMITE) in the order WriteDebts binds them. For n = 2:
    // "EXECUTE BLOCK (I0 INTEGER = ?, L0 DOUBLE PRECISION = ?, I1 INTEGER = ?, L1 DOUBLE PRECISION
    // = ?) AS BEGIN UPDATE … :L0 WHERE ID = :I0; UPDATE … :L1 WHERE ID = :I1; END".
    QStringList params, updates;
    for (qsizetype i = 0; i < n; ++i) {
        params << QStringLiteral("I%1 INTEGER = ?, L%1 DOUBLE PRECISION = ?").arg(i);
        updates << QStringLiteral("UPDATE CLIENTES SET LIMITE = :L%1 WHERE ID = :I%1;").arg(i);
    }
    return QStringLiteral("EXECUTE BLOCK (%1) AS BEGIN %2 END").arg(params.join(QStringLiteral(", ")), updates.join(QLatin1Char(' ')));
}

// Full batches of 100 reuse one statement prepared on first use; a shorter remainder is built and
// run once. For 250 changes that is two runs of the prepared statement, then one of 50. An empty
// list runs nothing.
void WriteDebts(const QSqlDatabase &db, const QList<std::pair<int, Money>> &changes)
{
    std::optional<QSqlQuery> full;
    for (qsizetype start = 0; start < changes.size(); start += DebtsPerStatement) {
        const qsizetype n = qMin<qsizetype>(DebtsPerStatement, changes.size() - start);
        QVariantList values;
        for (qsizetype i = 0; i < n; ++i)
            values << changes.at(start + i).first << changes.at(start + i).second.toDouble();
        if (n < DebtsPerStatement) {
            RunSql(db, DebtsStatement(n), values);
            continue;
        }
        if (!full) {
            full.emplace(db);
            if (!full->prepare(DebtsStatement(n)))
                throw DbError(full->lastError());
        }
        // Binds positions 0 to 199: the ID and the LIMITE of each of the 100 clients.
        for (int i = 0; i < values.size(); ++i)
            full->bindValue(i, values.at(i));
        if (!full->exec())
            throw DbError(full->lastError());
    }
}

} // namespace

QList<ClientDebt> StoreClientDebts(const QSqlDatabase &db)
{
    // What each client owes, added up from its titles in cents by the server in one pass.
    QHash<int, Money> debts;
    {
        const QString cents = CentsSql(QStringLiteral("VALOR"));
        // Unsettled rows add their cents and settled rows subtract them. A row is summed only when
        // at least one of its three dates is missing and it has an issue or a settlement date. A
        // row issued and due but unsettled adds; one with only BAIXA subtracts; one with all three
        // dates, or with neither issue nor settlement, is left out.
        SqlRows sums = RunSql(db, QStringLiteral("SELECT CODIGO, SUM(IIF(BAIXA IS NULL, %1, -%1)) AS CENTAVOS FROM RECARQ "
                                                 "WHERE (EMISSAO IS NULL OR VENCIMENTO IS NULL OR BAIXA IS NULL) "
                                                 "AND (EMISSAO IS NOT NULL OR BAIXA IS NOT NULL) "
                                                 "GROUP BY CODIGO")
                                      .arg(cents));
        // Rows with no client code are not counted for anyone.
        while (sums.next())
            if (!sums.value("CODIGO").isNull())
                debts.insert(sums.integer("CODIGO"), Money::FromCents(sums.value("CENTAVOS").toLongLong()));
    }

    struct Client {
        int id = 0;
        ClientDebt debt;
        QVariant stored; // LIMITE as it stands
    };
    // In the order the server keeps them (no sort asked of it), put in code order here.
    std::vector<Client> clients;
    // A capacity guess only; the vector grows past it as needed.
    clients.reserve(size_t(debts.size()) * 2);
    {
        SqlRows rows = RunSql(db, QStringLiteral("SELECT ID, CODIGO, NOME, FAX, LIMITE FROM CLIENTES"));
        while (rows.next())
            clients.push_back({rows.integer("ID"), {rows.integer("CODIGO"), rows.text("NOME"), rows.text("FAX"), {}},
                               rows.value("LIMITE")});
    }
    // Sorted by code, then by ID, so among clients sharing a code the lowest ID comes first.
    std::sort(clients.begin(), clients.end(), [](const Client &a, const Client &b) {
        return std::pair(a.debt.code, a.id) < std::pair(b.debt.code, b.id);
    });

    QList<ClientDebt> listed;
    QList<std::pair<int, Money>> changes;
    for (size_t i = 0; i < clients.size(); ++i) {
        Client &c = clients[i];
        // Where a code repeats (older databases) the client recorded first takes the titles.
        const bool first = i == 0 || clients[i - 1].debt.code != c.debt.code;
        // A code with no summed titles gives a zero Money.
        c.debt.debt = first ? debts.value(c.debt.code) : Money();
        // What this list wrote reads back as the same double: only another value is written over.
        if (c.stored.isNull() || c.stored.toDouble() != c.debt.debt.toDouble())
            changes << std::pair{c.id, c.debt.debt};
        // Any nonzero balance is listed, negative ones included.
        if (!c.debt.debt.isZero())
            listed << c.debt;
    }
    WriteDebts(db, changes);
    return listed;
}

QList<ClientDebt> ClientDebts(const QSqlDatabase &main)
{
    // The sums, the client read and the LIMITE writes run in one transaction through
    // StoreClientDebts.
    return RunInTransaction(main, [](const QSqlDatabase &db) { return StoreClientDebts(db); });
}

QString PlainAmountText(Money amount)
{
    // Worked out from the cents (a list of many thousands of clients makes one text each).
    const qint64 cents = amount.cents();
    const qint64 whole = (cents < 0 ? -cents : cents) / 100;
    const int fraction = int((cents < 0 ? -cents : cents) % 100);
    QString text = cents < 0 ? QStringLiteral("-") : QString();
    text += QString::number(whole);
    if (fraction != 0) {
        text += QLatin1Char(',') + QString::number(fraction / 10);
        if (fraction % 10 != 0)
            text += QString::number(fraction % 10);
    }
    return text;
}

Output ClientDebtReport(const QSqlDatabase &main, const CompanyValues &company)
{
    const QList<ClientDebt> debts = ClientDebts(main);
    Output out;
    Report r;
    r.name = QStringLiteral("Contas a Receber - Relatório de clientes em débito");
    r.paper = Paper::A4;
    r.pageHeader = ShortHeader(r, QStringLiteral("Contas a Receber - Relatório de clientes em débito"), company);
    const int cols = r.addLayout({Slot{0, 18, Qt::AlignRight}, Slot{22, 90}, Slot{116, 40}, Slot{158, 32, Qt::AlignRight}});
    const QStringList titles{QStringLiteral("CODIGO"), QStringLiteral("CLIENTE"), QStringLiteral("Telefone"),
                             QStringLiteral("SALDO DEVEDOR")};
    r.columnTitles = {Line::of(cols, titles, true), Line::ruled()};
    out.table.headers = titles;
    Group all;
    Money total;
    for (const ClientDebt &d : debts) {
        // Debts are shown in the plain form, while the total below uses the grouped "#,##0.00"
        // format.
        const QStringList texts{QString::number(d.code), d.name, d.phone, PlainAmountText(d.debt)};
        all.details << Block{{Line::of(cols, texts)}};
        out.table.rows << texts;
        total += d.debt;
    }
    r.groups << all;
    const QString totalText = FormatNumber(QStringLiteral("#,##0.00"), total.toDouble());
    r.summary.lines = {Line::ruled(), Line::of(cols, {QString(), QStringLiteral("TOTAL GERAL"), QString(), totalText}, true)};
    // The total is also added as the last table row, with the same texts as the printed summary.
    out.table.rows << QStringList{QString(), QStringLiteral("TOTAL GERAL"), QString(), totalText};
    out.report = r;
    return out;
}

// --- The client's account statement ---------------------------------------------------------

QList<StatementLine> PrintedStatement(const QSqlDatabase &main, int client)
{
    QList<StatementLine> lines;
    // No ORDER BY: the client's few rows are put in order below, as the account screen's are.
    SqlRows rows = RunSql(main,
                          QStringLiteral("SELECT ID, DUPLICATA, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR FROM RECARQ "
                                         "WHERE CODIGO = ?"),
                          {client});
    while (rows.next()) {
        const QString duplicata = rows.text("DUPLICATA").trimmed();
        const bool counterTitle = IsCounterTitle(duplicata);
        const QString name = rows.text("NOME");
        const QDate issued = rows.value("EMISSAO").toDate();
        const QDate due = rows.value("VENCIMENTO").toDate();
        const QDate settled = rows.value("BAIXA").toDate();
        const Money value = Money::FromDouble(rows.number("VALOR"));
        StatementLine l;
        l.id = rows.integer("ID");
        l.due = due;
        // A debit line needs an issue date and either no settlement or a counter title with a due
        // date. An ordinary title issued and settled gets only its credit line; a counter title
        // issued, due and settled gets both; an unissued, unsettled row gets none.
        if (issued.isValid() && (!settled.isValid() || (counterTitle && due.isValid()))) {
            StatementLine debit = l;
            debit.date = issued;
            debit.debit = value;
            // Counter titles are described by their number; any other title by its name. The
            // history is cut to PrintedHistoryWidth.
            debit.history = (counterTitle ? QStringLiteral("Fatura do Titulo ") + duplicata : name).left(PrintedHistoryWidth);
            lines << debit;
        }
        if (settled.isValid()) {
            StatementLine credit = l;
            credit.date = settled;
            credit.credit = value;
            credit.isCredit = true;
            credit.history = (counterTitle ? QStringLiteral("Pag do Titulo ") + duplicata : name).left(PrintedHistoryWidth);
            lines << credit;
        }
    }
    // Rows are read in no particular order; OrderAndBalance orders them and fills in the running
    // balances.
    OrderAndBalance(lines);
    return lines;
}

namespace {

QStringList PrintedLineTexts(const StatementLine &l)
{
    // Gives six texts: the debit column is blank on credit lines and the credit column on debit
    // lines; the due date is blank when there is none.
    return {ShortDateText(l.date), l.history, l.due.isValid() ? ShortDateText(l.due) : QString(),
            l.isCredit ? QString() : l.debit.text(), l.isCredit ? l.credit.text() : QString(), l.balance.text()};
}

// The lines of the 40-column statement: its header, then two lines for each statement line.
QStringList NarrowStatement(const QList<StatementLine> &lines, const CompanyValues &company, const QString &clientText)
{
    const QString rule(40, QLatin1Char('-'));
    const auto fit = [](const QString &text) -> QString { return text.left(40); };
    // 10 + 9 + 10 + 11 characters make the second line of each entry exactly 40 characters wide.
    const auto second = [](const QString &due, const QString &debit, const QString &credit, const QString &balance) -> QString {
        return due.leftJustified(10) + debit.rightJustified(9) + credit.rightJustified(10) + balance.rightJustified(11);
    };
    QStringList text{QStringLiteral("Relatório de C/C - Cliente"),
                     fit(QStringLiteral("EMPRESA ") + company.CompanyName),
                     fit(QStringLiteral("CLIENTE ") + clientText),
                     QStringLiteral("DATA ") + ReportDate(),
                     rule,
                     QStringLiteral("Data     Historico"),
                     second(QStringLiteral("Vencimento"), QStringLiteral("Débito"), QStringLiteral("Crédito"),
                            QStringLiteral("S Devedor")),
                     rule};
    for (const StatementLine &l : lines) {
        const QStringList t = PrintedLineTexts(l);
        // Each statement line takes two text lines: date and history, then due, debit, credit and
        // balance.
        text << ShortDateText(l.date) + QLatin1Char(' ') + l.history;
        text << second(t.at(2), t.at(3), t.at(4), t.at(5));
    }
    text << rule;
    return text;
}

} // namespace

Output ClientAccountReport(const QSqlDatabase &main, const CompanyValues &company, int client, StatementWidth width,
                           const QString &codeText)
{
    const std::optional<QString> name = AccountClientName(main, client);
    // An unknown client is refused before any title is read.
    if (!name)
        throw AccountRefused(ClientNotFoundText());
    // A non-empty codeText is shown in place of the numeric code.
    const QString clientText = (codeText.isEmpty() ? QString::number(client) : codeText) + QStringLiteral(" - ") + *name;
    const QList<StatementLine> lines = PrintedStatement(main, client);
    Output out;
    const QStringList titles{QStringLiteral("Data"),    QStringLiteral("Historico"), QStringLiteral("Vencimento"),
                             QStringLiteral("Débito"), QStringLiteral("Crédito"),   QStringLiteral("Saldo Devedor")};
    out.table.headers = titles;
    // The table rows are the same for both widths; only the printed form differs.
    for (const StatementLine &l : lines)
        out.table.rows << PrintedLineTexts(l);
    // The 40-column form returns a text document and its joined text, with no A4 report.
    if (width == StatementWidth::Columns40) {
        TextDocument doc;
        doc.name = QStringLiteral("Relatório de C/C - Cliente");
        doc.lines = NarrowStatement(lines, company, clientText);
        doc.fontPt = 8;
        out.text = doc.lines.join(QLatin1Char('\n'));
        out.narrow = doc;
        return out;
    }
    Report r;
    r.name = QStringLiteral("Contas a Receber - Relatório de Conta Corrente - Cliente");
    r.paper = Paper::A4;
    r.pageHeader = ShortHeader(r, QStringLiteral("Contas a Receber - Relatório de Conta Corrente - Cliente"), company);
    const int clientLine = r.addLayout({Slot{0, 20}, Slot{20, 170}});
    // The client line goes just before the last line of the page header.
    r.pageHeader.insert(r.pageHeader.size() - 1, Line::of(clientLine, {QStringLiteral("CLIENTE"), clientText}));
    const int cols = r.addLayout({Slot{0, 18}, Slot{20, 62}, Slot{84, 20}, Slot{106, 26, Qt::AlignRight},
                                  Slot{134, 26, Qt::AlignRight}, Slot{162, 28, Qt::AlignRight}});
    r.columnTitles = {Line::of(cols, titles, true), Line::ruled()};
    Group all;
    for (const QStringList &texts : out.table.rows)
        all.details << Block{{Line::of(cols, texts)}};
    r.groups << all;
    r.summary.lines = {Line::ruled()};
    out.report = r;
    return out;
}

// --- Receivables by payment method ----------------------------------------------------------

QList<MethodEntry> MethodEntries(const QSqlDatabase &main)
{
    // The first entry, with an empty code, means all methods: an empty method adds no number
    // filter in ReceivablesByMethod.
    QList<MethodEntry> entries{{QStringLiteral("TT - Todos as formas"), QString()}};
    SqlRows rows = RunSql(main, QStringLiteral("SELECT CD, NOME FROM FORMAPAGA ORDER BY ID"));
    while (rows.next()) {
        // The code is padded to two digits, so CD 3 gives the entry "03-" plus the name and the
        // code "03".
        const QString code = FormatNumber(QStringLiteral("00"), rows.integer("CD"));
        entries << MethodEntry{code + QLatin1Char('-') + rows.text("NOME"), code};
    }
    return entries;
}

QList<ListedTitle> ReceivablesByMethod(const QSqlDatabase &main, const MethodListingChoice &choice)
{
    // The date column chosen filters the period and sets the order; ID breaks ties between rows
    // with the same date.
    const QString date = choice.order == ListingOrder::Due ? QStringLiteral("VENCIMENTO") : QStringLiteral("EMISSAO");
    // The amounts come as cents, rounded by the server as they read.
    QString sql = QStringLiteral("SELECT DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, %1 AS VALOR, %2 AS JUROS, TIPO "
                                 "FROM RECARQ WHERE %3 BETWEEN ? AND ?")
                      .arg(CentsSql(QStringLiteral("VALOR")), CentsSql(QStringLiteral("JUROS")), date);
    QVariantList values{choice.from, choice.to};
    // Staff 0 means no staff filter.
    if (choice.staff != 0) {
        sql += QStringLiteral(" AND VENDEDOR = ?");
        values << choice.staff;
    }
    // Any other status adds no filter, so both open and settled titles are listed.
    if (choice.titles == SettlementStatus::Open)
        sql += QStringLiteral(" AND BAIXA IS NULL");
    else if (choice.titles == SettlementStatus::Settled)
        sql += QStringLiteral(" AND BAIXA IS NOT NULL");
    if (!choice.method.isEmpty()) {
        // The number begins with the method's code; STARTING WITH takes the code as it is, with
        // no character of it read as a pattern.
        sql += QStringLiteral(" AND DUPLICATA STARTING WITH ?");
        values << choice.method;
    }
    sql += QStringLiteral(" ORDER BY %1, ID").arg(date);
    QList<ListedTitle> titles;
    SqlRows rows = RunSql(main, sql, values);
    while (rows.next()) {
        ListedTitle t;
        t.number = rows.text("DUPLICATA");
        t.code = rows.integer("CODIGO");
        t.name = rows.text("NOME");
        t.issued = rows.value("EMISSAO").toDate();
        t.due = rows.value("VENCIMENTO").toDate();
        t.settled = rows.value("BAIXA").toDate();
        t.value = Money::FromCents(rows.value("VALOR").toLongLong());
        t.interest = Money::FromCents(rows.value("JUROS").toLongLong());
        // A null TIPO keeps the ListedTitle default.
        if (!rows.value("TIPO").isNull())
            t.type = rows.integer("TIPO");
        titles << t;
    }
    return titles;
}

Output ReceivablesByMethodReport(const QSqlDatabase &main, const CompanyValues &company, const MethodListingChoice &choice)
{
    TitleListingForm form;
    form.title = QStringLiteral("Contas a Receber - Relatório de Titulos Emitidos");
    form.nameColumn = QStringLiteral("CLIENTE");
    // Grouped by the issue date even in due-date order: a date that comes back after another
    // starts a group of its own.
    form.groupedBy = TitleDate::Issued;
    form.groupCaption = QStringLiteral("DATA DA EMISSÃO");
    form.periodCaption = QStringLiteral("EMITIDA NO PERIODO DE ");
    form.periodCaptionMm = 44;
    form.periodText = choice.fromText + QStringLiteral(" A ") + choice.toText;
    form.noIssueDate = QStringLiteral("  /  ");
    return TitleListing(form, company, ReceivablesByMethod(main, choice));
}

} // namespace orlena
