#include "data/coded.h"

#include <algorithm>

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
                                       const QStringList &columns, bool lock)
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
    // A lock takes every row it reads (FIRST would be refused with it); the code is unique.
    SqlRows rows = RunSql(db,
                          (lock ? QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? WITH LOCK")
                                : QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE %3 = ?"))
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

ChangedElsewhere::ChangedElsewhere(ColumnValues t, ColumnValues m)
    : DbError(QStringLiteral("Outra estação alterou este registro depois que ele foi aberto aqui. Nada foi gravado."))
    , theirs(std::move(t))
    , mine(std::move(m))
{
}

namespace {

// Equal as the registries compare a field: a NULL and an empty text are the same nothing.
bool sameValue(const QVariant &a, const QVariant &b)
{
    const auto empty = [](const QVariant &v) {
        return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
    };
    if (empty(a) || empty(b))
        return empty(a) && empty(b);
    return a == b;
}

QVariant valueOf(const ColumnValues &values, const QString &column)
{
    for (const ColumnValue &v : values)
        if (v.column.compare(column, Qt::CaseInsensitive) == 0)
            return v.value;
    return {};
}

void replaceValue(ColumnValues &values, const QString &column, const QVariant &value)
{
    for (ColumnValue &v : values)
        if (v.column.compare(column, Qt::CaseInsensitive) == 0) {
            v.value = value;
            return;
        }
    values << ColumnValue{column, value};
}

} // namespace

bool UpdateUnlessChangedElsewhere(const QSqlDatabase &tx, const CodedTable &t, const QVariant &code,
                                  const ColumnValues &loaded, const ColumnValues &changed, const ColumnValues &always)
{
    checkNames(t);
    if (changed.isEmpty())
        return CodeExists(tx, t, code);
    QStringList columns;
    for (const ColumnValue &c : changed)
        columns << c.column;
    // The row as stored now, locked until this transaction ends: no other desk can store between
    // this comparison and the update. A row changed since this transaction began makes the lock
    // fail as an update conflict, and the whole store is tried again on a fresh view.
    const std::optional<ColumnValues> now = LoadByCode(tx, t, code, columns, true);
    if (!now)
        return false;
    ColumnValues theirs;
    ColumnValues mine;
    for (const ColumnValue &c : changed) {
        // A column the screen never read (a code it showed nothing for) cannot have been
        // changed under this desk: what it stores is all there is to go by.
        const bool read = std::any_of(loaded.begin(), loaded.end(), [&c](const ColumnValue &l) {
            return l.column.compare(c.column, Qt::CaseInsensitive) == 0;
        });
        const QVariant stored = valueOf(*now, c.column);
        if (read && !sameValue(stored, valueOf(loaded, c.column)) && !sameValue(stored, c.value)) {
            theirs << ColumnValue{c.column, stored};
            mine << c;
        }
    }
    if (!theirs.isEmpty())
        throw ChangedElsewhere(theirs, mine);
    ColumnValues values = changed;
    for (const ColumnValue &a : always)
        replaceValue(values, a.column, a.value);
    return UpdateRows(tx, name(t.table), values, {{name(t.codeColumn), code}}) > 0;
}

void SettleConflict(const ChangedElsewhere &conflict, ConflictChoice choice, ColumnValues &loaded, ColumnValues &edited)
{
    // Either way what the other desk stored is now what this desk has read; keeping it also
    // makes it what this desk stores, so those columns are no longer changes of this desk.
    for (const ColumnValue &c : conflict.theirs) {
        replaceValue(loaded, c.column, c.value);
        if (choice == ConflictChoice::KeepTheirs)
            replaceValue(edited, c.column, c.value);
    }
}

int SaveChangesByCode(const QSqlDatabase &db, const CodedTable &t, const QVariant &code, const ColumnValues &loaded,
                      const ColumnValues &edited, const ColumnValues &always)
{
    const ColumnValues changed = ChangedColumns(loaded, edited);
    if (changed.isEmpty())
        return 0;
    const bool stored = RunInTransaction(
        db, [&](const QSqlDatabase &tx) { return UpdateUnlessChangedElsewhere(tx, t, code, loaded, changed, always); });
    // A row another desk deleted meanwhile takes no change: that is a failed store, not a
    // success with nothing written.
    if (!stored)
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
