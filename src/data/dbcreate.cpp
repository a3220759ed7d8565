/*
 * Creates all of the program's databases from nothing and seeds the main one. CreateDatabases
 * validates the seed, refuses when any database already exists or cannot be reached, then creates
 * each file and runs its schema statements and structure upgrade through its own SetupConnection.
 * It then opens them all through a fresh Connections set and writes the first company, cash
 * record, payment method and master user in one transaction. Any failure drops every file this run
 * created and rethrows the original error.
 */
#include "data/dbcreate.h"

#include "data/accounts.h"
#include "data/identity.h"
#include "data/passwords.h"
#include "data/schema.h"
#include "data/transaction.h"
#include "data/upgrade.h"
#include "data/tablewrite.h"
#include "platform/sql.h"

#include <QAtomicInt>
#include <QDir>
#include <QSqlError>

namespace orlena {

DatabasesExist::DatabasesExist(const QStringList &n)
    : std::runtime_error(QString(QStringLiteral("Os bancos de dados já existem: ") + n.join(QStringLiteral(", "))).toStdString()), names(n)
{
}

// Widths are measured after trimming because seedMain stores trimmed values; the first field over
// its width wins, in the listed order. For example, a 41-character company name returns "O nome da
// empresa tem mais de 40 caracteres." An empty result means the seed is valid; an empty password
// passes because CreateDatabases generates one.
QString ValidateSeed(const SeedOptions &seed)
{
    // Holds references to the seed's strings, so the array is valid only within this call.
    struct Field {
        const QString &value;
        int width;
        const char *what;
    };
    const Field fields[] = {{seed.companyName, 40, "O nome da empresa"},
                            {seed.companyAddress, 40, "O endereço"},
                            {seed.companyCity, 20, "A cidade"},
                            {seed.companyState, 2, "O estado"},
                            {seed.masterName, 15, "O nome do usuário"},
                            {seed.masterPassword, 10, "A senha"}};
    for (const Field &f : fields)
        if (f.value.trimmed().size() > f.width)
            return QStringLiteral("%1 tem mais de %2 caracteres.").arg(QString::fromUtf8(f.what)).arg(f.width);
    if (seed.masterName.trimmed().isEmpty())
        return QStringLiteral("Informe o nome do usuário master.");
    return {};
}

namespace {

// A connection of its own for the set-up work, removed when done.
class SetupConnection {
public:
    SetupConnection(const DbLocation &loc, const DbCredentials &cred)
    {
        static QAtomicInt counter;
        // The atomic counter gives each setup its own connection name, so two setups never share
        // one entry in Qt's named-connection registry.
        m_name = QStringLiteral("orlena-setup-%1").arg(counter.fetchAndAddRelaxed(1));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_name);
        db.setHostName(loc.host);
        if (!loc.isLocal())
            db.setPort(loc.port);
        db.setDatabaseName(loc.path);
        db.setUserName(cred.user);
        db.setPassword(cred.password);
        if (!db.open())
            throw DbError(db.lastError());
    }
    // The inner scope lets the local handle go before removeDatabase, which Qt expects before a
    // named connection is removed.
    ~SetupConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    // The false argument returns the existing connection without opening it again.
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

void seedMain(Connections &conns, const SeedOptions &seed, const QString &password)
{
    QSqlDatabase main = conns.db(Db::Main);
    // Ids are taken before the transaction: generator reads are outside transactions anyway.
    const int cashId = AllocateId(conns, QStringLiteral("CONTCAIXA"));
    const int payId = AllocateId(conns, QStringLiteral("FORMAPAGA"));
    const int userId = AllocateId(conns, QStringLiteral("ZENTARO"));
    // Hashed outside the transaction; the real password is stored only in SENHAHASH, while SENHA
    // receives UntypableFiller().
    const QString hash = HashPassword(password);
    // All four seed rows are written in one transaction, so the main database gets either all of
    // them or none.
    RunInTransaction(main, [&](const QSqlDatabase &db) {
        InsertRow(db, QStringLiteral("EMPRESA"),
                  {{"EMPRESA", seed.companyName.trimmed()}, {"ENDERECO", seed.companyAddress.trimmed()},
                   {"CIDADE", seed.companyCity.trimmed()}, {"ESTADO", seed.companyState.trimmed().toUpper()},
                   {"CNPJ", QString()}, {"IESTADUAL", QString()}, {"NUMERADOR", 0}, {"VENDA", 0}, {"FAX", QString()}});
        InsertRow(db, QStringLiteral("CONTCAIXA"), {{"ID", cashId}, {"CAIXA", 0}, {"NUMEDADOR", 0}, {"FECHATEMPO", QStringLiteral("N")}});
        InsertRow(db, QStringLiteral("FORMAPAGA"),
                  {{"ID", payId}, {"NOME", QStringLiteral("DINHEIRO")}, {"VALOR", 0}, {"VALOR1", 0}, {"VALOR2", 0},
                   {"BX", QStringLiteral("S")}, {"CD", 1}});
        InsertRow(db, QStringLiteral("ZENTARO"),
                  {{"ID", userId}, {"NOME", seed.masterName.trimmed().toUpper()}, {"SENHA", UntypableFiller()},
                   {"MASTER", QStringLiteral("S")}, {"RECEBER", QStringLiteral("S")}, {"ESTOQUE", QStringLiteral("S")},
                   {"PAGAR", QStringLiteral("S")}, {"CHAVE", 63}, {"SENHAHASH", hash}});
    });
}

} // namespace

CreateResult CreateDatabases(const ConnectionTarget &target, const SeedOptions &seed)
{
    const QString invalid = ValidateSeed(seed);
    if (!invalid.isEmpty())
        throw DbError(invalid);

    // Every database is probed before anything is created: an unreachable one aborts at once, and
    // all existing ones are collected so the error names each of them.
    QStringList existing;
    for (Db d : AllDatabases) {
        QString error;
        const DbLocation loc = target.location(d);
        switch (ProbeDatabase(loc, target.credentials, &error)) {
        case DbProbe::Exists: existing << loc.displayName(); break;
        case DbProbe::Missing: break;
        case DbProbe::Unreachable: throw DbError(error);
        }
    }
    if (!existing.isEmpty())
        throw DatabasesExist(existing);
    // A local folder is made only when no server is used.
    if (!target.usesServer() && !QDir().mkpath(target.localFolder))
        throw DbError(QStringLiteral("Não foi possível criar a pasta %1").arg(QDir::toNativeSeparators(target.localFolder)));

    CreateResult result;
    result.masterPassword = seed.masterPassword.trimmed();
    // A blank password is replaced by a generated one, and passwordGenerated lets the caller show
    // it.
    if (result.masterPassword.isEmpty()) {
        result.masterPassword = RandomPassword();
        result.passwordGenerated = true;
    }

    std::vector<Db> created;
    try {
        for (Db d : AllDatabases) {
            const DbLocation loc = target.location(d);
            CreateDatabaseFile(loc, target.credentials);
            // Recorded right after the file exists and before connecting, so a failure in the
            // schema or upgrade step still drops this file.
            created.push_back(d);
            // Scoped to one loop pass: each setup connection is closed before the next file is
            // created.
            SetupConnection setup(loc, target.credentials);
            // DDL commits statement by statement: each table must exist before its indexes.
            for (const QString &sql : SchemaStatements(d))
                RunSql(setup.db(), sql);
            RunStructureUpgrade(setup.db(), d);
            result.databases << loc.displayName();
        }
        // Seeding waits until every database exists, then opens them through a separate connection
        // set in StartOrder.
        Connections conns(QStringLiteral("orlena-seed/"));
        conns.setTarget(target);
        if (auto failure = conns.open(StartOrder))
            throw DbError(failure->error);
        seedMain(conns, seed, result.masterPassword);
    } catch (...) {
        // Reached on any failure, including one during seeding after every file exists.
        for (Db d : created) {
            try {
                DropDatabaseFile(target.location(d), target.credentials);
            } catch (const DbError &) {
                // Leave a file we cannot remove; the original error is what matters.
            }
        }
        throw;
    }
    return result;
}

} // namespace orlena
