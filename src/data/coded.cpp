#include "data/coded.h"

#include "data/identity.h"
#include "data/schema.h"
#include "data/transaction.h"
#include "platform/sql.h"

namespace orlena {

namespace {

// Table and column names come from the code's own CodedTable constants; checked against the
// schema all the same, so a slip can never put other text into a statement.
void checkNames(const CodedTable &t)
{
    const TableDef *def = FindTable(QLatin1String(t.table));
    if (!def || !FindColumn(*def, QLatin1String(t.codeColumn)))
        throw std::logic_error(std::string("unknown coded table ") + t.table + "." + t.codeColumn);
}

QString name(const char *n)
{
    return QLatin1String(n);
}

} // namespace

std::optional<QVariant> MoveCode(const QSqlDatabase &db, const CodedTable &t, Move move, const QVariant &from)
{
    checkNames(t);
    const QString c = name(t.codeColumn);
    QString sql;
    QVariantList values;
    switch (move) {
    case Move::First: sql = QStringLiteral("SELECT MIN(%1) AS CODE FROM %2"); break;
    case Move::Last: sql = QStringLiteral("SELECT MAX(%1) AS CODE FROM %2"); break;
    case Move::Next: sql = QStringLiteral("SELECT MIN(%1) AS CODE FROM %2 WHERE %1 > ?"); values << from; break;
    case Move::Previous: sql = QStringLiteral("SELECT MAX(%1) AS CODE FROM %2 WHERE %1 < ?"); values << from; break;
    }
    if ((move == Move::Next || move == Move::Previous) && (!from.isValid() || from.isNull()))
        return MoveCode(db, t, move == Move::Next ? Move::First : Move::Last);
    const std::optional<QVariant> v = SqlValue(db, sql.arg(c, name(t.table)), values);
    if (!v || v->isNull())
        return std::nullopt;
    return *v;
}

int NextFreeCode(const QSqlDatabase &db, const CodedTable &t)
{
    checkNames(t);
    const std::optional<QVariant> v =
        SqlValue(db, QStringLiteral("SELECT MAX(%1) AS CODE FROM %2").arg(name(t.codeColumn), name(t.table)));
    return (v && !v->isNull() ? v->toInt() : 0) + 1;
}

bool CodeExists(const QSqlDatabase &db, const CodedTable &t, const QVariant &code)
{
    checkNames(t);
    return SqlValue(db, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(name(t.table), name(t.codeColumn)), {code})
        .has_value();
}

std::optional<ColumnValues> LoadByCode(const QSqlDatabase &db, const CodedTable &t, const QVariant &code,
                                       const QStringList &columns)
{
    checkNames(t);
    const TableDef *def = FindTable(name(t.table));
    QStringList checked;
    for (const QString &col : columns) {
        const ColumnDef *c = FindColumn(*def, col);
        if (!c)
            throw std::logic_error("unknown column " + col.toStdString());
        checked << QLatin1String(c->name);
    }
    SqlRows rows = RunSql(db,
                          QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE %3 = ?")
                              .arg(checked.join(QStringLiteral(", ")), name(t.table), name(t.codeColumn)),
                          {code});
    if (!rows.next())
        return std::nullopt;
    ColumnValues values;
    for (const QString &col : checked) {
        QVariant v = rows.value(col);
        // Text blobs arrive as bytes of UTF-8.
        if (v.typeId() == QMetaType::QByteArray && FindColumn(*def, col)->type == ColumnType::TextBlob)
            v = QString::fromUtf8(v.toByteArray());
        values << ColumnValue{col, v};
    }
    return values;
}

CodeTaken::CodeTaken(const QString &text, int next) : DbError(text), nextFree(next) {}

CodeTaken CodeJustTaken(const QSqlDatabase &db, const CodedTable &t, const QVariant &code)
{
    return CodeTaken(QStringLiteral("O código %1 acabou de ser cadastrado em outra estação.").arg(code.toString()),
                     NextFreeCode(db, t));
}

void CreateWithCode(Connections &connections, const CodedTable &t, const QVariant &code, const ColumnValues &columns)
{
    checkNames(t);
    const TableDef *def = FindTable(name(t.table));
    const QSqlDatabase db = connections.db(def->db);
    const auto taken = [&] { return CodeJustTaken(db, t, code); };
    const int id = def->hasId ? AllocateId(connections, name(t.table)) : 0;
    try {
        RunInTransaction(db, [&](const QSqlDatabase &tx) {
            if (CodeExists(tx, t, code))
                throw taken();
            ColumnValues row;
            if (def->hasId)
                row << ColumnValue{"ID", id};
            row << ColumnValue{name(t.codeColumn), code};
            row << columns;
            InsertRow(tx, name(t.table), row);
        });
    } catch (const CodeTaken &) {
        throw;
    } catch (const DbError &e) {
        // -803: the unique index on the code refused a row another desk committed meanwhile.
        if (e.nativeCode() == -803)
            throw taken();
        throw;
    }
}

int SaveChangesByCode(const QSqlDatabase &db, const CodedTable &t, const QVariant &code, const ColumnValues &loaded,
                      const ColumnValues &edited)
{
    const ColumnValues changed = ChangedColumns(loaded, edited);
    if (changed.isEmpty())
        return 0;
    // A row another desk deleted meanwhile takes no change: that is a failed store, not a
    // success with nothing written.
    if (UpdateRows(db, name(t.table), changed, {{name(t.codeColumn), code}}) == 0)
        throw DbError(QStringLiteral("O registro de código %1 não está mais cadastrado (foi excluído em outra estação). "
                                     "Nada foi gravado.")
                          .arg(code.toString()));
    return int(changed.size());
}

bool DeleteByCode(const QSqlDatabase &db, const CodedTable &t, const QVariant &code)
{
    return DeleteRows(db, name(t.table), {{name(t.codeColumn), code}}) > 0;
}

} // namespace orlena
