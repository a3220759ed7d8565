/*
 * Reads and changes the counter's open comandas, kept as one CABMESA header per number and MESA
 * lines that carry the same number, and cancels sales that were already posted. The reads query
 * the main database directly. Changes to an existing comanda run inside RunInTransaction and first
 * take the header through LockComanda, so adding, deleting, changing the client and closing the
 * same comanda wait for one another. IDs come from AllocateId before the transaction opens, so a
 * body that runs again reuses the same ID. FindItem sends typed text to a kit, a combination or a
 * numeric product code, and each is resolved through ItemFromLookup.
 */
#include "counter/comanda.h"

#include "common/dates.h"
#include "common/numberformat.h"
#include "common/plainnumber.h"
#include "counter/closing.h"
#include "data/audit.h"
#include "data/calculated.h"
#include "data/identity.h"
#include "data/tablewrite.h"
#include "data/transaction.h"
#include "platform/catalog.h"
#include "platform/sql.h"
#include "stock/products.h"

#include <cmath>

namespace orlena {

// The LEFT JOIN keeps headers whose client has no CLIENTES row. For those, NOME comes back null
// and the fixed caption is used instead. The list is ordered by comanda number.
QList<ComandaListEntry> OpenComandas(const QSqlDatabase &main)
{
    QList<ComandaListEntry> list;
    SqlRows rows = RunSql(main, QStringLiteral("SELECT h.MESA, c.NOME FROM CABMESA h "
                                               "LEFT JOIN CLIENTES c ON c.CODIGO = h.CLIENTE ORDER BY h.MESA"));
    while (rows.next()) {
        const QVariant name = rows.value("NOME");
        list.push_back({rows.integer("MESA"), name.isNull() ? QStringLiteral("Nao Declarado") : name.toString()});
    }
    return list;
}

std::optional<ComandaHeader> FindComanda(const QSqlDatabase &main, int number)
{
    // Reads without a lock, so the header it returns can change before the caller uses it. Only
    // STATUS 1 counts as closed, and any other value reads as open.
    SqlRows rows = RunSql(main, QStringLiteral("SELECT FIRST 1 MESA, CLIENTE, VENDEDOR, VALOR, STATUS FROM CABMESA WHERE MESA = ?"),
                          {number});
    if (!rows.next())
        return std::nullopt;
    return ComandaHeader{rows.integer("MESA"), rows.integer("CLIENTE"), rows.integer("VENDEDOR"),
                         Money::FromDouble(rows.number("VALOR")),
                         rows.integer("STATUS") == 1};
}

QList<ComandaLine> ComandaLines(const QSqlDatabase &main, int number)
{
    QList<ComandaLine> lines;
    // Ordering by ID lists lines in the order their IDs were allocated. Each line's comanda field
    // is filled from the argument rather than read from the row.
    SqlRows rows = RunSql(main, QStringLiteral("SELECT ID, CODIGO, NOMEP, QUANT, VALOR, FUNC, RETORNO FROM MESA WHERE MESA = ? "
                                               "ORDER BY ID"),
                          {number});
    while (rows.next())
        lines.push_back({rows.integer("ID"), rows.text("CODIGO"), rows.text("NOMEP"), rows.number("QUANT"),
                         Money::FromDouble(rows.number("VALOR")), rows.integer("FUNC"), rows.text("RETORNO"), number});
    return lines;
}

Money LineTotal(const ComandaLine &line)
{
    return line.price.times(line.quantity);
}

Money ComandaTotal(const QList<ComandaLine> &lines)
{
    // A default Money is the starting sum, which is also the result for an empty list.
    Money total;
    for (const ComandaLine &l : lines)
        total += LineTotal(l);
    return total;
}

std::optional<double> ParseQuantity(const QString &text)
{
    // The 4 and 3 match the digit limits that MaxQuantity (9999.999) allows.
    return ParsePlainNumber(text, 4, 3);
}

int NextComandaNumber(const QSqlDatabase &main)
{
    // MAX over an empty table still returns one row holding NULL. A missing or null value counts
    // as 0, so the first proposal is 1. With 12 as the highest number, 13 is proposed.
    const std::optional<QVariant> last = SqlValue(main, QStringLiteral("SELECT MAX(MESA) AS ULTIMA FROM CABMESA"));
    return (last && !last->isNull() ? last->toInt() : 0) + 1;
}

// The message names the number that was taken, and `next` carries a free number the caller can
// offer instead.
ComandaTaken::ComandaTaken(int number, int n)
    : DbError(QStringLiteral("O Serviço %1 acabou de ser aberto em outra estação.").arg(number)), next(n)
{
}

void OpenComanda(Connections &connections, int number, int client, int attendant)
{
    const QSqlDatabase main = connections.db(Db::Main);
    // Taken outside the transaction, so a refused open still uses up an ID.
    const int id = AllocateId(connections, QStringLiteral("CABMESA"));
    try {
        RunInTransaction(main, [&](const QSqlDatabase &db) {
            // Sees only headers committed before this transaction. A header another desk is
            // inserting at the same moment is caught by the index handler below.
            if (FindComanda(db, number))
                throw ComandaTaken(number, NextComandaNumber(db));
            InsertRow(db, QStringLiteral("CABMESA"),
                      {{"ID", id}, {"MESA", number}, {"CLIENTE", client > 0 ? client : 1},
                       {"VENDEDOR", attendant > 0 ? attendant : 1}, {"STATUS", 0}});
        });
    } catch (const ComandaTaken &) {
        // ComandaTaken derives from DbError, so this catch keeps it from reaching the handler
        // below and being checked again.
        throw;
    } catch (const DbError &e) {
        // The unique index on the number refused a header another desk committed meanwhile.
        if (e.nativeCode() == -803)
            throw ComandaTaken(number, NextComandaNumber(main));
        throw;
    }
}

namespace {
// The header of an open comanda, held until the caller's transaction ends: a closing of the
// same comanda (which holds it from its start) and every change of its lines or its client wait
// for one another, so none of them works on a comanda another desk is closing.
std::optional<ComandaHeader> LockComanda(const QSqlDatabase &db, int number)
{
    // WITH LOCK makes other transactions that lock the same header wait until this one ends. A
    // number with no header gives none.
    SqlRows rows = RunSql(db, QStringLiteral("SELECT MESA, CLIENTE, VENDEDOR, VALOR, STATUS FROM CABMESA WHERE MESA = ? "
                                             "WITH LOCK"),
                          {number});
    if (!rows.next())
        return std::nullopt;
    return ComandaHeader{rows.integer("MESA"), rows.integer("CLIENTE"), rows.integer("VENDEDOR"),
                         Money::FromDouble(rows.number("VALOR")), rows.integer("STATUS") == 1};
}
} // namespace

AddOutcome AddLine(Connections &connections, int comanda, const NewLine &line)
{
    // A line beyond these would make the comanda's total meaningless.
    if (!std::isfinite(line.quantity) || std::fabs(line.quantity) > MaxQuantity)
        throw DbError(QStringLiteral("Quant.: a quantidade deve ficar entre -9999,999 e 9999,999."));
    // Number 0 is refused before any database access, after the quantity check.
    if (comanda == 0)
        return AddOutcome::NoComanda;
    const QSqlDatabase main = connections.db(Db::Main);
    // Generators stand outside transactions: the ID is taken once, before the work that may run again.
    const int id = AllocateId(connections, QStringLiteral("MESA"));
    // The name is cut to the NOMEP column's width as TextWidth reports it, so the stored name fits
    // the column.
    const int nameWidth = TextWidth(main, QStringLiteral("MESA"), QStringLiteral("NOMEP"), 24);
    return RunInTransaction(main, [&](const QSqlDatabase &db) {
        // The header is locked before the insert, so a comanda closed or deleted meanwhile gets no
        // line. A missing header returns NoComanda and a closed one returns ComandaClosed, and
        // nothing is inserted in either case.
        const std::optional<ComandaHeader> header = LockComanda(db, comanda);
        if (!header)
            return AddOutcome::NoComanda;
        if (header->closed)
            return AddOutcome::ComandaClosed;
        ColumnValues row{{"ID", id},
                         {"MESA", comanda},
                         {"CODIGO", line.code},
                         {"NOMEP", line.name.left(nameWidth)},
                         {"QUANT", line.quantity},
                         {"VALOR", line.price.toDouble()},
                         {"FUNC", line.staff}};
        // RETORNO is only written when a return was programmed; otherwise the column is left out
        // of the insert.
        if (line.programReturn)
            row << ColumnValue{"RETORNO", QStringLiteral("S")};
        InsertRow(db, QStringLiteral("MESA"), row);
        return AddOutcome::Added;
    });
}

bool DeleteLine(const QSqlDatabase &main, int comanda, int lineId)
{
    return RunInTransaction(main, [&](const QSqlDatabase &db) {
        if (!LockComanda(db, comanda))
            throw ComandaGone(comanda);
        // Both ID and MESA must match, so an ID that belongs to another comanda deletes nothing
        // and returns false.
        return DeleteRows(db, QStringLiteral("MESA"), {{"ID", lineId}, {"MESA", comanda}}) > 0;
    });
}

void ChangeClient(const QSqlDatabase &main, int comanda, int client)
{
    RunInTransaction(main, [&](const QSqlDatabase &db) {
        if (!LockComanda(db, comanda))
            throw ComandaGone(comanda);
        // Only CLIENTE changes. The header row was locked just above.
        UpdateRows(db, QStringLiteral("CABMESA"), {{"CLIENTE", client}}, {{"MESA", comanda}});
    });
}

void DeleteComandaRows(const QSqlDatabase &db, int comanda)
{
    // Lines go first, then the header, all in the caller's transaction. No lock is taken and no
    // audit is written here.
    RunSql(db, QStringLiteral("DELETE FROM MESA WHERE MESA = ?"), {comanda});
    RunSql(db, QStringLiteral("DELETE FROM CABMESA WHERE MESA = ?"), {comanda});
}

void DeleteComanda(const QSqlDatabase &main, int comanda)
{
    RunInTransaction(main, [&](const QSqlDatabase &db) {
        // A line being added at another desk is waited for, and goes with the rest (and is recorded).
        LockComanda(db, comanda);
        // Header and lines are captured as text before the delete, so the audit entry keeps what
        // was removed. The lock result is not checked: with no header the deletes remove nothing
        // and an entry is still recorded.
        const QString header = RowsAsText(db, QStringLiteral("SELECT * FROM CABMESA WHERE MESA = ?"), {comanda});
        const QString lines = RowsAsText(db, QStringLiteral("SELECT * FROM MESA WHERE MESA = ? ORDER BY ID"), {comanda});
        DeleteComandaRows(db, comanda);
        RecordAudit(db, QStringLiteral("Exclusão de comanda"), QStringLiteral("MESA %1").arg(comanda),
                    header + QLatin1Char('\n') + lines);
    });
}

void RemoveDebris(const QSqlDatabase &main)
{
    RunInTransaction(main, [&](const QSqlDatabase &db) {
        // Number 0 is the value AddLine refuses. Both tables are cleared in one transaction, so
        // lines and headers go together.
        RunSql(db, QStringLiteral("DELETE FROM MESA WHERE MESA IS NULL OR MESA = 0"));
        RunSql(db, QStringLiteral("DELETE FROM CABMESA WHERE MESA IS NULL OR MESA = 0"));
    });
}

QStringList LastAttendants(const QSqlDatabase &main, int client)
{
    // The last rows in cash-session order, as the panel always took them; only the rows that
    // credit a professional (a sale's total row carries none).
    SqlRows rows = RunSql(main, QStringLiteral("SELECT FIRST 4 s.DATA, v.NOME FROM SERVICO s "
                                               "LEFT JOIN VENDEDOR v ON v.CODIGO = s.CODIGO "
                                               "WHERE s.CLIENTE = ? AND s.CODIGO <> 0 "
                                               "ORDER BY s.CAIXA DESC NULLS LAST, s.ID DESC"),
                          {client});
    QStringList lines;
    // At most four rows, each formatted as the short date, a space and the staff name.
    while (rows.next())
        lines << ShortDateText(rows.value("DATA").toDate()) + QLatin1Char(' ') + rows.text("NOME");
    return lines;
}

std::optional<Item> ItemFromLookup(const QSqlDatabase &main, const QString &code)
{
    const std::optional<SaleItem> found = FindSaleItem(main, code);
    if (!found)
        return std::nullopt;
    // The name is cut to 30 characters. The price is rebuilt from its double value.
    return Item{found->code, found->name.left(30), Money::FromDouble(found->price.toDouble())};
}

std::optional<Item> FindCombination(const QSqlDatabase &main, const QString &typed)
{
    // The closing reads the parts from characters 2 to 21, each part followed by "/".
    const QString body = typed.trimmed().mid(1, 20);
    if (!body.endsWith(QLatin1Char('/')))
        return std::nullopt;
    const QStringList parts = body.left(body.size() - 1).split(QLatin1Char('/'));
    // More than four parts gives none. For example "/1/2/3/4/5/" has five parts.
    if (parts.isEmpty() || parts.size() > 4)
        return std::nullopt;
    QStringList codes, names;
    Money price;
    for (const QString &part : parts) {
        const std::optional<Item> item = ItemFromLookup(main, part.trimmed());
        // Any empty part, as in "/12//", or any part the lookup does not know makes the whole
        // combination none.
        if (part.trimmed().isEmpty() || !item)
            return std::nullopt;
        codes << item->code;
        names << item->name.trimmed();
        price += item->price;
    }
    // One unit is an equal share of every part, and so is its price.
    return Item{QLatin1Char('/') + codes.join(QLatin1Char('/')) + QLatin1Char('/'),
                names.join(QLatin1Char('/')).left(30), Money::FromDouble(price.toDouble() / parts.size())};
}

std::optional<Item> FindItem(const QSqlDatabase &main, const QString &typed)
{
    const QString text = typed.trimmed();
    // A leading "/" starts a combination, and a leading "*" starts a kit whose code keeps at most
    // 20 characters after the star, trimmed.
    if (text.startsWith(QLatin1Char('/')))
        return FindCombination(main, text);
    if (text.startsWith(QLatin1Char('*')))
        return ItemFromLookup(main, QLatin1Char('*') + text.mid(1, 20).trimmed());
    if (!ParseNumberText(text))
        return std::nullopt; // products are typed by their (numeric) codes; the lookup finds the others
    return ItemFromLookup(main, text);
}

QString AttendantName(const QSqlDatabase &main, int staff)
{
    // A missing row or a null name gives an empty string.
    return SqlValue(main, QStringLiteral("SELECT FIRST 1 NOME FROM VENDEDOR WHERE CODIGO = ?"), {staff})
        .value_or(QVariant())
        .toString();
}

QString ClientMemo(const QSqlDatabase &main, int client)
{
    SqlRows rows = RunSql(main, QStringLiteral("SELECT FIRST 1 MEMO FROM CLIENTES WHERE CODIGO = ?"), {client});
    // Only the first matching client row is read. With no row the result is an empty string.
    return rows.next() ? rows.text("MEMO") : QString();
}

void ProgramReturn(Connections &connections, const ReturnProgram &p)
{
    // The row goes to the History database as a single insert, with no transaction of its own. The
    // staff name is cut to the FUNCIONARIO column's width there.
    ColumnValues row{{"ID", AllocateId(connections, QStringLiteral("HISTORICO"))},
                     {"DATA", p.serviceDate},
                     {"SERVICO", p.service},
                     {"FUNCIONARIO", p.staffName.left(TextWidth(connections.db(Db::History), QStringLiteral("HISTORICO"),
                                                                QStringLiteral("FUNCIONARIO"), 30))},
                     {"OBS1", p.observation},
                     {"CLIENTE", p.client}};
    // An invalid return date leaves VALIDADE out of the insert.
    if (p.returnDate.isValid())
        row << ColumnValue{"VALIDADE", p.returnDate};
    InsertRow(connections.db(Db::History), QStringLiteral("HISTORICO"), row);
}

bool CancelSale(const QSqlDatabase &main, int closingNumber)
{
    return RunInTransaction(main, [&](const QSqlDatabase &db) {
        // A sale is any of its rows: a sale of services only, or one whose stock rows are gone,
        // is cancelled all the same.
        const int found = SqlValue(db, QStringLiteral("SELECT (SELECT COUNT(*) FROM ESTFIC WHERE NFISCAL = ?) "
                                                      "+ (SELECT COUNT(*) FROM FATURA WHERE NOTA = ?) "
                                                      "+ (SELECT COUNT(*) FROM RECARQ WHERE NFISCAL = ?) "
                                                      "+ (SELECT COUNT(*) FROM SERVICO WHERE CONTROLE = ?) FROM RDB$DATABASE"),
                                  {closingNumber, closingNumber, closingNumber, closingNumber})
                              .value_or(0)
                              .toInt();
        if (found == 0)
            return false;
        // The stock each product row took goes back to its product, so the balance matches the
        // card. A kit's rows ("*" + the kit's code, or no code) moved no product.
        SqlRows rows = RunSql(db, QStringLiteral("SELECT CODIGO, SUM(COALESCE(SAIDA, 0)) AS SAIU "
                                                 "FROM ESTFIC WHERE NFISCAL = ? AND CODIGO NOT STARTING WITH '*' "
                                                 "GROUP BY CODIGO"),
                              {closingNumber});
        QList<QPair<QString, double>> giveBack;
        while (rows.next()) {
            const QString code = rows.text("CODIGO").trimmed();
            if (!code.isEmpty())
                giveBack.push_back({code, rows.number("SAIU")});
        }
        // All sums are read into giveBack first, and the updates run after the select has been
        // read to its end.
        for (const auto &[code, quantity] : giveBack)
            RunSql(db, QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = COALESCE(ESTGERAL, 0) + ? WHERE CODIGO = ?"),
                   {quantity, code});
        QStringList before;
        // Each table's rows are captured in this order, and tables with no rows are left out. The
        // audit entry is written before the deletes below, so it holds the rows as they stood.
        for (const auto &[table, column] : {std::pair{"FATURA", "NOTA"}, {"RECARQ", "NFISCAL"}, {"SERVICO", "CONTROLE"}, {"ESTFIC", "NFISCAL"}}) {
            const QString rowsText = RowsAsText(db, QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY ID")
                                                        .arg(QLatin1String(table), QLatin1String(column)),
                                                {closingNumber});
            if (!rowsText.isEmpty())
                before << QLatin1String(table) + QStringLiteral(":\n") + rowsText;
        }
        RecordAudit(db, QStringLiteral("Cancelamento de venda"), QStringLiteral("NOTA %1").arg(closingNumber),
                    before.join(QLatin1Char('\n')));
        RunSql(db, QStringLiteral("DELETE FROM RECARQ WHERE NFISCAL = ?"), {closingNumber});
        RunSql(db, QStringLiteral("DELETE FROM ESTFIC WHERE NFISCAL = ?"), {closingNumber});
        RunSql(db, QStringLiteral("DELETE FROM FATURA WHERE NOTA = ?"), {closingNumber});
        RunSql(db, QStringLiteral("DELETE FROM SERVICO WHERE CONTROLE = ?"), {closingNumber});
        return true;
    });
}

} // namespace orlena
