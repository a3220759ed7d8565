#pragma once
// The connection module: the five databases of the system, where they are and the
// connections that reach them.
#include "platform/firebird.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace orlena {

enum class Db { Main, History, Agenda, Cheques, Photos };

inline constexpr std::array<Db, 5> AllDatabases{Db::Main, Db::History, Db::Agenda, Db::Cheques, Db::Photos};
// The order in which the program opens its connections at start.
inline constexpr std::array<Db, 5> StartOrder{Db::Main, Db::Cheques, Db::Agenda, Db::Photos, Db::History};
// The order used when a failed server is replaced by the local files.
inline constexpr std::array<Db, 5> LocalRetryOrder{Db::Main, Db::Cheques, Db::Agenda, Db::History, Db::Photos};

// "Logon", "Histor", "LogAgenda", "LogCheque", "Fotos".
QString ConnectionName(Db db);
// "ZENTSALAO22.FDB", "ZENTHISTOR22.FDB", "Agenda22.FDB", "ZENTCHEQUES22.FDB", "ZENTFOTOS22.FDB".
QString DatabaseFileName(Db db);

// The path of a database file in a local folder, found in any letter case; the program's own
// spelling when there is none.
QString LocalDatabaseFile(const QString &folder, const QString &name);

// Where this workstation's databases are and how to log in to them.
struct ConnectionTarget {
    QString serverAddress; // empty: local files
    QString localFolder;   // folder of the local files
    QString serverFolder;  // folder of the files on the server, as the server sees it
    DbCredentials credentials;

    bool usesServer() const { return !serverAddress.trimmed().isEmpty(); }
    DbLocation location(Db db) const;
    ConnectionTarget asLocal() const;
};

// Workstation settings of the database connection, file BaseDados.ini:
//   line 1: folder of the databases on the server (default: the Firebird server's data folder)
//   line 2: database user (default SYSDBA)
// The database password comes from the environment variable ORLENA_DB_PASSWORD, else from the
// first line of SenhaBanco.ini (a file only its owner may read), else the installation default.
struct DatabaseSettings {
    QString serverFolder;
    DbCredentials credentials;

    static QString defaultServerFolder();
    static DatabaseSettings load();
};

class Connections {
public:
    // Connection names are prefixed so that tests can hold several workstations in one process.
    explicit Connections(const QString &namePrefix = QString());
    ~Connections();
    Connections(const Connections &) = delete;
    Connections &operator=(const Connections &) = delete;

    void setTarget(const ConnectionTarget &target);
    const ConnectionTarget &target() const { return m_target; }

    QSqlDatabase db(Db which) const;
    bool isOpen(Db which) const;

    struct Failure {
        Db db;
        QString error;
    };
    // Opens the connections in the given order (those already open are skipped); stops at the
    // first that fails.
    std::optional<Failure> open(const std::array<Db, 5> &order);
    void closeAll();

    // The local files that are not there (only meaningful for a local target).
    QStringList missingLocalFiles() const;

private:
    QString name(Db which) const;
    bool openInOtherLetterCase(Db which);
    QString m_prefix;
    ConnectionTarget m_target;
};

} // namespace orlena
