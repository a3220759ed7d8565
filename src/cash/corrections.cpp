/*
 * Keeps a session's drawer expenses and corrects or deletes a product's stock movements. Expenses
 * are simple row operations on DESPLOJA: list, insert or update, delete, and a sweep that drops
 * the session's zero-amount rows. A movement correction parses and checks the typed fields first.
 * It then, in one transaction, confirms the product exists, locks the movement, records an audit
 * snapshot, rewrites the row and shifts the PRODUTOS balance by the change in net quantity.
 * Deleting a movement audits the old row and leaves every balance as it was.
 */
#include "cash/corrections.h"

#include "common/dates.h"
#include "common/numberformat.h"
#include "data/audit.h"
#include "data/identity.h"
#include "data/tablewrite.h"
#include "data/transaction.h"
#include "platform/sql.h"
#include "stock/products.h"
#include "stock/stockmoves.h"

namespace orlena {

QString ExpensesCashClosedText()
{
    return QStringLiteral("|         Caixa Fechado, Abrir primeiro o caixa      |");
}

QList<Expense> SessionExpenses(const QSqlDatabase &main, int session)
{
    QList<Expense> list;
    // Rows come back in ascending ID order, and VALOR is turned into Money as each row is read.
    SqlRows rows = RunSql(main, QStringLiteral("SELECT ID, DATA, HISTORICO, VALOR FROM DESPLOJA WHERE CAIXA = ? ORDER BY ID + 0"),
                          {session});
    while (rows.next())
        list << Expense{rows.integer("ID"), rows.value("DATA").toDate(), rows.text("HISTORICO"),
                        Money::FromDouble(rows.number("VALOR"))};
    return list;
}

int SaveExpense(Connections &connections, int id, int session, const QDate &date, const ExpenseInput &input)
{
    const QString typed = input.amount.trimmed();
    // A blank amount is stored as zero rather than refused. Only text that Money::Parse rejects
    // throws.
    const std::optional<Money> amount = typed.isEmpty() ? std::optional<Money>(Money()) : Money::Parse(typed);
    if (!amount)
        throw InputRefused(QStringLiteral("|    Valor incorreto: %1    |").arg(input.amount), QStringLiteral("VALOR"));
    const QSqlDatabase main = connections.db(Db::Main);
    const ColumnValues values{{"HISTORICO", input.history}, {"VALOR", amount->toDouble()}};
    // An update rewrites only the history and the amount; the date and session stay as first
    // inserted.
    if (id != 0) {
        // No row updated means the ID no longer exists, so the edit cannot be applied.
        if (UpdateRows(main, QStringLiteral("DESPLOJA"), values, {{"ID", id}}) == 0)
            throw DbError(QStringLiteral("Esta despesa foi excluída em outra estação."));
        return id;
    }
    const int newId = AllocateId(connections, QStringLiteral("DESPLOJA"));
    // Date and session are written only here, on insert, and the shared history and amount columns
    // are appended after them.
    ColumnValues row{{"ID", newId}, {"DATA", date}, {"CAIXA", session}};
    row << values;
    InsertRow(main, QStringLiteral("DESPLOJA"), row);
    return newId;
}

void DeleteExpense(const QSqlDatabase &main, int id)
{
    RunSql(main, QStringLiteral("DELETE FROM DESPLOJA WHERE ID = ?"), {id});
}

int RemoveEmptyExpenses(const QSqlDatabase &main, int session)
{
    // COALESCE counts a NULL amount as zero, so those rows go too. The result is how many rows
    // were removed.
    return RunSql(main, QStringLiteral("DELETE FROM DESPLOJA WHERE CAIXA = ? AND COALESCE(VALOR, 0) = 0"), {session})
        .rowsAffected();
}

QList<Movement> ProductMovements(const QSqlDatabase &main, const QString &code)
{
    QList<Movement> list;
    SqlRows rows = RunSql(main,
                          QStringLiteral("SELECT ID, CODIGO, DATA, CCUSTO, HISTORICO, ENTRADA, SAIDA FROM ESTFIC "
                                         "WHERE CODIGO = ? ORDER BY ID + 0"),
                          {code});
    while (rows.next())
        list << Movement{rows.integer("ID"), rows.text("CODIGO"), rows.value("DATA").toDate(), rows.text("CCUSTO"),
                         rows.text("HISTORICO"), rows.number("ENTRADA"), rows.number("SAIDA")};
    return list;
}

std::optional<QString> ProductNameOf(const QSqlDatabase &main, const QString &code)
{
    const std::optional<QVariant> name =
        SqlValue(main, QStringLiteral("SELECT FIRST 1 NOME FROM PRODUTOS WHERE CODIGO = ? ORDER BY ID + 0"), {code});
    if (!name)
        return std::nullopt;
    return name->toString();
}

namespace {
double Quantity(const QString &typed, const char *column, const QString &caption)
{
    // A blank quantity means 0, so leaving ENTRADA or SAIDA empty is accepted.
    if (typed.trimmed().isEmpty())
        return 0;
    const std::optional<double> q = ParseNumberText(typed.trimmed());
    // The refusal carries the column name so the screen can put the cursor back on that field.
    if (!q)
        throw InputRefused(QStringLiteral("|    %1 incorreta: %2    |").arg(caption, typed), QLatin1String(column));
    return *q;
}
} // namespace

void CorrectMovement(Connections &connections, int id, const MovementInput &input)
{
    const QString code = input.code.trimmed();
    // Both quantities and the date are checked before the transaction opens, so a refusal touches
    // nothing in the database.
    const double in = Quantity(input.in, "ENTRADA", QStringLiteral("Entrada"));
    const double out = Quantity(input.out, "SAIDA", QStringLiteral("Saida"));
    QDate date; // an empty field stores no date
    // The bare date mask "/  /" counts as empty, so a cleared date stores no date instead of being
    // refused.
    if (!input.date.trimmed().isEmpty() && input.date.trimmed() != QLatin1String("/  /")) {
        const std::optional<QDate> d = ParseDateText(input.date);
        if (!d)
            throw InputRefused(QStringLiteral("|        Data Incorreta....       |"), QStringLiteral("DATA"));
        date = *d;
    }
    RunInTransaction(connections.db(Db::Main), [&](const QSqlDatabase &tx) {
        // Checking inside the transaction means a product deleted meanwhile stops the correction
        // before any write.
        if (!ProductNameOf(tx, code))
            throw InputRefused(ProductNotFoundText(), QStringLiteral("CODIGO"));
        // The movement is taken first: a second desk correcting it too waits here, and each
        // takes the quantities as the other left them.
        SqlRows old = RunSql(tx, QStringLiteral("SELECT CODIGO, ENTRADA, SAIDA FROM ESTFIC WHERE ID = ? WITH LOCK"), {id});
        if (!old.next())
            throw DbError(QStringLiteral("Este lançamento foi excluído em outra estação."));
        const QString oldCode = old.text("CODIGO");
        // oldNet is read under the lock, so it reflects another desk's correction committed just
        // before this one.
        const double oldNet = old.number("ENTRADA") - old.number("SAIDA");
        // The cursor is closed before the transaction runs further statements.
        old.finish();
        // The snapshot is taken before the UPDATE, so the audit keeps the row as it was.
        RecordAudit(tx, QStringLiteral("Correção de movimento de estoque"), QStringLiteral("ESTFIC ID %1").arg(id),
                    RowsAsText(tx, QStringLiteral("SELECT * FROM ESTFIC WHERE ID = ?"), {id}));
        UpdateRows(tx, QStringLiteral("ESTFIC"),
                   {{"CODIGO", code}, {"DATA", date}, {"HISTORICO", input.history}, {"ENTRADA", in}, {"SAIDA", out}},
                   {{"ID", id}});
        const QString move = QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = COALESCE(ESTGERAL, 0) + ? WHERE CODIGO = ?");
        // Same product: old ENTRADA 10 and SAIDA 2 (net 8), new 5 and 0, moves the balance by 5 −
        // 0 − 8 = −3. The old code is compared trimmed because the new one was trimmed.
        if (oldCode.trimmed() == code) {
            RunSql(tx, move, {in - out - oldNet, code});
        } else {
            // Code changed: with the same numbers, the old product gets −8 and the new product
            // gets +5.
            RunSql(tx, move, {-oldNet, oldCode});
            RunSql(tx, move, {in - out, code});
        }
    });
}

void DeleteMovement(const QSqlDatabase &main, int id)
{
    RunInTransaction(main, [&](const QSqlDatabase &tx) {
        const QString before = RowsAsText(tx, QStringLiteral("SELECT * FROM ESTFIC WHERE ID = ?"), {id});
        // The audit entry is written only when a row was actually deleted, so deleting an ID that
        // no longer exists leaves no entry.
        if (RunSql(tx, QStringLiteral("DELETE FROM ESTFIC WHERE ID = ?"), {id}).rowsAffected() > 0)
            RecordAudit(tx, QStringLiteral("Exclusão de movimento de estoque"), QStringLiteral("ESTFIC ID %1").arg(id), before);
    });
}

} // namespace orlena
