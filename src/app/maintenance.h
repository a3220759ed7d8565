#pragma once
// Company data and the file clean-up: the logic, free of widgets.
#include "data/session.h"

namespace orlena {

// Stores the company values in the EMPRESA row; a database that lacks the row gets it (with
// the closing number and mark-up at 0). Throws DbError.
void SaveCompanyValues(const QSqlDatabase &main, const CompanyValues &values);

// The six clean-up groups, in the order the screen lists them.
enum class CleanupGroup { Products, StockCard, Receivables, Payables, CashAndSales, Services };

// Empties one group in one transaction: the group ends whole or empty, never half-deleted.
// Throws DbError.
void EmptyGroup(Connections &connections, CleanupGroup group);

} // namespace orlena
