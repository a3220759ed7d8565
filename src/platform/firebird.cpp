/*
 * Calls the Firebird client library directly to name locations, probe for database files, and
 * create or drop them. Each attach first clears a leftover errno and sends a parameter block with
 * the user and password. Failures become DbError, carrying the interpreted status text and its
 * SQLCODE. AttachFoundNoFile reads the codes of a failed attach, so that ProbeDatabase can tell a
 * missing file from a server it cannot use.
 */
#include "platform/firebird.h"

#include "platform/dberror.h"
#include "platform/firebirdclient.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <ibase.h>

namespace orlena {

QString DbLocation::clientName() const
{
    if (isLocal())
        return path;
    // Host " srv ", port 3050 and path "/data/x.fdb" give "srv/3050:/data/x.fdb".
    return host.trimmed() + QLatin1Char('/') + QString::number(port) + QLatin1Char(':') + path;
}

QString DbLocation::displayName() const
{
    if (isLocal())
        return QDir::toNativeSeparators(path);
    return host.trimmed() + QLatin1Char(':') + path;
}

namespace {

QString statusText(const ISC_STATUS *status)
{
    QString text;
    const ISC_STATUS *p = status;
    char buf[1024];
    // Each call writes one message and advances p through the vector; it returns false at the end.
    // The messages are joined by newlines.
    while (fb_interpret(buf, sizeof buf, &p)) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QString::fromUtf8(buf);
    }
    return text;
}

int sqlCode(const ISC_STATUS *status)
{
    return static_cast<int>(isc_sqlcode(status));
}

QByteArray quoted(const QString &s)
{
    QString q = s;
    // Doubling apostrophes keeps a path or password as one SQL literal: O'Neil becomes 'O''Neil'.
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QByteArray("'") + q.toUtf8() + "'";
}

// Database parameter block with the user name and password.
QByteArray credentialsDpb(const DbCredentials &cred)
{
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    auto add = [&dpb](char tag, const QByteArray &value) {
        dpb.append(tag);
        // Each item is a tag, one length byte and the value, so a value longer than 255 bytes is
        // cut to 255.
        dpb.append(char(qMin<qsizetype>(value.size(), 255)));
        dpb.append(value.left(255));
    };
    add(char(isc_dpb_user_name), cred.user.toUtf8());
    add(char(isc_dpb_password), cred.password.toUtf8());
    return dpb;
}

bool attach(const DbLocation &where, const DbCredentials &cred, isc_db_handle *handle, ISC_STATUS_ARRAY status)
{
    ClearStaleInterruption();
    const QByteArray name = QFile::encodeName(where.clientName());
    const QByteArray dpb = credentialsDpb(cred);
    isc_attach_database(status, 0, name.constData(), handle, static_cast<short>(dpb.size()), dpb.constData());
    // An error vector starts with 1 followed by a non-zero code; a success leaves the second slot
    // zero.
    return !(status[0] == 1 && status[1]);
}

} // namespace

DbProbe ProbeDatabase(const DbLocation &where, const DbCredentials &cred, QString *error)
{
    // A local file is only looked for, not attached, so an unreadable file still counts as Exists.
    if (where.isLocal())
        return QFileInfo::exists(where.path) ? DbProbe::Exists : DbProbe::Missing;
    ISC_STATUS_ARRAY status{};
    isc_db_handle handle = 0;
    if (attach(where, cred, &handle, status)) {
        isc_detach_database(status, &handle);
        return DbProbe::Exists;
    }
    // The server's text is given only for Unreachable, the case the caller cannot settle alone.
    if (AttachFoundNoFile(status))
        return DbProbe::Missing;
    if (error)
        *error = statusText(status);
    return DbProbe::Unreachable;
}

bool AttachFoundNoFile(const std::intptr_t *status)
{
    constexpr ISC_STATUS WinFileNotFound = 2; // ERROR_FILE_NOT_FOUND
    constexpr ISC_STATUS WinPathNotFound = 3; // ERROR_PATH_NOT_FOUND
    bool ioError = false;
    bool openFailed = false;
    // The vector holds kind/value pairs; stopping one slot short keeps status[i + 1] inside the
    // array.
    for (int i = 0; i < ISC_STATUS_LENGTH - 1 && status[i] != isc_arg_end;) {
        const ISC_STATUS kind = status[i];
        const ISC_STATUS value = status[i + 1];
        switch (kind) {
        case isc_arg_gds:
            ioError = ioError || value == isc_io_error;
            // An open error counts only after an I/O error has been seen earlier in the vector.
            openFailed = openFailed || (ioError && value == isc_io_open_err);
            break;
        case isc_arg_unix:
            // Once an I/O error has been seen, the operating system's code decides outright.
            if (ioError)
                return value == ENOENT;
            break;
        case isc_arg_win32:
            if (ioError)
                return value == WinFileNotFound || value == WinPathNotFound;
            break;
        default:
            break;
        }
        // A counted string takes three slots: kind, length and pointer.
        i += kind == isc_arg_cstring ? 3 : 2; // a counted string carries its length and its text
    }
    return openFailed;
}

void CreateDatabaseFile(const DbLocation &where, const DbCredentials &cred, const QString &charset)
{
    // Checked before any attach, so set-up under way stops before its next database.
    if (EndRequested())
        throw DbError(QStringLiteral("Interrompido: o programa recebeu ordem de terminar."));
    ClearStaleInterruption();
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    const QByteArray sql = "CREATE DATABASE " + quoted(where.clientName()) + " USER " + quoted(cred.user)
        + " PASSWORD " + quoted(cred.password) + " PAGE_SIZE 8192 DEFAULT CHARACTER SET " + charset.toLatin1();
    // The statement leaves the new database attached through db, which is detached next.
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), SQL_DIALECT_V6, nullptr))
        throw DbError(statusText(status), sqlCode(status));
    isc_detach_database(status, &db);
}

void DropDatabaseFile(const DbLocation &where, const DbCredentials &cred)
{
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    if (!attach(where, cred, &db, status))
        throw DbError(statusText(status), sqlCode(status));
    if (isc_drop_database(status, &db))
        throw DbError(statusText(status), sqlCode(status));
}

} // namespace orlena
