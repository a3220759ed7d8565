#pragma once
// The audit trail of acts that change money or stock after the fact: a sale cancelled, a
// comanda deleted, a receivable entry deleted, commissions released or held, a cash session
// reopened, a stock movement corrected or deleted, files cleaned up, a user's rights changed.
// Each act writes one AUDITORIA row in its own transaction, so the row exists exactly when the
// act happened. The program only ever adds rows to it.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

namespace orlena {

// Who works at this desk, as the trail names them: set at login (and by the tools).
void SetAuditOperator(const QString &name);
QString AuditOperator();
// This workstation's name, as the trail names it.
QString AuditWorkstation();

// Writes one row of the trail with the server's time, in the transaction the act runs in (db
// is the main database's connection of that transaction). `key` names the record (for example
// "NOTA 123"), `before` the values the act changed or removed. Throws DbError.
void RecordAudit(const QSqlDatabase &db, const QString &act, const QString &key, const QString &before);

// The rows `sql` selects as text, one row a line of "COLUMN=value" pairs: what an act is about
// to change or remove, read in the act's own transaction. Empty when it selects nothing.
QString RowsAsText(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

struct AuditRow {
    QDateTime when;
    QString user;
    QString workstation;
    QString act;
    QString key;
    QString before;
};

// The trail from one day to another (both included), oldest first. Throws DbError.
QList<AuditRow> AuditRows(const QSqlDatabase &db, const QDate &from, const QDate &to);

} // namespace orlena
