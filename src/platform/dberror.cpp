/*
 * Builds DbError from plain text or from a Qt SQL error, and sorts failures by their native code
 * into update conflicts that may be retried and lost connections. errorText merges the driver's
 * and the server's texts. notConnected marks a statement sent over a closed connection, which
 * counts as lost whatever its code.
 */
#include "platform/dberror.h"

namespace orlena {

namespace {
// Firebird's SQLCODE-style native codes as the QIBASE driver reports them.
constexpr int UpdateConflict = -913;
// -902: network errors, a closed or shut-down attachment; -904: an unavailable database.
constexpr int ConnectionFailure = -902;
constexpr int UnavailableDatabase = -904;

QString errorText(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    const QString d = e.driverText().trimmed();
    if (t.isEmpty())
        return d;
    // The driver's text goes first unless the server's text already contains it: driver "Unable to
    // execute" and server "lock conflict" give "Unable to execute\nlock conflict".
    if (!d.isEmpty() && !t.contains(d))
        t = d + QStringLiteral("\n") + t;
    return t;
}
} // namespace

DbError::DbError(const QString &text, int nativeCode)
    : std::runtime_error(text.toStdString()), m_text(text), m_nativeCode(nativeCode)
{
}

// An empty or non-numeric native code converts to 0, which is neither a conflict nor a loss.
DbError::DbError(const QSqlError &error)
    : DbError(errorText(error), error.nativeErrorCode().toInt())
{
}

DbError DbError::notConnected(const QString &database)
{
    DbError e(QStringLiteral("Sem conexão com o banco de dados %1.").arg(database), ConnectionFailure);
    e.m_notConnected = true;
    return e;
}

bool DbError::isUpdateConflict() const
{
    return m_nativeCode == UpdateConflict;
}

bool DbError::isConnectionLost() const
{
    return m_notConnected || m_nativeCode == ConnectionFailure || m_nativeCode == UnavailableDatabase;
}

} // namespace orlena
