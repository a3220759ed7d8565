/*
 * Reads suppliers from FORNECEDOR for the lookup and for a single name, and finds, within an
 * already fetched list, the first name that starts with a given prefix.
 */
#include "stock/suppliers.h"

#include "platform/sql.h"

namespace orlena {

QList<SupplierRow> SuppliersByName(const QSqlDatabase &main)
{
    QList<SupplierRow> list;
    // Ordered by NOME, then CODIGO, so suppliers with the same name stay in code order and a
    // prefix search lands on the first of them.
    SqlRows rows = RunSql(main, QStringLiteral("SELECT CODIGO, NOME, CNPJ FROM FORNECEDOR ORDER BY NOME, CODIGO"));
    while (rows.next())
        list.push_back({rows.integer("CODIGO"), rows.text("NOME"), rows.text("CNPJ")});
    return list;
}

std::optional<QString> SupplierName(const QSqlDatabase &main, int supplier)
{
    const std::optional<QVariant> name =
        SqlValue(main, QStringLiteral("SELECT FIRST 1 NOME FROM FORNECEDOR WHERE CODIGO = ? ORDER BY ID + 0"), {supplier});
    if (!name)
        return std::nullopt;
    // The stored name comes back trimmed; a missing row gives nothing rather than an empty name.
    return name->toString().trimmed();
}

int FirstNameStartingWith(const QList<SupplierRow> &suppliers, const QString &prefix)
{
    if (prefix.isEmpty())
        return -1;
    for (int i = 0; i < suppliers.size(); ++i)
        if (suppliers.at(i).name.startsWith(prefix, Qt::CaseSensitive))
            return i;
    return -1;
}

} // namespace orlena
