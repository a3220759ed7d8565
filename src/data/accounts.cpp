#include "data/accounts.h"

#include "data/audit.h"
#include "data/identity.h"
#include "data/passwords.h"
#include "data/tablewrite.h"
#include "data/transaction.h"
#include "platform/sql.h"

namespace orlena {

bool SameLoginText(const QString &stored, const QString &typed)
{
    return stored.trimmed().compare(typed.trimmed(), Qt::CaseInsensitive) == 0;
}

std::optional<Account> FindAccount(Connections &connections, const QString &name, const QString &password)
{
    const QSqlDatabase main = connections.db(Db::Main);
    struct Row {
        Account account;
        QString plain;
        QString hash;
    };
    QList<Row> rows;
    {
        // Rows in the order they were made: a storage order would shift after deletions, and
        // "the last matching row wins" must name the same row every time.
        SqlRows q = RunSql(main, QStringLiteral("SELECT ID, NOME, SENHA, MASTER, CHAVE, SENHAHASH FROM ZENTARO ORDER BY ID"));
        while (q.next()) {
            const QString stored = q.text("NOME");
            if (!SameLoginText(stored, name))
                continue; // only the rows of this name need their password checked
            rows.push_back({{q.integer("ID"), stored, q.text("MASTER"), q.integer("CHAVE")}, q.text("SENHA"),
                            q.text("SENHAHASH")});
        }
    }
    std::optional<Account> found;
    for (const Row &r : rows) {
        if (!r.hash.isEmpty()) {
            if (VerifyPassword(r.hash, password))
                found = r.account;
        } else if (SameLoginText(r.plain, password)) {
            // An account from before passwords were hashed: convert it now.
            UpdateRows(main, QStringLiteral("ZENTARO"),
                       {{"SENHAHASH", HashPassword(password)}, {"SENHA", UntypableFiller()}}, {{"ID", r.account.id}});
            found = r.account;
        }
    }
    return found;
}

int HashPlainPasswords(const QSqlDatabase &main)
{
    struct Plain {
        int id;
        QString password;
    };
    QList<Plain> plain;
    {
        SqlRows q = RunSql(main, QStringLiteral("SELECT ID, SENHA FROM ZENTARO WHERE ID IS NOT NULL "
                                                "AND (SENHAHASH IS NULL OR SENHAHASH = '') ORDER BY ID"));
        while (q.next())
            plain.push_back({q.integer("ID"), q.text("SENHA")});
    }
    // The hash is of the password as the login compares it (trimmed, any letter case), and SENHA
    // gets the filler an older workstation can never type, as the login's own conversion does.
    for (const Plain &p : plain)
        UpdateRows(main, QStringLiteral("ZENTARO"), {{"SENHAHASH", HashPassword(p.password)}, {"SENHA", UntypableFiller()}},
                   {{"ID", p.id}});
    return int(plain.size());
}

std::optional<SignedIn> SignIn(Connections &connections, const QString &name, const QString &password)
{
    SignedIn result;
    result.company = LoadCompanyValues(connections.db(Db::Main));
    const std::optional<Account> account = FindAccount(connections, name, password);
    if (!account)
        return std::nullopt;
    result.account = *account;
    return result;
}

QList<Account> ListAccounts(const QSqlDatabase &main)
{
    QList<Account> list;
    SqlRows q = RunSql(main, QStringLiteral("SELECT ID, NOME, MASTER, CHAVE FROM ZENTARO ORDER BY ID"));
    while (q.next())
        list.push_back({q.integer("ID"), q.text("NOME"), q.text("MASTER"), q.integer("CHAVE")});
    return list;
}

Account NewAccount(Connections &connections)
{
    Account a;
    a.id = AllocateId(connections, QStringLiteral("ZENTARO"));
    return a;
}

QString UntypableFiller()
{
    // Control characters never come out of a text field; ten of them fill SENHA. Only those that
    // no trimming takes for blanks (0x0E to 0x1B), so the filler can never shrink to nothing.
    const QString random = RandomPassword(10);
    QString filler;
    for (QChar c : random)
        filler += QChar(0x0E + c.unicode() % 14);
    return filler;
}

namespace {

// What the trail keeps of an account before its rights change: never its password.
QString AccountRightsText(const QSqlDatabase &db, int id)
{
    return RowsAsText(db, QStringLiteral("SELECT ID, NOME, MASTER, CHAVE FROM ZENTARO WHERE ID = ?"), {id});
}

} // namespace

void SaveAccount(const QSqlDatabase &main, const std::optional<Account> &loaded, const Account &a,
                 const std::optional<QString> &password)
{
    // Names and profiles are kept in capitals, as the fields type them; a value the operator
    // did not touch stays as stored, whatever its letters.
    ColumnValues columns;
    if (!loaded || loaded->name != a.name)
        columns << ColumnValue{"NOME", a.name.trimmed().toUpper()};
    if (!loaded || loaded->profile != a.profile)
        columns << ColumnValue{"MASTER", a.profile.trimmed().toUpper()};
    if (!loaded || loaded->rights != a.rights)
        columns << ColumnValue{"CHAVE", a.rights};
    if (password || !loaded)
        columns << ColumnValue{"SENHA", UntypableFiller()}
                << ColumnValue{"SENHAHASH", HashPassword(password.value_or(QString()))};
    const QString key = QStringLiteral("USUARIO ") + a.name.trimmed().toUpper();
    RunInTransaction(main, [&](const QSqlDatabase &db) {
        if (!loaded) {
            columns << ColumnValue{"ID", a.id};
            InsertRow(db, QStringLiteral("ZENTARO"), columns);
            RecordAudit(db, QStringLiteral("Inclusão de usuário"), key,
                        QStringLiteral("(novo) MASTER=%1; CHAVE=%2").arg(a.profile.trimmed().toUpper()).arg(a.rights));
            return;
        }
        const bool rightsChange = loaded->profile != a.profile || loaded->rights != a.rights;
        const QString before = rightsChange ? AccountRightsText(db, a.id) : QString();
        // A row deleted at another desk meanwhile changes nothing: that is no success.
        if (!columns.isEmpty() && UpdateRows(db, QStringLiteral("ZENTARO"), columns, {{"ID", a.id}}) == 0)
            throw DbError(
                QStringLiteral("O usuário %1 foi excluído em outra estação: nada foi gravado.").arg(loaded->name.trimmed()));
        if (rightsChange)
            RecordAudit(db, QStringLiteral("Alteração de direitos"), key, before);
    });
}

void DeleteAccount(const QSqlDatabase &main, int id)
{
    RunInTransaction(main, [&](const QSqlDatabase &db) {
        const QString before = AccountRightsText(db, id);
        DeleteRows(db, QStringLiteral("ZENTARO"), {{"ID", id}});
        RecordAudit(db, QStringLiteral("Exclusão de usuário"), QStringLiteral("ID %1").arg(id), before);
    });
}

int RightsSum(const QList<int> &tickedBits)
{
    int sum = 0;
    for (int b : tickedBits)
        sum |= b;
    return sum;
}

} // namespace orlena
