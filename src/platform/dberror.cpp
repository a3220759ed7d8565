#include "platform/dberror.h"

namespace orlena {

namespace {
// Firebird's SQLCODE-style native codes as the QIBASE driver reports them.
constexpr int UpdateConflict = -913;
constexpr int ConnectionLost = -902;

QString errorText(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    const QString d = e.driverText().trimmed();
    if (t.isEmpty())
        return d;
    if (!d.isEmpty() && !t.contains(d))
        t = d + QStringLiteral("\n") + t;
    return t;
}
} // namespace

DbError::DbError(const QString &text, int nativeCode)
    : std::runtime_error(text.toStdString()), m_text(text), m_nativeCode(nativeCode)
{
}

DbError::DbError(const QSqlError &error)
    : DbError(errorText(error), error.nativeErrorCode().toInt())
{
}

bool DbError::isUpdateConflict() const
{
    return m_nativeCode == UpdateConflict || m_text.contains(QStringLiteral("update conflicts with concurrent update"));
}

bool DbError::isConnectionLost() const
{
    return m_nativeCode == ConnectionLost;
}

QSqlQuery RunSql(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(q.lastError());
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec())
        throw DbError(q.lastError());
    return q;
}

QVariant SqlValue(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = RunSql(db, sql, values);
    QVariant v;
    if (q.next())
        v = q.value(0);
    return v;
}

} // namespace orlena
