/*
 * Applies the client registry's rules to column values, and creates and deletes clients.
 * ClientWithRules checks each column against the CLIENTES table definition and refuses ID, CODIGO
 * and unknown columns. It also rewrites string values into capitals, small letters or a two-digit
 * birthday part. CreateClients runs those rules on every row, adds the memo template where MEMO is
 * missing, takes all IDs in one allocation and inserts every row in one transaction, retrying when
 * the native error is -803. CreateClient and DeleteClient wrap the table write in a
 * ClientPhotoRemoval for the code and call done() only after the write has returned.
 */
#include "clients/clients.h"

#include "clients/clientphoto.h"
#include "data/identity.h"
#include "data/schema.h"
#include "data/tablewrite.h"
#include "data/transaction.h"

#include <stdexcept>

namespace orlena {

bool ClientColumnIsUpperCase(const QString &column)
{
    // Matched case-insensitively, so "cidade" counts as well as "CIDADE".
    static const QStringList upper{QStringLiteral("NOME"), QStringLiteral("ENDERECO"), QStringLiteral("CIDADE"),
                                   QStringLiteral("ESTADO"), QStringLiteral("CEP")};
    return upper.contains(column, Qt::CaseInsensitive);
}

bool ClientColumnIsLowerCase(const QString &column)
{
    return column.compare(QLatin1String("EMAIL"), Qt::CaseInsensitive) == 0;
}

QString NewClientMemo()
{
    return QStringList{QStringLiteral("Preferencias do cliente:"), QStringLiteral("- Corte Cabelo       :"),
                       QStringLiteral("- Depilação          :"),    QStringLiteral("- Pe e Mão           :"),
                       QStringLiteral("- Escova             :"),    QStringLiteral("- Massagem           :"),
                       QStringLiteral("...")}
        .join(QLatin1Char('\n'));
}

namespace {
// Shared by day and month. For example, " 7" trims to 7 and gives "07". "32" against 31 gives "00"
// with exceeded set, and so does "-1". "abc" gives an empty text with exceeded false.
BirthdayPart birthdayPart(const QString &typed, int limit)
{
    bool ok = false;
    const int n = typed.trimmed().toInt(&ok);
    if (!ok)
        return {};
    if (n < 0 || n > limit)
        return {QStringLiteral("00"), true};
    // Zero is in range and becomes "00" without exceeded; with the callers' limits of 31 and 12
    // the result is always two digits.
    return {QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')), false};
}
} // namespace

BirthdayPart BirthdayDay(const QString &typed)
{
    return birthdayPart(typed, 31);
}

BirthdayPart BirthdayMonth(const QString &typed)
{
    return birthdayPart(typed, 12);
}

QString DayExceededText()
{
    return QStringLiteral(" ultrapassou a quantidade de dia em um mes.. ");
}

QString MonthExceededText()
{
    return QStringLiteral(" ultrapassou a quantidade de mes em um ano.. ");
}

ColumnValues ClientWithRules(const ColumnValues &columns)
{
    const TableDef *table = FindTable(QLatin1String(ClientTable.table));
    ColumnValues out;
    for (const ColumnValue &c : columns) {
        const ColumnDef *def = FindColumn(*table, c.column);
        // ID and CODIGO are refused because CreateClients and CreateWithCode set them; the output
        // carries def->name, so the comparisons below use the table's own spelling.
        if (!def || qstrcmp(def->name, "ID") == 0 || qstrcmp(def->name, "CODIGO") == 0)
            throw std::invalid_argument("not a column a client is created with: " + c.column.toStdString());
        const QString column = QLatin1String(def->name);
        QVariant v = c.value;
        // Only string values are rewritten; a number given for DEPEN3 passes unchecked.
        if (v.typeId() == QMetaType::QString) {
            const QString text = v.toString();
            if (ClientColumnIsUpperCase(column)) {
                v = text.toUpper();
            } else if (ClientColumnIsLowerCase(column)) {
                v = text.toLower();
            } else if (column == QLatin1String("DEPEN3") || column == QLatin1String("DEPEN4")) {
                // For example, DEPEN3 "5" becomes "05", and DEPEN4 "13" throws with the month
                // notice.
                const BirthdayPart part = column == QLatin1String("DEPEN3") ? BirthdayDay(text) : BirthdayMonth(text);
                if (part.exceeded)
                    throw std::invalid_argument(
                        (column == QLatin1String("DEPEN3") ? DayExceededText() : MonthExceededText()).toStdString());
                v = part.text;
            }
        }
        out << ColumnValue{column, v};
    }
    return out;
}

void CreateClient(Connections &connections, int code, const ColumnValues &columns)
{
    // When CreateWithCode throws, done() is skipped, which is how a leftover photograph stays when
    // the code is taken.
    ClientPhotoRemoval leftover(code);
    CreateWithCode(connections, ClientTable, code, columns);
    leftover.done();
}

bool DeleteClient(const QSqlDatabase &main, int code)
{
    ClientPhotoRemoval photo(code);
    // The client row is deleted inside the transaction, and done() runs only after it returns; the
    // result is false when no row had the code.
    const bool deleted = RunInTransaction(main, [&](const QSqlDatabase &tx) { return DeleteByCode(tx, ClientTable, code); });
    photo.done();
    return deleted;
}

QList<int> CreateClients(Connections &connections, const QList<ColumnValues> &clients)
{
    // An empty list touches neither the ID generator nor the database.
    if (clients.isEmpty())
        return {};
    QList<ColumnValues> rows;
    rows.reserve(clients.size());
    for (const ColumnValues &c : clients) {
        ColumnValues row = ClientWithRules(c);
        const bool hasMemo = std::any_of(row.begin(), row.end(), [](const ColumnValue &v) { return v.column == QLatin1String("MEMO"); });
        if (!hasMemo)
            row << ColumnValue{"MEMO", NewClientMemo()};
        rows << row;
    }
    // One read of the generator for all of them; IDs are never handed out twice, whether or not
    // the rows are stored in the end.
    const int firstId = AllocateIds(connections, QLatin1String(ClientTable.table), int(rows.size()));
    const QSqlDatabase main = connections.db(Db::Main);
    // Each retry reruns the whole transaction with the same IDs but a fresh NextFreeCode; only
    // -803 is retried, and the fifth failure is rethrown.
    for (int attempt = 1;; ++attempt) {
        try {
            return RunInTransaction(main, [&](const QSqlDatabase &tx) {
                const int firstCode = NextFreeCode(tx, ClientTable);
                QList<int> codes;
                codes.reserve(rows.size());
                for (int i = 0; i < rows.size(); ++i) {
                    // ID and CODIGO come first, then the ruled columns. For example, with firstId
                    // 200, firstCode 51 and three rows, the IDs are 200 to 202 and the result is
                    // [51, 52, 53].
                    ColumnValues row{{"ID", firstId + i}, {"CODIGO", firstCode + i}};
                    row << rows.at(i);
                    InsertRow(tx, QLatin1String(ClientTable.table), row);
                    codes << firstCode + i;
                }
                return codes;
            });
        } catch (const DbError &e) {
            // -803: another desk stored one of these codes in the meantime.
            if (e.nativeCode() != -803 || attempt >= 5)
                throw;
        }
    }
}

} // namespace orlena
