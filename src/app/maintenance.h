#pragma once
// Company data and the file clean-up: the logic, free of widgets.
#include "data/session.h"

namespace orlena {

// Stores the company row (read with LoadCompanyValues) and refreshes the session's company
// values at once. Throws DbError.
void SaveCompanyValues(Session &session, const CompanyValues &values);

// The six clean-up groups, in the order the screen lists them.
enum class CleanupGroup { Products, StockCard, Receivables, Payables, CashAndSales, Services };

// Empties one group in one transaction: the group ends whole or empty, never half-deleted.
// Throws DbError.
void EmptyGroup(Session &session, CleanupGroup group);

} // namespace orlena
