#include "staff/staff.h"

#include "platform/catalog.h"
#include "platform/sql.h"

namespace orlena {

ColumnValues StaffColumnValues(const StaffValues &v)
{
    const auto amount = [](const std::optional<double> &a) { return a ? QVariant(*a) : QVariant(); };
    return {{"NOME", v.name.toUpper()},
            {"ENDERECO", v.address.toUpper()},
            {"CIDADE", v.city.toUpper()},
            {"ESTADO", v.state.toUpper()},
            {"CEP", v.postalCode},
            {"CNPJ", v.cpf},
            {"ESTADUAL", v.rg},
            {"FONE", v.phone},
            {"ADMISSAO", v.admission.isValid() ? QVariant(v.admission) : QVariant()},
            {"SALARIO", amount(v.salary)},
            {"MATERIAIS", v.materials},
            {"ALUGUEL", amount(v.rent)}};
}

void CreateStaffMember(Connections &connections, int code, const StaffValues &values)
{
    CreateWithCode(connections, StaffTable, code, StaffColumnValues(values));
}

namespace {
QList<StaffRow> readRows(SqlRows rows)
{
    QList<StaffRow> list;
    while (rows.next())
        list.push_back({rows.integer("CODIGO"), rows.text("NOME")});
    return list;
}
} // namespace

QList<StaffRow> FirstStaffByName(const QSqlDatabase &main, int count)
{
    return readRows(RunSql(main, QStringLiteral("SELECT FIRST %1 CODIGO, NOME FROM VENDEDOR ORDER BY NOME, CODIGO")
                                     .arg(qMax(count, 0))));
}

QList<StaffRow> StaffNamesContaining(const QSqlDatabase &main, const QString &text, int count)
{
    const int width = TextWidth(main, QStringLiteral("VENDEDOR"), QStringLiteral("NOME"), 30);
    // No name holds a text longer than the column itself.
    if (text.size() > width)
        return {};
    QString pattern = text.toUpper();
    pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    pattern.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    pattern.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    pattern = QLatin1Char('%') + pattern + QLatin1Char('%');
    // The pattern is wider than the column (wildcards, escapes): the cast keeps the server from
    // measuring it against NOME's width.
    return readRows(RunSql(main,
                           QStringLiteral("SELECT FIRST %1 CODIGO, NOME FROM VENDEDOR "
                                          "WHERE NOME LIKE CAST(? AS VARCHAR(%2)) ESCAPE '\\'")
                               .arg(qMax(count, 0))
                               .arg(2 * width + 2),
                           {pattern}));
}

QList<StaffRow> AllStaff(const QSqlDatabase &main)
{
    return readRows(RunSql(main, QStringLiteral("SELECT CODIGO, NOME FROM VENDEDOR ORDER BY NOME, CODIGO")));
}

qint64 StaffPhotoKey(int code)
{
    return 1000000 + qint64(code);
}

} // namespace orlena
