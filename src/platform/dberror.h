#pragma once
// One error type for every database failure, carrying the server's own text so that the
// screen that catches it can show the operator what the server said.
#include <QSqlError>
#include <QString>
#include <stdexcept>

namespace orlena {

class DbError : public std::runtime_error {
public:
    DbError(const QString &text, int nativeCode = 0);
    explicit DbError(const QSqlError &error);
    // A statement sent over a connection that is not open.
    static DbError notConnected(const QString &database);

    QString text() const { return m_text; }
    int nativeCode() const { return m_nativeCode; }
    // Two transactions changed the same row; the whole transaction may be tried again.
    bool isUpdateConflict() const;
    // The server cannot be reached: the network, the server or the attachment went away.
    bool isConnectionLost() const;

private:
    QString m_text;
    int m_nativeCode = 0;
    bool m_notConnected = false;
};

} // namespace orlena
