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

// The given columns of the row with that code; std::nullopt when there is none.
std::optional<ColumnValues> LoadByCode(const QSqlDatabase &db, const CodedTable &t, const QVariant &code,
                                       const QStringList &columns);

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

// Stores on the row with that code the columns of `edited` that differ from `loaded`. Returns
// the number of columns written (0: nothing changed, nothing sent). Throws DbError when there is
// no row with that code any more.
int SaveChangesByCode(const QSqlDatabase &db, const CodedTable &t, const QVariant &code, const ColumnValues &loaded,
                      const ColumnValues &edited);

// Deletes the row with that code; false when there was none.
bool DeleteByCode(const QSqlDatabase &db, const CodedTable &t, const QVariant &code);

} // namespace orlena
