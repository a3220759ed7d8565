#pragma once
// Company data and the file clean-up: the logic, free of widgets.
#include "data/session.h"

namespace orlena {

// Stores in the EMPRESA row the values of `edited` that differ from `loaded` (as read when the
// screen opened); nothing changed, nothing written. A database that lacks the row gets it, with
// every value of `edited` and the closing number and mark-up at 0. Returns whether anything was
// written. Throws DbError.
bool SaveCompanyValues(const QSqlDatabase &main, const CompanyValues &loaded, const CompanyValues &edited);

// The six clean-up groups, in the order the screen lists them.
enum class CleanupGroup { Products, StockCard, Receivables, Payables, CashAndSales, Services };

// Empties one group in one transaction: the group ends whole or empty, never half-deleted.
// Throws DbError.
void EmptyGroup(Connections &connections, CleanupGroup group);
// The group's name as the audit trail records it.
QString CleanupGroupName(CleanupGroup group);

} // namespace orlena
