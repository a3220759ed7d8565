/*
 * Builds a client's receivables statement from RECARQ rows, and stores or deletes manual entries
 * in that table. ClientStatement turns each row into a debit line, a credit line or both, then
 * OrderAndBalance sorts them and writes the running balance. StatementLineTexts and
 * ClientStatementReport turn those lines into grid and report texts. ConfirmEntry checks every
 * typed value and the client before it opens a transaction; inside it, it rereads the cash
 * session, may release held commissions with an audit record, and inserts the row. DeleteEntry
 * locks and audits the row, then deletes it in the same transaction.
 */
#include "finance/receivables.h"

#include "common/dates.h"
#include "data/audit.h"
#include "data/identity.h"
#include "data/tablewrite.h"
#include "data/transaction.h"
#include "platform/sql.h"

#include <algorithm>
#include <tuple>

namespace orlena {

// The QString is kept next to what() so the screen can show the operator text without converting
// it back from std::string.
AccountRefused::AccountRefused(const QString &t) : std::runtime_error(t.toStdString()), text(t) {}

QString EntryErrorText() { return QStringLiteral("|     erro no preenchimento...     |"); }
QString CashMustBeOpenText() { return QStringLiteral("|    O caixa precisa ser aberto...      |"); }
QString ClientNotFoundText() { return QStringLiteral("         Cliente não Cadastrado            "); }

bool ShowsOpenItemsOnly(StatementOccasion occasion)
{
    // ClientChosen and AfterDeletion return false here, so those occasions list every row.
    return occasion == StatementOccasion::OpenItemsButton || occasion == StatementOccasion::AfterEntry;
}

bool IsCounterTitle(const QString &duplicata)
{
    // A DUPLICATA made only of blanks counts as no number, so a padded but empty column still
    // marks a typed entry.
    return !duplicata.trimmed().isEmpty();
}

void OrderAndBalance(QList<StatementLine> &lines)
{
    // Same date: in the order the rows were stored, a row's debit before its credit (whatever
    // order the rows were fetched in).
    std::sort(lines.begin(), lines.end(), [](const StatementLine &a, const StatementLine &b) {
        // Example: (5 Mar, id 12, credit), (5 Mar, id 12, debit) and (5 Mar, id 9, debit) end up
        // as id 9, then id 12 debit, then id 12 credit, because false sorts before true.
        return std::tie(a.date, a.id, a.isCredit) < std::tie(b.date, b.id, b.isCredit);
    });
    // Starts at zero; each line adds debit minus credit. A debit of 100.00 followed by a credit of
    // 40.00 gives balances 100.00 and 60.00.
    Money balance;
    for (StatementLine &l : lines) {
        balance += l.debit - l.credit;
        l.balance = balance;
    }
}

std::optional<QString> AccountClientName(const QSqlDatabase &main, int client)
{
    const std::optional<QVariant> name =
        SqlValue(main, QStringLiteral("SELECT FIRST 1 NOME FROM CLIENTES WHERE CODIGO = ?"), {client});
    // No matching row leaves the value absent, which callers read as an unregistered code.
    if (!name)
        return std::nullopt;
    return name->toString().trimmed();
}

namespace {

// The texts a counter title's lines carry, as each occasion words them.
QString DebitText(const QString &duplicata, StatementOccasion occasion)
{
    // Skips the first two characters of the title number and keeps up to twelve after them,
    // trimmed, as the comanda shown in the history.
    const QString comanda = duplicata.mid(2, 12).trimmed();
    // Only the open-items button words the debit differently; every other occasion uses the second
    // text.
    return comanda + (occasion == StatementOccasion::OpenItemsButton ? QStringLiteral(" Deito na CC / Titulo ")
                                                                     : QStringLiteral(" Debito na CC / Titulo "));
}

QString CreditText(const QString &duplicata, StatementOccasion occasion)
{
    const QString title = duplicata.trimmed();
    // Open items put the title right before the text, a deletion puts it after, and the other
    // occasions separate them with a space.
    switch (occasion) {
    case StatementOccasion::OpenItemsButton:
        return title + QStringLiteral("Pagamento do Titulo ");
    case StatementOccasion::AfterDeletion:
        return QStringLiteral("Pagamento do Titulo ") + title;
    default:
        return title + QStringLiteral(" Pagamento do Titulo ");
    }
}

} // namespace

QList<StatementLine> ClientStatement(const QSqlDatabase &main, int client, StatementOccasion occasion)
{
    const bool openOnly = ShowsOpenItemsOnly(occasion);
    QString sql = QStringLiteral("SELECT ID, DUPLICATA, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR FROM RECARQ WHERE CODIGO = ?");
    // Settled counter titles (issue, due and settlement dates all present) are not open items.
    if (openOnly)
        sql += QStringLiteral(" AND (EMISSAO IS NULL OR VENCIMENTO IS NULL OR BAIXA IS NULL)");
    // No ORDER BY: the server would walk the whole table's key in ID order to pick the client's
    // few rows; they are put in order below.
    QList<StatementLine> lines;
    SqlRows rows = RunSql(main, sql, {client});
    while (rows.next()) {
        const int id = rows.integer("ID");
        const QString duplicata = rows.text("DUPLICATA");
        const bool counterTitle = IsCounterTitle(duplicata);
        const QString name = rows.text("NOME").trimmed();
        const QDate issued = rows.value("EMISSAO").toDate();
        const QDate due = rows.value("VENCIMENTO").toDate();
        const QDate settled = rows.value("BAIXA").toDate();
        const Money value = Money::FromDouble(rows.number("VALOR"));
        // A settled typed entry shows only its credit line, while a counter title shows both.
        // Example: a title issued 1 Mar and settled 10 Mar gives a debit on 1 Mar and a credit on
        // 10 Mar; a typed credit with both dates on 1 Mar gives one credit line.
        if (issued.isValid() && (counterTitle || !settled.isValid())) {
            StatementLine l;
            l.id = id;
            l.date = issued;
            l.due = due;
            l.debit = value;
            // Typed entries show their stored NOME, the ":"-prefixed history that ConfirmEntry
            // writes.
            l.history = counterTitle ? DebitText(duplicata, occasion) : name;
            lines.push_back(l);
        }
        // Any row with a settlement date gives a credit line, whether or not its issue date is
        // valid.
        if (settled.isValid()) {
            StatementLine l;
            l.id = id;
            l.date = settled;
            l.due = due;
            l.credit = value;
            l.isCredit = true;
            l.history = counterTitle ? CreditText(duplicata, occasion) : name;
            lines.push_back(l);
        }
    }
    // The rows arrive in no set order, so the running balance is only meaningful after this sort.
    OrderAndBalance(lines);
    return lines;
}

int OpenCashSession(const QSqlDatabase &main)
{
    // When CONTCAIXA has no row, or CAIXA is null, the result is 0, which means closed.
    return SqlValue(main, QStringLiteral("SELECT FIRST 1 CAIXA FROM CONTCAIXA")).value_or(0).toInt();
}

namespace {

// "Cupom/Serv" as the number the commission rows carry; a text that is no number selects
// 9999999, which no comanda has.
double ComandaNumber(const QString &text)
{
    bool ok = false;
    const double n = text.trimmed().toDouble(&ok);
    return ok ? n : 9999999.0;
}

// The number in its shortest decimal form, as the trail names it.
QString PlainComanda(double n) { return QString::number(n, 'g', 15); }

} // namespace

StoredEntry ConfirmEntry(Connections &connections, const EntryInput &input)
{
    // Everything is checked before anything is written.
    bool clientOk = false;
    const int client = input.client.trimmed().toInt(&clientOk);
    const std::optional<QDate> date = ParseDateText(input.date);
    const std::optional<Money> value = Money::Parse(input.value);
    const QString name = QStringLiteral(":") + input.history;
    // The ":" prefix counts toward the 50-character limit, so at most 49 typed characters fit. The
    // screen caps the field at that length.
    if (!clientOk || !date || !value || name.size() > 50)
        throw AccountRefused(EntryErrorText());
    QSqlDatabase main = connections.db(Db::Main);
    // The client lookup runs outside the transaction, before any id is allocated.
    if (!AccountClientName(main, client))
        throw AccountRefused(ClientNotFoundText());
    // Anything other than "D", blank included, is a credit. Only "S" releases commissions.
    const bool credit = input.dc.trimmed().toUpper() != QLatin1String("D");
    const bool release = input.lv.trimmed().toUpper() == QLatin1String("S");
    const int id = AllocateId(connections, QStringLiteral("RECARQ"));

    return RunInTransaction(main, [&](const QSqlDatabase &db) {
        StoredEntry stored;
        stored.id = id;
        // The cash as it is now, not as it was when the screen opened.
        const int cash = OpenCashSession(db);
        // Throwing inside the transaction aborts it before anything is written.
        if (cash == 0)
            throw AccountRefused(CashMustBeOpenText());
        if (release) {
            const double comanda = ComandaNumber(input.comanda);
            // The held rows are locked and captured as text before the update, so the audit keeps
            // their previous state. When nothing is captured, no audit is written, and the update
            // affects zero rows.
            const QString before = RowsAsText(
                db, QStringLiteral("SELECT * FROM SERVICO WHERE CONTROLE = ? AND TIPO = 7 ORDER BY ID WITH LOCK"), {comanda});
            if (!before.isEmpty())
                RecordAudit(db, QStringLiteral("Liberação de comissão"),
                            QStringLiteral("COMANDA %1 CAIXA %2").arg(PlainComanda(comanda)).arg(cash), before);
            SqlRows changed = RunSql(db, QStringLiteral("UPDATE SERVICO SET TIPO = 1, CAIXA = ? WHERE CONTROLE = ? AND TIPO = 7"),
                                     {cash, comanda});
            // The number of rows moved from TIPO 7 to TIPO 1 in this session.
            stored.released = changed.rowsAffected();
        }
        ColumnValues row{{"ID", id},          {"CODIGO", client}, {"NOME", name}, {"EMISSAO", *date},
                         {"VALOR", value->toDouble()}, {"VALOR1", value->toDouble()}};
        // A credit gets its settlement date, session and VALOR3 at once, so ClientStatement shows
        // it as a credit line only. A debit stays open and shows as a debit line.
        if (credit)
            row << ColumnValue{"BAIXA", *date} << ColumnValue{"CAIXABAIXA", cash}
                << ColumnValue{"VALOR3", value->toDouble()};
        InsertRow(db, QStringLiteral("RECARQ"), row);
        return stored;
    });
}

bool DeleteEntry(Connections &connections, int client, const QString &numberText)
{
    bool ok = false;
    const int number = numberText.trimmed().toInt(&ok);
    // A zero or a text that is not a number returns false without opening a transaction.
    if (!ok || number == 0)
        return false;
    return RunInTransaction(connections.db(Db::Main), [&](const QSqlDatabase &db) {
        ColumnValues where{{"ID", number}};
        QString sql = QStringLiteral("SELECT * FROM RECARQ WHERE ID = ?");
        QVariantList values{number};
        // Client 0 means no client has been chosen, so the row is matched by ID alone.
        if (client != 0) {
            where << ColumnValue{"CODIGO", client};
            sql += QStringLiteral(" AND CODIGO = ?");
            values << client;
        }
        // The lock holds the row until commit, so the audited text is exactly what gets deleted.
        const QString before = RowsAsText(db, sql + QStringLiteral(" WITH LOCK"), values);
        if (before.isEmpty())
            return false;
        RecordAudit(db, QStringLiteral("Exclusão de lançamento de conta"), QStringLiteral("RECARQ %1").arg(number), before);
        return DeleteRows(db, QStringLiteral("RECARQ"), where) > 0;
    });
}

} // namespace orlena

namespace orlena {

QStringList StatementLineTexts(const StatementLine &l)
{
    // A debit line shows an empty "Crédito" cell and a credit line an empty "Débito" cell; the
    // balance is always shown.
    const auto amount = [](Money m, bool shown) { return shown ? m.text() : QString(); };
    return {QString::number(l.id), ShortDateText(l.date), l.history, l.due.isValid() ? ShortDateText(l.due) : QString(),
            amount(l.debit, !l.isCredit), amount(l.credit, l.isCredit),
            l.balance.text()};
}

report::Output ClientStatementReport(const QSqlDatabase &main, const CompanyValues &company, int client, bool openItems)
{
    using namespace report;
    const std::optional<QString> name = AccountClientName(main, client);
    if (!name)
        throw AccountRefused(ClientNotFoundText());
    const QList<StatementLine> lines =
        ClientStatement(main, client, openItems ? StatementOccasion::OpenItemsButton : StatementOccasion::ClientChosen);
    Output out;
    Report r;
    r.name = QStringLiteral("Contas a Receber");
    r.paper = Paper::A4;
    r.pageHeader = ShortHeader(r, QStringLiteral("Contas a Receber"), company);
    r.pageHeader << Report::text(QStringLiteral("Cliente: %1 - %2%3")
                                     .arg(client)
                                     .arg(*name, openItems ? QStringLiteral("   (em aberto)") : QString()),
                                 true);
    // There are seven slots, one per title below, in the same order as the texts from
    // StatementLineTexts.
    const int cols = r.addLayout({Slot{0, 16, Qt::AlignRight}, Slot{19, 15}, Slot{36, 70}, Slot{108, 20},
                                  Slot{130, 18, Qt::AlignRight}, Slot{150, 18, Qt::AlignRight}, Slot{170, 20, Qt::AlignRight}});
    const QStringList titles{QStringLiteral("Cod Lanc"), QStringLiteral("Data"),    QStringLiteral("Historico"),
                             QStringLiteral("Vencimento"), QStringLiteral("Débito"), QStringLiteral("Crédito"),
                             QStringLiteral("Saldo")};
    r.columnTitles = {Line::of(cols, titles, true), Line::ruled()};
    out.table.headers = titles;
    Group all;
    Money debits, credits;
    for (const StatementLine &l : lines) {
        const QStringList texts = StatementLineTexts(l);
        all.details << Block{{Line::of(cols, texts)}};
        out.table.rows << texts;
        // The amount a line does not carry is a default Money, so it adds nothing to its total.
        debits += l.debit;
        credits += l.credit;
    }
    r.groups << all;
    // The last column is total debits minus total credits. This equals the final line's balance,
    // because OrderAndBalance sums the same differences from zero.
    r.summary.lines = {Line::ruled(),
                       Line::of(cols, {QString(), QString(), QStringLiteral("Totais"), QString(), debits.text(),
                                       credits.text(), (debits - credits).text()},
                                true)};
    out.report = r;
    return out;
}

} // namespace orlena
