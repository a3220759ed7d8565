#pragma once
// Company data and the file clean-up: the logic, free of widgets.
#include "data/session.h"

namespace orlena {

// The editable company values (EMPRESA row).
struct CompanyRecord {
    QString name, address, city, state, cnpj, stateRegistration, phone;
};
CompanyRecord LoadCompanyRecord(const QSqlDatabase &main);
// Stores the row and refreshes the session's company values at once. Throws DbError.
void SaveCompanyRecord(Session &session, const CompanyRecord &record);

// The six clean-up groups, in the order the screen lists them.
enum class CleanupGroup { Products, StockCard, Receivables, Payables, CashAndSales, Services };

// Empties one group in one transaction: the group ends whole or empty, never half-deleted.
// Throws DbError.
void EmptyGroup(Session &session, CleanupGroup group);

} // namespace orlena
