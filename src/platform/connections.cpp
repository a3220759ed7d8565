#include "platform/connections.h"

#include "platform/firebirdclient.h"
#include "platform/workstation.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>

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

DbLocation ConnectionTarget::location(Db db) const
{
    DbLocation loc;
    if (usesServer()) {
        loc.host = serverAddress.trimmed();
        loc.path = joinPath(serverFolder, DatabaseFileName(db));
    } else {
        loc.path = joinPath(localFolder, DatabaseFileName(db));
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
    const LineFile file = LineFile::load(WorkstationFile(QStringLiteral("BaseDados.ini")));
    DatabaseSettings s;
    s.serverFolder = file.line(1).trimmed();
    if (s.serverFolder.isEmpty())
        s.serverFolder = defaultServerFolder();
    s.credentials.user = file.line(2).trimmed();
    if (s.credentials.user.isEmpty())
        s.credentials.user = QStringLiteral("SYSDBA");
    if (qEnvironmentVariableIsSet("ORLENA_DB_PASSWORD")) {
        s.credentials.password = qEnvironmentVariable("ORLENA_DB_PASSWORD");
    } else {
        const LineFile secret = LineFile::load(WorkstationFile(QStringLiteral("SenhaBanco.ini")));
        s.credentials.password = secret.line(1);
        if (s.credentials.password.isEmpty())
            s.credentials.password = QStringLiteral("pinecrest");
    }
    return s;
}

Connections::Connections(const QString &namePrefix) : m_prefix(namePrefix)
{
    for (Db d : AllDatabases)
        QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name(d));
}

Connections::~Connections()
{
    closeAll();
    for (Db d : AllDatabases)
        QSqlDatabase::removeDatabase(name(d));
}

QString Connections::name(Db which) const
{
    return m_prefix + ConnectionName(which);
}

void Connections::setTarget(const ConnectionTarget &target)
{
    closeAll();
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
        if (!c.open())
            return Failure{d, c.lastError().text()};
    }
    return std::nullopt;
}

void Connections::closeAll()
{
    ClearStaleInterruption();
    for (Db d : AllDatabases) {
        QSqlDatabase c = db(d);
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
