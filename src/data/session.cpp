/*
 * Reads the EMPRESA row of the main database into CompanyValues. With no row the values stay empty
 * and stored stays false.
 */
#include "data/session.h"

#include "platform/sql.h"

namespace orlena {

CompanyValues LoadCompanyValues(const QSqlDatabase &main)
{
    CompanyValues c;
    SqlRows rows = RunSql(main, QStringLiteral("SELECT EMPRESA, ENDERECO, CIDADE, ESTADO, CNPJ, IESTADUAL, FAX FROM EMPRESA"));
    // Only the first row the server returns is used; any further rows are ignored.
    if (rows.next()) {
        c.stored = true;
        c.CompanyName = rows.text("EMPRESA");
        c.CompanyAddress = rows.text("ENDERECO");
        c.CompanyCity = rows.text("CIDADE");
        c.CompanyState = rows.text("ESTADO");
        c.CompanyCnpj = rows.text("CNPJ");
        c.CompanyStateRegistration = rows.text("IESTADUAL");
        c.CompanyPhone = rows.text("FAX");
    }
    return c;
}

} // namespace orlena
