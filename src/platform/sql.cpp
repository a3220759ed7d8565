#include "platform/sql.h"

#include "platform/connections.h"

#include <QSqlError>
#include <cstring>
#include <stdexcept>

namespace orlena {

namespace {
// A connection that is not open gives the driver nothing to say; the operator still needs to
// hear that the server is out of reach.
DbError failure(const QSqlDatabase &db, const QSqlError &error)
{
    if (!db.isOpen())
        return DbError::notConnected(db.databaseName());
    DbError e(error);
    NoteFailure(db, e);
    return e;
}
} // namespace

SqlRows::SqlRows(QSqlQuery query, QString connection)
    : m_query(std::move(query)), m_record(m_query.record()), m_connection(std::move(connection))
{
}

bool SqlRows::next()
{
    if (m_query.next())
        return true;
    const QSqlError error = m_query.lastError();
    if (error.isValid()) {
        DbError e(error);
        if (!m_connection.isEmpty())
            NoteFailure(QSqlDatabase::database(m_connection, false), e);
        throw e;
    }
    return false;
}

int SqlRows::column(const QString &name) const
{
    for (int i = 0; i < m_record.count(); ++i)
        if (m_record.fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    throw std::logic_error("column not in the result: " + name.toStdString());
}

QVariant SqlRows::value(const char *name)
{
    for (const auto &[key, index] : m_cache)
        if (key == name)
            return m_query.value(index);
    for (const auto &[key, index] : m_cache)
        if (std::strcmp(key, name) == 0)
            return m_query.value(index);
    const int index = column(QLatin1String(name));
    m_cache.emplace_back(name, index);
    return m_query.value(index);
}

QVariant SqlRows::value(const QString &name)
{
    return m_query.value(column(name));
}

void SqlRows::finish()
{
    m_query.clear();
}

SqlRows RunSql(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    BeforeStatement(db);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw failure(db, q.lastError());
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec())
        throw failure(db, q.lastError());
    return SqlRows(std::move(q), db.connectionName());
}

std::optional<QVariant> SqlValue(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    SqlRows rows = RunSql(db, sql, values);
    if (!rows.next())
        return std::nullopt;
    return rows.at(0);
}

QString LikeIgnoringCaseAndAccents(const QString &column, int width, int patternWidth)
{
    // Older databases keep names in WIN1252 or ISO8859_1, whose collations know no accents:
    // the name is read as Unicode first, and compared in the collation that ignores both.
    return QStringLiteral("CAST(%1 AS VARCHAR(%2) CHARACTER SET UTF8) COLLATE UNICODE_CI_AI "
                          "LIKE CAST(? AS VARCHAR(%3) CHARACTER SET UTF8)")
        .arg(column)
        .arg(qMax(width, 1))
        .arg(qMax(patternWidth, 1));
}

namespace {
// The longest list the statement takes, under the 32,765 bytes a text parameter may hold. Its
// characters are plain bytes (OCTETS): in the connection's UTF8 a parameter holds only 8,191, and
// the server's text functions step through bytes without decoding them.
constexpr int CodeListBytes = 30000;
// The longest code is 11 characters ("-2147483648") and its comma.
constexpr qsizetype CodesPerList = CodeListBytes / 12;
} // namespace

QString RowsByCodeStatement(const QString &table, const QString &key, const QStringList &columns)
{
    const QStringList names = QStringList{key} + columns;
    QStringList returns, found, into, take;
    for (qsizetype i = 0; i < names.size(); ++i) {
        returns << QStringLiteral("%1 TYPE OF COLUMN %2.%1").arg(names.at(i), table);
        found << QStringLiteral("DECLARE LIDO%1$ TYPE OF COLUMN %2.%3;").arg(i).arg(table, names.at(i));
        into << QStringLiteral(":LIDO%1$").arg(i);
        take << QStringLiteral("%1 = LIDO%2$;").arg(names.at(i)).arg(i);
    }
    // The local names end in "$", which no column of the program's tables does. Each code's rows
    // are walked for the lowest ID (usually there is one row): asking the server for the first
    // in ID order would sort them, at a quarter of the cost of the lookup.
    return QStringLiteral("EXECUTE BLOCK (LISTA$ VARCHAR(%1) CHARACTER SET OCTETS = ?) RETURNS (%2) AS "
                          "DECLARE INICIO$ INTEGER = 1; DECLARE FIM$ INTEGER; DECLARE CODIGO$ INTEGER; "
                          "DECLARE ID$ TYPE OF COLUMN %5.ID; DECLARE MENOR$ TYPE OF COLUMN %5.ID; "
                          "DECLARE ACHOU$ SMALLINT; %3 "
                          "BEGIN "
                          "  WHILE (INICIO$ < CHAR_LENGTH(LISTA$)) DO BEGIN "
                          "    FIM$ = POSITION(',', LISTA$, INICIO$); "
                          "    CODIGO$ = CAST(SUBSTRING(LISTA$ FROM INICIO$ FOR FIM$ - INICIO$) AS INTEGER); "
                          "    INICIO$ = FIM$ + 1; "
                          "    ACHOU$ = 0; "
                          "    FOR SELECT ID, %4 FROM %5 WHERE %6 = :CODIGO$ INTO :ID$, %7 DO "
                          "      IF (ACHOU$ = 0 OR ID$ < MENOR$) THEN BEGIN "
                          "        ACHOU$ = 1; MENOR$ = ID$; %8 "
                          "      END "
                          "    IF (ACHOU$ = 1) THEN SUSPEND; "
                          "  END "
                          "END")
        .arg(CodeListBytes)
        .arg(returns.join(QStringLiteral(", ")), found.join(QLatin1Char(' ')), names.join(QStringLiteral(", ")), table,
             key, into.join(QStringLiteral(", ")), take.join(QLatin1Char(' ')));
}

QStringList CodeLists(const QList<int> &codes)
{
    QStringList lists;
    for (qsizetype start = 0; start < codes.size(); start += CodesPerList) {
        QString list;
        list.reserve(12 * qMin(CodesPerList, codes.size() - start));
        for (qsizetype i = start; i < qMin(start + CodesPerList, codes.size()); ++i)
            list += QString::number(codes.at(i)) + QLatin1Char(',');
        lists << list;
    }
    return lists;
}

} // namespace orlena
