#include "staff/staff.h"

#include "data/transaction.h"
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

void CheckStaffAmount(const QString &column, const QVariant &value, const QString &caption)
{
    if (column.compare(QLatin1String("SALARIO"), Qt::CaseInsensitive) == 0
        || column.compare(QLatin1String("ALUGUEL"), Qt::CaseInsensitive) == 0)
        CheckAmount(value, AmountRule::NotNegative, caption, column.toUpper());
}

void CreateStaffMember(Connections &connections, int code, const StaffValues &values)
{
    const ColumnValues columns = StaffColumnValues(values);
    CheckStaffAmount(QStringLiteral("SALARIO"), values.salary ? QVariant(*values.salary) : QVariant(), QStringLiteral("Salario"));
    CheckStaffAmount(QStringLiteral("ALUGUEL"), values.rent ? QVariant(*values.rent) : QVariant(),
                     QStringLiteral("Total Materiais"));
    CreateStaffMember(connections, code, columns);
}

namespace {
// Runs `act` on the professional's row while the photograph of that code is deleted in the
// photos database: that deletion is stored only once the act has stored, and undone when it
// fails. The two databases take no common transaction; the photograph's is held open around
// the act's and committed right after it.
template <typename Act>
auto WithPhotoRemoved(Connections &connections, int code, Act act)
{
    UnitOfWork photos(connections.db(Db::Photos));
    DeleteRows(photos.db(), QStringLiteral("FOTOS"), {{"CODIGO", StaffPhotoKey(code)}});
    auto result = act();
    photos.commit();
    return result;
}
} // namespace

void CreateStaffMember(Connections &connections, int code, const ColumnValues &columns)
{
    WithPhotoRemoved(connections, code, [&] {
        CreateWithCode(connections, StaffTable, code, columns);
        return true;
    });
}

bool DeleteStaffMember(Connections &connections, int code)
{
    return WithPhotoRemoved(connections, code, [&] {
        return RunInTransaction(connections.db(Db::Main),
                                [&](const QSqlDatabase &tx) { return DeleteByCode(tx, StaffTable, code); });
    });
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
    // The pattern is wider than the column (wildcards, escapes): its own width keeps the server
    // from measuring it against NOME's. Accents and letter case are ignored: JESS finds JÉSSICA.
    return readRows(RunSql(main,
                           QStringLiteral("SELECT FIRST %1 CODIGO, NOME FROM VENDEDOR WHERE %2 ESCAPE '\\'")
                               .arg(qMax(count, 0))
                               .arg(LikeIgnoringCaseAndAccents(QStringLiteral("NOME"), width, 2 * width + 2)),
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
