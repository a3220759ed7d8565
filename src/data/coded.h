#pragma once
// Tables whose rows are known by a business code (clients, staff, groups, suppliers, payment
// methods by a whole number; products and kits by a text): moving through them in code order,
// the next free code, and creating, changing and deleting a row by its code. Every registry
// screen works through these.
#include "data/tablewrite.h"
#include "platform/connections.h"

#include <QStringList>
#include <QVariant>
#include <optional>

namespace orlena {

struct CodedTable {
    const char *table;
    const char *codeColumn; // "CODIGO", or "CD" for payment methods
};

enum class Move { First, Previous, Next, Last };

// The code `move` leads to from `from` in code order (numbers by value, texts as texts, so
// "10" comes before "2"); std::nullopt past either end or on an empty table. First and Last
// ignore `from`.
std::optional<QVariant> MoveCode(const QSqlDatabase &db, const CodedTable &t, Move move, const QVariant &from = {});

// The highest whole-number code + 1; 1 on an empty table.
int NextFreeCode(const QSqlDatabase &db, const CodedTable &t);

bool CodeExists(const QSqlDatabase &db, const CodedTable &t, const QVariant &code);

// The given columns of the row with that code; std::nullopt when there is none. With `lock`
// (inside a transaction) the row stays locked against other desks until the transaction ends.
std::optional<ColumnValues> LoadByCode(const QSqlDatabase &db, const CodedTable &t, const QVariant &code,
                                       const QStringList &columns, bool lock = false);

// The code was taken (by another desk, a moment ago): nothing was stored. `nextFree` is the
// code to offer instead, for whole-number codes.
class CodeTaken : public DbError {
public:
    CodeTaken(const QString &text, int nextFree);
    int nextFree;
};
// What a desk is told when `code` of `t` was just taken elsewhere, with the next free code.
CodeTaken CodeJustTaken(const QSqlDatabase &db, const CodedTable &t, const QVariant &code);

// Creates the row with that code and a new ID from the table's generator, with `columns` too.
// Throws CodeTaken when a row with the code is already there, whoever stored it.
void CreateWithCode(Connections &connections, const CodedTable &t, const QVariant &code,
                    const ColumnValues &columns = {});

// Another desk stored other values, since this desk read the row, in columns this desk changes
// too: nothing was written. `theirs` holds those columns as they are stored now, `mine` what
// this desk would store in them (same columns, same order).
class ChangedElsewhere : public DbError {
public:
    ChangedElsewhere(ColumnValues theirs, ColumnValues mine);
    ColumnValues theirs;
    ColumnValues mine;
};

// Inside the caller's transaction: locks the row whose `t.codeColumn` is `code`, and writes the
// columns of `changed` (and, with them, those of `always`, such as the operator who changed the
// row) unless another desk stored something else than `loaded` in one of the `changed` columns
// meanwhile, which throws ChangedElsewhere. A column the other desk set to the very value this
// desk stores is no conflict. Returns false when there is no row with that code.
bool UpdateUnlessChangedElsewhere(const QSqlDatabase &tx, const CodedTable &t, const QVariant &code,
                                  const ColumnValues &loaded, const ColumnValues &changed, const ColumnValues &always = {});

// How the operator settles a ChangedElsewhere, as the new `loaded` and `edited` for storing
// again: keeping the other desk's values (this desk's other changes are still stored), or
// storing this desk's over them.
enum class ConflictChoice { KeepTheirs, StoreMine };
void SettleConflict(const ChangedElsewhere &conflict, ConflictChoice choice, ColumnValues &loaded, ColumnValues &edited);

// Stores on the row with that code, in one transaction, the columns of `edited` that differ from
// `loaded`, and those of `always` with them (never alone). Returns the number of changed columns
// written (0: nothing changed, nothing sent). Throws ChangedElsewhere (see above), DbError when
// there is no row with that code any more.
int SaveChangesByCode(const QSqlDatabase &db, const CodedTable &t, const QVariant &code, const ColumnValues &loaded,
                      const ColumnValues &edited, const ColumnValues &always = {});

// Deletes the row with that code; false when there was none.
bool DeleteByCode(const QSqlDatabase &db, const CodedTable &t, const QVariant &code);

} // namespace orlena
