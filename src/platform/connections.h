#pragma once
// The connection module: the five databases of the system, where they are and the
// connections that reach them.
#include "platform/dberror.h"
#include "platform/firebird.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <stdexcept>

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
    // Throws SettingsRefused when SenhaBanco.ini is needed and others may read it.
    static DatabaseSettings load();
};

// A workstation setting the program will not use as it stands; what() says why and how to mend
// it, for the operator.
class SettingsRefused : public std::runtime_error {
public:
    explicit SettingsRefused(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

// The refusal for a password file that users other than its owner may read; empty when it is
// the owner's alone (or missing). Not checked on Windows, where the folder's rights decide.
QString PasswordFileProblem(const QString &path);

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

    // After a lost server: whether a statement found an attachment gone since the connections
    // were last opened. The next act opens the five again before its first statement (see
    // BeforeStatement), and then calls the notice with RestoredNoticeText.
    bool lost() const { return m_lost; }
    void setRestoredNotice(std::function<void(const QString &)> notice) { m_restoredNotice = std::move(notice); }

private:
    friend void BeforeStatement(const QSqlDatabase &db);
    friend void NoteFailure(const QSqlDatabase &db, const DbError &error);
    friend class TransactionMark;
    QString name(Db which) const;
    bool openInOtherLetterCase(Db which);
    void reopenAfterLoss();
    QString m_prefix;
    ConnectionTarget m_target;
    bool m_lost = false;
    QElapsedTimer m_failedReopen; // since the last try that found the server still away
    int m_transactions = 0;       // transactions in progress on these connections
    std::function<void(const QString &)> m_restoredNotice;
};

// The operator's one line when the connections are back.
inline const QString RestoredNoticeText = QStringLiteral("Conexão com o servidor restabelecida.");

// Every statement and every transaction of the program passes here first (RunSql, UnitOfWork).
// When the connections the database belongs to were lost, they are all closed and opened again
// (in the start order) before the statement runs, once the server answers; a server that still
// does not answer throws DbError (a lost connection) and the next act tries again (statements
// within two seconds of such a try fail at once: an act of several statements waits for an
// unreachable server once, not once per statement). Inside a
// transaction that began before the loss nothing is reopened: that act fails whole (its
// transaction is gone with the attachment) and the next one reconnects.
void BeforeStatement(const QSqlDatabase &db);
// Every failure of a statement or transaction passes here: one that says the server or the
// attachment went away marks the connections lost. (A connection that never opened is not lost:
// it stays as the start left it.)
void NoteFailure(const QSqlDatabase &db, const DbError &error);

// Held while a transaction is in progress on a connection, so that no reconnection happens under it.
class TransactionMark {
public:
    explicit TransactionMark(const QSqlDatabase &db);
    ~TransactionMark();
    TransactionMark(const TransactionMark &) = delete;
    TransactionMark &operator=(const TransactionMark &) = delete;

private:
    QString m_connection;
};

} // namespace orlena
