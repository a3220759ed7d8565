#pragma once
// One error type for every database failure, carrying the server's own text so that the
// screen that catches it can show the operator what the server said.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <stdexcept>

namespace orlena {

class DbError : public std::runtime_error {
public:
    DbError(const QString &text, int nativeCode = 0);
    explicit DbError(const QSqlError &error);

    QString text() const { return m_text; }
    int nativeCode() const { return m_nativeCode; }
    // Two transactions changed the same row; the whole transaction may be tried again.
    bool isUpdateConflict() const;
    // The server went away under an open connection.
    bool isConnectionLost() const;

private:
    QString m_text;
    int m_nativeCode = 0;
};

// Prepares and runs a statement with bound values (named ":x" or positional "?"),
// throwing DbError on failure. The returned query is positioned before the first row.
QSqlQuery RunSql(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
// Runs a query that yields one value (or none: an invalid QVariant).
QVariant SqlValue(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

} // namespace orlena
