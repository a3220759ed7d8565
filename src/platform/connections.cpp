#include "platform/connections.h"

#include "platform/catalog.h"
#include "platform/firebirdclient.h"
#include "platform/settingsfile.h"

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
    if (qEnvironmentVariableIsSet("ORLENA_DB_PASSWORD"))
        s.credentials.password = qEnvironmentVariable("ORLENA_DB_PASSWORD");
    else
        s.credentials.password = SettingsFile<SenhaBanco>(QStringLiteral("SenhaBanco.ini"))
                                     .text(1, &SenhaBanco::password, QStringLiteral("pinecrest"))
                                     .read()
                                     .password;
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
