/*
 * Writes and reads the AUDITORIA trail. The operator name lives in one process-wide static that
 * SetAuditOperator sets and every RecordAudit reads. RowsAsText turns the rows an act is about to
 * change into the text stored in ANTES. AuditRows reads rows back for a range of days.
 */
#include "data/audit.h"

#include "platform/sql.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QSysInfo>

namespace orlena {

namespace {

QString &OperatorSlot()
{
    // Function-local static: one name for the whole program, empty until SetAuditOperator is first
    // called.
    static QString name;
    return name;
}

// A value as the trail keeps it: dates as dd/mm/yyyy, numbers as the database gives them.
QString ValueText(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("(nulo)");
    switch (v.metaType().id()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // Blob contents come as bytes and are taken as UTF-8 text.
    case QMetaType::QByteArray: return QString::fromUtf8(v.toByteArray());
    default: return v.toString();
    }
}

} // namespace

void SetAuditOperator(const QString &name)
{
    OperatorSlot() = name.trimmed();
}

QString AuditOperator()
{
    return OperatorSlot();
}

QString AuditWorkstation()
{
    return QSysInfo::machineHostName();
}

// The ID comes from the AUDITORIA generator and QUANDO from CURRENT_TIMESTAMP, so the time is the
// server's, not this desk's; only `before` is written uncut.
void RecordAudit(const QSqlDatabase &db, const QString &act, const QString &key, const QString &before)
{
    // Cut to the columns: the trail must never be the reason an act fails.
    RunSql(db,
           QStringLiteral("INSERT INTO AUDITORIA (ID, QUANDO, USUARIO, ESTACAO, ATO, CHAVE, ANTES) "
                          "VALUES (GEN_ID(AUDITORIA, 1), CURRENT_TIMESTAMP, ?, ?, ?, ?, ?)"),
           {AuditOperator().left(30), AuditWorkstation().left(60), act.left(40), key.left(60), before});
}

QString RowsAsText(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    // Forward-only, since each row is read once, in order.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DbError(query.lastError());
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec())
        throw DbError(query.lastError());
    QStringList lines;
    while (query.next()) {
        const QSqlRecord record = query.record();
        QStringList pairs;
        for (int i = 0; i < record.count(); ++i)
            pairs << record.fieldName(i) + QLatin1Char('=') + ValueText(query.value(i));
        lines << pairs.join(QStringLiteral("; "));
    }
    // next() returning false can also mean a failed fetch, which only lastError shows.
    if (query.lastError().isValid())
        throw DbError(query.lastError());
    return lines.join(QLatin1Char('\n'));
}

QList<AuditRow> AuditRows(const QSqlDatabase &db, const QDate &from, const QDate &to)
{
    QList<AuditRow> list;
    SqlRows rows = RunSql(db,
                          QStringLiteral("SELECT QUANDO, USUARIO, ESTACAO, ATO, CHAVE, ANTES FROM AUDITORIA "
                                         "WHERE QUANDO >= ? AND QUANDO < ? ORDER BY QUANDO, ID"),
                          {QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))});
    while (rows.next()) {
        const QVariant before = rows.value("ANTES");
        list << AuditRow{rows.value("QUANDO").toDateTime(), rows.text("USUARIO"), rows.text("ESTACAO"), rows.text("ATO"),
                         rows.text("CHAVE"),
                         before.typeId() == QMetaType::QByteArray ? QString::fromUtf8(before.toByteArray()) : before.toString()};
    }
    return list;
}

} // namespace orlena
