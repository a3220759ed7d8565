#include "platform/connections.h"

#include "platform/catalog.h"
#include "platform/firebirdclient.h"
#include "platform/settingsfile.h"

#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <QSqlError>
#include <mutex>

namespace orlena {

QString ConnectionName(Db db)
{
    switch (db) {
    case Db::Main: return QStringLiteral("Logon");
    case Db::History: return QStringLiteral("Histor");
    case Db::Agenda: return QStringLiteral("LogAgenda");
    case Db::Cheques: return QStringLiteral("LogCheque");
    case Db::Photos: return QStringLiteral("Fotos");
    }
    return {};
}

QString DatabaseFileName(Db db)
{
    switch (db) {
    case Db::Main: return QStringLiteral("ZENTSALAO22.FDB");
    case Db::History: return QStringLiteral("ZENTHISTOR22.FDB");
    case Db::Agenda: return QStringLiteral("Agenda22.FDB");
    case Db::Cheques: return QStringLiteral("ZENTCHEQUES22.FDB");
    case Db::Photos: return QStringLiteral("ZENTFOTOS22.FDB");
    }
    return {};
}

namespace {
QString joinPath(const QString &folder, const QString &file)
{
    if (folder.isEmpty())
        return file;
    const QChar last = folder.back();
    if (last == QLatin1Char('/') || last == QLatin1Char('\\'))
        return folder + file;
    // A server folder written the Windows way keeps its backslashes.
    const QChar sep = folder.contains(QLatin1Char('\\')) ? QLatin1Char('\\') : QLatin1Char('/');
    return folder + sep + file;
}
} // namespace

// Files copied from Windows keep whatever letter case they had there (AGENDA22.FDB), and a
// case-sensitive file system would not find them under the program's own spelling.
QString LocalDatabaseFile(const QString &folder, const QString &name)
{
    const QString exact = joinPath(folder, name);
    if (folder.isEmpty() || QFileInfo::exists(exact))
        return exact;
    const QStringList found = QDir(folder).entryList({name}, QDir::Files | QDir::Hidden, QDir::Name);
    return found.isEmpty() ? exact : joinPath(folder, found.first());
}

DbLocation ConnectionTarget::location(Db db) const
{
    DbLocation loc;
    if (usesServer()) {
        loc.host = serverAddress.trimmed();
        loc.path = joinPath(serverFolder, DatabaseFileName(db));
    } else {
        loc.path = LocalDatabaseFile(localFolder, DatabaseFileName(db));
    }
    return loc;
}

ConnectionTarget ConnectionTarget::asLocal() const
{
    ConnectionTarget t = *this;
    t.serverAddress.clear();
    return t;
}

QString DatabaseSettings::defaultServerFolder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\Zentaro\\salao");
#else
    return QStringLiteral("/var/lib/firebird/3.0/data");
#endif
}

DatabaseSettings DatabaseSettings::load()
{
    // BaseDados.ini: line 1 the folder of the databases on the server, line 2 the database user.
    struct BaseDados {
        QString serverFolder;
        QString user;
    };
    // SenhaBanco.ini: line 1 the database password.
    struct SenhaBanco {
        QString password;
    };
    const BaseDados base = SettingsFile<BaseDados>(QStringLiteral("BaseDados.ini"))
                               .text(1, &BaseDados::serverFolder, defaultServerFolder())
                               .text(2, &BaseDados::user, QStringLiteral("SYSDBA"))
                               .read();
    DatabaseSettings s;
    s.serverFolder = base.serverFolder;
    s.credentials.user = base.user;
    if (qEnvironmentVariableIsSet("ORLENA_DB_PASSWORD")) {
        s.credentials.password = qEnvironmentVariable("ORLENA_DB_PASSWORD");
        return s;
    }
    const auto file = SettingsFile<SenhaBanco>(QStringLiteral("SenhaBanco.ini"))
                          .text(1, &SenhaBanco::password, QStringLiteral("pinecrest"));
    // The password opens every database of the salon: a copy others can read is no secret.
    const QString problem = PasswordFileProblem(file.path());
    if (!problem.isEmpty())
        throw SettingsRefused(problem);
    s.credentials.password = file.read().password;
    return s;
}

QString PasswordFileProblem(const QString &path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return {};
#else
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther;
    if (!(info.permissions() & others))
        return {};
    return QStringLiteral("O arquivo %1 guarda a senha do banco de dados e pode ser lido por outros usuários "
                          "deste computador.\r\nDeixe-o só para o seu dono e tente de novo:\r\n    chmod 600 %1")
        .arg(QDir::toNativeSeparators(path));
#endif
}

namespace {
// The Connections each connection name belongs to, so that a statement's failure and the next
// act find the five connections of its workstation. Tests hold several workstations, some on
// threads of their own, hence the lock; each Connections is used by one thread only.
std::mutex &ownersLock()
{
    static std::mutex lock;
    return lock;
}
QHash<QString, Connections *> &owners()
{
    static QHash<QString, Connections *> map;
    return map;
}
Connections *ownerOf(const QString &connectionName)
{
    const std::lock_guard<std::mutex> guard(ownersLock());
    return owners().value(connectionName, nullptr);
}
} // namespace

Connections::Connections(const QString &namePrefix) : m_prefix(namePrefix)
{
    const std::lock_guard<std::mutex> guard(ownersLock());
    for (Db d : AllDatabases) {
        QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name(d));
        owners().insert(name(d), this);
    }
}

Connections::~Connections()
{
    closeAll();
    const std::lock_guard<std::mutex> guard(ownersLock());
    for (Db d : AllDatabases) {
        owners().remove(name(d));
        QSqlDatabase::removeDatabase(name(d));
    }
}

void Connections::reopenAfterLoss()
{
    // Every attachment of a lost server is dead, whether a statement has met it yet or not: all
    // five are opened again, so the operator meets the loss once, not once per database.
    if (m_failedReopen.isValid() && m_failedReopen.elapsed() < 2000)
        throw DbError(QStringLiteral("O servidor ainda não respondeu."), -902);
    closeAll();
    if (auto failure = open(StartOrder)) {
        m_failedReopen.start();
        throw DbError(failure->error, -902);
    }
    m_failedReopen.invalidate();
    m_lost = false;
    if (m_restoredNotice)
        m_restoredNotice(RestoredNoticeText);
}

void BeforeStatement(const QSqlDatabase &db)
{
    Connections *owner = ownerOf(db.connectionName());
    if (!owner || !owner->m_lost)
        return;
    if (owner->m_transactions > 0)
        throw DbError(QStringLiteral("A conexão com o servidor caiu no meio desta operação; nada dela foi gravado."),
                      -902);
    owner->reopenAfterLoss();
}

void NoteFailure(const QSqlDatabase &db, const DbError &error)
{
    if (!error.isConnectionLost() || !db.isOpen())
        return;
    if (Connections *owner = ownerOf(db.connectionName()))
        owner->m_lost = true;
}

TransactionMark::TransactionMark(const QSqlDatabase &db) : m_connection(db.connectionName())
{
    if (Connections *owner = ownerOf(m_connection))
        ++owner->m_transactions;
}

TransactionMark::~TransactionMark()
{
    if (Connections *owner = ownerOf(m_connection))
        --owner->m_transactions;
}

QString Connections::name(Db which) const
{
    return m_prefix + ConnectionName(which);
}

void Connections::setTarget(const ConnectionTarget &target)
{
    closeAll();
    m_lost = false;
    m_failedReopen.invalidate();
    m_target = target;
    for (Db d : AllDatabases) {
        QSqlDatabase db = QSqlDatabase::database(name(d), false);
        const DbLocation loc = target.location(d);
        db.setHostName(loc.host);
        db.setPort(loc.isLocal() ? -1 : loc.port);
        db.setDatabaseName(loc.path);
        db.setUserName(target.credentials.user);
        db.setPassword(target.credentials.password);
    }
}

QSqlDatabase Connections::db(Db which) const
{
    return QSqlDatabase::database(name(which), false);
}

bool Connections::isOpen(Db which) const
{
    return db(which).isOpen();
}

std::optional<Connections::Failure> Connections::open(const std::array<Db, 5> &order)
{
    ClearStaleInterruption();
    for (Db d : order) {
        QSqlDatabase c = db(d);
        if (c.isOpen())
            continue;
        if (c.open())
            continue;
        const Failure failure{d, c.lastError().text()};
        if (!m_target.usesServer() || !openInOtherLetterCase(d))
            return failure;
    }
    return std::nullopt;
}

bool Connections::openInOtherLetterCase(Db which)
{
    // Files copied from Windows onto a Linux server keep the letter case they had there; the
    // server cannot be asked for a folder listing, so the usual spellings are tried.
    DbLocation loc = m_target.location(which);
    if (ProbeDatabase(loc, m_target.credentials) != DbProbe::Missing)
        return false;
    const QString name = DatabaseFileName(which);
    const int cut = int(loc.path.size() - name.size());
    for (const QString &variant : {name.toUpper(), name.toLower()}) {
        if (variant == name)
            continue;
        loc.path = loc.path.left(cut) + variant;
        if (ProbeDatabase(loc, m_target.credentials) != DbProbe::Exists)
            continue;
        QSqlDatabase c = db(which);
        c.setDatabaseName(loc.path);
        if (c.open())
            return true;
    }
    db(which).setDatabaseName(m_target.location(which).path);
    return false;
}

void Connections::closeAll()
{
    ClearStaleInterruption();
    for (Db d : AllDatabases) {
        QSqlDatabase c = db(d);
        // Another target may hold other databases: what was learnt of these goes with them.
        ForgetCatalog(c);
        if (c.isOpen())
            c.close();
    }
}

QStringList Connections::missingLocalFiles() const
{
    QStringList missing;
    const ConnectionTarget local = m_target.asLocal();
    for (Db d : AllDatabases) {
        const QString path = local.location(d).path;
        if (!QFileInfo::exists(path))
            missing << QDir::toNativeSeparators(path);
    }
    return missing;
}

} // namespace orlena
