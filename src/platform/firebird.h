#pragma once
// What Qt's driver cannot do: create and drop database files, and tell a missing file from
// other failures.
#include <QString>
#include <cstdint>

namespace orlena {

// Where a database lives: a local file (host empty, opened by the embedded engine) or a file
// on a Firebird server (host, and the path as the server sees it).
struct DbLocation {
    QString host;
    QString path;
    int port = 3050;

    bool isLocal() const { return host.trimmed().isEmpty(); }
    // The name the client library understands: "host/port:path" or the path alone.
    QString clientName() const;
    // The name shown to people: "host:path" or the path alone.
    QString displayName() const;
};

struct DbCredentials {
    QString user;
    QString password;
};

enum class DbProbe { Exists, Missing, Unreachable };

// Whether the database file is there: for a local file by looking at it, on a server by
// attaching. *error receives the server's text when it cannot be told.
DbProbe ProbeDatabase(const DbLocation &where, const DbCredentials &cred, QString *error = nullptr);

// Whether the status vector of a failed attach says the file could not be opened because it is
// not there, read from its codes alone: the server words its messages in its own language.
// The I/O error carries the operating system's code when the engine runs in this process (ENOENT)
// and may from a Windows server (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND); the Firebird 3
// network protocol turns it into the server's text, and then the open error itself is all there
// is to go by (a file the server may not read then counts as missing, and creating it fails with
// the server's reason).
bool AttachFoundNoFile(const std::intptr_t *status);

// Creates an empty database with 8 KiB pages and the given default character set (UTF8 for
// every database the program makes). Throws DbError, also once the process has been told to
// end: set-up under way stops at its next database.
void CreateDatabaseFile(const DbLocation &where, const DbCredentials &cred, const QString &charset = QStringLiteral("UTF8"));

// Removes a database file through the engine. Throws DbError.
void DropDatabaseFile(const DbLocation &where, const DbCredentials &cred);

} // namespace orlena
