#pragma once
// User accounts (ZENTARO rows): finding the account a name and password belong to, and
// keeping the list. Passwords are kept as hashes (SENHAHASH); an account from an older
// database that still has its password in SENHA logs in once and is converted on the spot.
#include "data/session.h"
#include "platform/connections.h"

#include <QList>
#include <QString>
#include <optional>

namespace orlena {

// The rights bits and their captions, in the order the screens show them.
struct RightDef {
    int bit;
    const char *caption;
};
inline constexpr RightDef Rights[] = {{1, "Fechar/Abrir Caixa"},
                                      {2, "Imprimir Caixa"},
                                      {4, "Acessar Cadastro de Produtos"},
                                      {8, "Acessar Contas a Receber"},
                                      {16, "Acessar Contas a Pagar"},
                                      {32, "Movimentar Estoque (entrada/Saida)"}};

struct Account {
    int id = 0;
    QString name;    // NOME as stored
    QString profile; // MASTER: "S", "N", "G", "C"
    int rights = 0;  // CHAVE
};

// Both sides trimmed and compared without regard to letter case.
bool SameLoginText(const QString &stored, const QString &typed);

// Table order is the order the rows were made in (their IDs, which come from the generator).

// Walks every account in table order; each whose name and password match replaces the one
// found before, so the last matching row wins. Throws DbError.
std::optional<Account> FindAccount(Connections &connections, const QString &name, const QString &password);

// Hashes every password an older version kept as typed (SENHAHASH empty), so that no account,
// used or not, keeps a readable password. Returns how many were hashed. Throws DbError.
int HashPlainPasswords(const QSqlDatabase &main);

// What the login screen needs from a successful login: the account and the company it works for.
struct SignedIn {
    Account account;
    CompanyValues company;
};
// The login rule: the company values, then the account the name and password belong to;
// nothing when no account matches. Throws DbError when either cannot be read.
std::optional<SignedIn> SignIn(Connections &connections, const QString &name, const QString &password);

// All accounts in table order.
QList<Account> ListAccounts(const QSqlDatabase &main);

// A new account row with its own ID; name, password and profile empty, no rights.
Account NewAccount(Connections &connections);

// Stores the account. With `loaded` (the stored account as the screen showed it) only the name,
// profile and rights that differ from it are written; without it the row is inserted with them
// all. A password, when given, is stored as its hash. Throws DbError, also when the stored account
// is not there any more (deleted at another desk).
void SaveAccount(const QSqlDatabase &main, const std::optional<Account> &loaded, const Account &account,
                 const std::optional<QString> &password);

// What SENHA holds once an account's password lives in SENHAHASH: random text no one can type
// (it holds characters no keyboard field gives), so that a workstation still running an older
// version, which compares SENHA as typed, refuses the account instead of opening it with an
// empty password.
QString UntypableFiller();

void DeleteAccount(const QSqlDatabase &main, int id);

// The sum of the bits of the ticked rights.
int RightsSum(const QList<int> &tickedBits);

} // namespace orlena
