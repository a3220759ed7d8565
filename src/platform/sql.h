#pragma once
// The one way the program talks SQL: statements prepared with bound values, rows walked so that
// a failure the server reports while rows are fetched is never mistaken for "no more rows".
#include "platform/dberror.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

namespace orlena {

// The rows of one statement. Firebird reports many failures (a value too long for its
// parameter, a division by zero, a bad cast, a lost connection) only when a row is fetched,
// so next() throws DbError instead of ending the walk as if the rows had run out.
class SqlRows {
public:
    // `connection` names the connection the rows come from, so that a lost server met while
    // fetching is noted (NoteFailure).
    explicit SqlRows(QSqlQuery query, QString connection = QString());
    SqlRows(SqlRows &&) noexcept = default;
    SqlRows &operator=(SqlRows &&) noexcept = default;

    // Moves to the next row; false at the end. Throws DbError when the fetch failed.
    bool next();

    // A column of the current row by its name in the result (any letter case). Asking for a
    // column the statement does not return is a fault of the code: std::logic_error.
    QVariant value(const char *column);
    QVariant value(const QString &column);
    // Columns are read by name; a number here would silently become a null name.
    QVariant value(int) = delete;
    // A column by its position, for statements that return one value.
    QVariant at(int index) const { return m_query.value(index); }
    QString text(const char *column) { return value(column).toString(); }
    int integer(const char *column) { return value(column).toInt(); }
    double number(const char *column) { return value(column).toDouble(); }

    // Rows changed by an INSERT, UPDATE or DELETE.
    int rowsAffected() const { return m_query.numRowsAffected(); }

    // Ends the statement now (a statement with RETURNING holds its transaction until then).
    void finish();

private:
    int column(const QString &name) const;

    QSqlQuery m_query;
    QSqlRecord m_record;
    QString m_connection;
    // Column names are literals in the code: found once by pointer, then reused.
    std::vector<std::pair<const char *, int>> m_cache;
};

// Prepares and runs a statement with bound values (positional "?" or named ":x", bound in
// order). Throws DbError on failure, with the server's text. After a lost server the connections
// are opened again first (BeforeStatement).
SqlRows RunSql(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

// The first column of the first row; std::nullopt when the statement returned no row (a row
// whose value is NULL gives a null QVariant). Throws DbError when the statement or the fetch
// failed, so "nothing there" and "could not be read" never look alike.
std::optional<QVariant> SqlValue(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

// The condition "the text column `column` (at most `width` characters, in any character set)
// matches the LIKE pattern bound at its "?"", ignoring letter case and accents: "%JESS%" finds
// "JÉSSICA" and "Jéssica". `patternWidth`: the longest pattern that is bound. `column` is a name
// of the code's own, never typed text.
QString LikeIgnoringCaseAndAccents(const QString &column, int width, int patternWidth);

// Runs `sql`, whose "%1" stands for a list of bound values, over `values` in batches of `batch`
// (a statement takes only so many values), handing each row to `each`.
template <typename Each>
void RunSqlInBatches(const QSqlDatabase &db, const QString &sql, const QVariantList &values, Each each,
                     qsizetype batch = 200)
{
    for (qsizetype start = 0; start < values.size(); start += batch) {
        const QVariantList part = values.mid(start, batch);
        const QStringList marks(part.size(), QStringLiteral("?"));
        SqlRows rows = RunSql(db, sql.arg(marks.join(QLatin1Char(','))), part);
        while (rows.next())
            each(rows);
    }
}

// The statement ForEachRowByCode runs: `key` and `columns` of `table`, looked up by the server
// for each code of a bound text list ("12,7,-3,"). Names are the code's own, never typed text.
QString RowsByCodeStatement(const QString &table, const QString &key, const QStringList &columns);
// `codes` as the lists that statement takes, a few thousand codes in each.
QStringList CodeLists(const QList<int> &codes);

// For each of `codes`, the row of `table` whose integer column `key` holds it, handed to `each`
// with the columns `key` and `columns` under their own names; where a code repeats (an older
// database without the unique key) the row recorded first, the lowest ID, and a code no row holds
// gives nothing. The codes go to the server as one bound text per few thousand, which it takes
// apart and looks up one by one through the index: an IN list of the same codes costs a
// statement prepared for every two hundred and, for every row it finds, a comparison with each
// code of its list, six times the lookups themselves.
template <typename Each>
void ForEachRowByCode(const QSqlDatabase &db, const QString &table, const QString &key, const QStringList &columns,
                      const QList<int> &codes, Each each)
{
    if (codes.isEmpty())
        return;
    const QString sql = RowsByCodeStatement(table, key, columns);
    for (const QString &list : CodeLists(codes)) {
        SqlRows rows = RunSql(db, sql, {list});
        while (rows.next())
            each(rows);
    }
}

} // namespace orlena
