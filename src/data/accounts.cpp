#include "data/accounts.h"

#include "data/identity.h"
#include "data/passwords.h"
#include "platform/dberror.h"

#include <QSqlQuery>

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
        QSqlQuery q = RunSql(main, QStringLiteral("SELECT ID, NOME, SENHA, MASTER, CHAVE, SENHAHASH FROM ZENTARO ORDER BY ID"));
        while (q.next()) {
            const QString stored = q.value(1).toString();
            if (!SameLoginText(stored, name))
                continue; // only the rows of this name need their password checked
            rows.push_back({{q.value(0).toInt(), stored, q.value(3).toString(), q.value(4).toInt()},
                            q.value(2).toString(),
                            q.value(5).toString()});
        }
    }
    std::optional<Account> found;
    for (const Row &r : rows) {
        if (!r.hash.isEmpty()) {
            if (VerifyPassword(r.hash, password))
                found = r.account;
        } else if (SameLoginText(r.plain, password)) {
            // An account from before passwords were hashed: convert it now.
            RunSql(main, QStringLiteral("UPDATE ZENTARO SET SENHAHASH = ?, SENHA = '' WHERE ID = ?"),
                   {HashPassword(password), r.account.id});
            found = r.account;
        }
    }
    return found;
}

QList<Account> ListAccounts(const QSqlDatabase &main)
{
    QList<Account> list;
    QSqlQuery q = RunSql(main, QStringLiteral("SELECT ID, NOME, MASTER, CHAVE FROM ZENTARO ORDER BY ID"));
    while (q.next())
        list.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt()});
    return list;
}

Account NewAccount(Connections &connections)
{
    Account a;
    a.id = AllocateId(connections, QStringLiteral("ZENTARO"));
    return a;
}

void SaveAccount(const QSqlDatabase &main, const Account &a, const std::optional<QString> &password)
{
    const QString name = a.name.trimmed().toUpper();
    const QString profile = a.profile.trimmed().toUpper();
    const bool exists = SqlValue(main, QStringLiteral("SELECT 1 FROM ZENTARO WHERE ID = ?"), {a.id}).isValid();
    if (!exists) {
        RunSql(main,
               QStringLiteral("INSERT INTO ZENTARO (ID, NOME, SENHA, MASTER, CHAVE, SENHAHASH) VALUES (?, ?, '', ?, ?, ?)"),
               {a.id, name, profile, a.rights, HashPassword(password.value_or(QString()))});
        return;
    }
    if (password) {
        RunSql(main, QStringLiteral("UPDATE ZENTARO SET NOME = ?, MASTER = ?, CHAVE = ?, SENHA = '', SENHAHASH = ? WHERE ID = ?"),
               {name, profile, a.rights, HashPassword(*password), a.id});
    } else {
        RunSql(main, QStringLiteral("UPDATE ZENTARO SET NOME = ?, MASTER = ?, CHAVE = ? WHERE ID = ?"),
               {name, profile, a.rights, a.id});
    }
}

void DeleteAccount(const QSqlDatabase &main, int id)
{
    RunSql(main, QStringLiteral("DELETE FROM ZENTARO WHERE ID = ?"), {id});
}

int RightsSum(const QList<int> &tickedBits)
{
    int sum = 0;
    for (int b : tickedBits)
        sum |= b;
    return sum;
}

} // namespace orlena
