#include "data/session.h"

#include "platform/dberror.h"

#include <QSqlQuery>

namespace orlena {

CompanyValues LoadCompanyValues(const QSqlDatabase &main)
{
    CompanyValues c;
    QSqlQuery q = RunSql(main, QStringLiteral("SELECT EMPRESA, ENDERECO, CIDADE, ESTADO, CNPJ, IESTADUAL, FAX FROM EMPRESA"));
    if (q.next()) {
        c.CompanyName = q.value(0).toString();
        c.CompanyAddress = q.value(1).toString();
        c.CompanyCity = q.value(2).toString();
        c.CompanyState = q.value(3).toString();
        c.CompanyCnpj = q.value(4).toString();
        c.CompanyStateRegistration = q.value(5).toString();
        c.CompanyPhone = q.value(6).toString();
    }
    return c;
}

} // namespace orlena
