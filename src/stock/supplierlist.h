#pragma once
// The supplier list "Listegem de Fornecedores": three lines per supplier, A4.
#include "report/output.h"

#include <QSqlDatabase>

namespace orlena {

// Every supplier in code order.
report::Output SupplierList(const QSqlDatabase &main, const CompanyValues &company);

} // namespace orlena
