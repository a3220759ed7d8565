/*
 * Implements the kit rules on plain values and SQL: the texts the editor shows, reading kits and
 * their components, checking amounts and quantities, and writing KITMASTER and KITPROD. Header
 * saves and creation pass through checkKitAmounts before SaveChangesByCode or CreateWithCode.
 * Component writes pass through CheckComponent and a positive, finite quantity before a KITPROD
 * row is inserted or updated. KitComponents and KitCost read product names and costs from PRODUTOS
 * at the time of the call, so a product change shows on the next read.
 */
#include "stock/kits.h"

#include "common/numberformat.h"
#include "data/identity.h"
#include "data/transaction.h"
#include "platform/sql.h"

#include <cmath>

namespace orlena {

QString NoKitText()
{
    return QStringLiteral("  Selecione uma composição..  ");
}

QString NoProductText()
{
    return QStringLiteral("         Produto não localizado          ");
}

QString KitCodeTakenText()
{
    return QStringLiteral("         Codigo Ja Existe, escolha outro..       ");
}

// These names are the columns the editor loads through LoadByCode and binds to its fields.
QStringList KitColumns()
{
    return {QStringLiteral("NOME"), QStringLiteral("VALOT"), QStringLiteral("COMISSAO")};
}

// Ties on CODIGO are broken by ID; VALOT stays a raw QVariant, so a null value reaches the caller
// unchanged.
QList<KitRow> KitsByCode(const QSqlDatabase &main)
{
    QList<KitRow> list;
    SqlRows rows = RunSql(main, QStringLiteral("SELECT CODIGO, NOME, VALOT FROM KITMASTER ORDER BY CODIGO, ID"));
    while (rows.next())
        list.push_back({rows.text("CODIGO"), rows.text("NOME"), rows.value("VALOT")});
    return list;
}

// Linear scan. With kits named AB and ABC in that order, the prefix AB returns 0, and ab returns
// -1 because letter case counts.
int FirstKitNameStartingWith(const QList<KitRow> &kits, const QString &prefix)
{
    if (prefix.isEmpty())
        return -1;
    for (int i = 0; i < kits.size(); ++i)
        if (kits.at(i).name.startsWith(prefix, Qt::CaseSensitive))
            return i;
    return -1;
}

namespace {
// The amounts a kit holds, with the editor's captions.
void checkKitAmounts(const ColumnValues &columns)
{
    // Only VALOT and COMISSAO are checked, matched without regard to case; other columns pass, and
    // so does a list with no amount column.
    for (const ColumnValue &c : columns) {
        if (c.column.compare(QLatin1String("VALOT"), Qt::CaseInsensitive) == 0)
            CheckAmount(c.value, AmountRule::NotNegative, QStringLiteral("Valor"), QStringLiteral("VALOT"));
        else if (c.column.compare(QLatin1String("COMISSAO"), Qt::CaseInsensitive) == 0)
            CheckAmount(c.value, AmountRule::Percentage, QStringLiteral("Comiisao"), QStringLiteral("COMISSAO"));
    }
}
} // namespace

int SaveKitChanges(const QSqlDatabase &main, const QString &code, const ColumnValues &loaded, const ColumnValues &edited)
{
    // Only the changed columns are checked, so an out-of-range amount already stored does not
    // block saving other edits.
    checkKitAmounts(ChangedColumns(loaded, edited));
    return SaveChangesByCode(main, KitTable, code, loaded, edited);
}

void CreateKit(Connections &connections, const QString &code, const ColumnValues &columns)
{
    // For example " a001 " becomes A001, the form CreateWithCode stores.
    const QString c = code.trimmed().toUpper();
    if (c.isEmpty())
        throw InputRefused(QStringLiteral("Informe o código da composição."), QStringLiteral("CODIGO"));
    checkKitAmounts(columns);
    try {
        CreateWithCode(connections, KitTable, c, columns);
    } catch (const CodeTaken &) {
        // Whether this desk saw it first or another desk stored it a moment ago, the operator
        // reads the editor's one message for a code in use.
        throw CodeTaken(KitCodeTakenText(), 0);
    }
}

void DeleteKit(const QSqlDatabase &main, const QString &code)
{
    // Components go before the header, inside one transaction.
    RunInTransaction(main, [&](const QSqlDatabase &tx) {
        DeleteRows(tx, QStringLiteral("KITPROD"), {{"CODIGO", code}});
        DeleteRows(tx, QStringLiteral("KITMASTER"), {{"CODIGO", code}});
    });
}

QList<KitComponent> KitComponents(const QSqlDatabase &main, const QString &kitCode)
{
    QList<KitComponent> list;
    // When no product has the code, the name subquery yields null and the name reads empty.
    SqlRows rows = RunSql(main, QStringLiteral("SELECT k.ID, k.CODPROD, k.QUANT, "
                                               "(SELECT FIRST 1 p.NOME FROM PRODUTOS p WHERE p.CODIGO = k.CODPROD) AS NOME "
                                               "FROM KITPROD k WHERE k.CODIGO = ? ORDER BY k.CODPROD, k.ID"),
                          {kitCode});
    while (rows.next())
        list.push_back({rows.integer("ID"), rows.text("CODPROD"), rows.text("NOME"), rows.number("QUANT")});
    return list;
}

double KitCost(const QSqlDatabase &main, const QString &kitCode)
{
    // SUM over no rows is null, so a kit without components costs 0.0 through the check below. For
    // example, components 2 × 1.50 and 0.5 × 4.00 give 5.0.
    const std::optional<QVariant> cost = SqlValue(
        main, QStringLiteral("SELECT SUM(k.QUANT * COALESCE((SELECT FIRST 1 p.CUSTO FROM PRODUTOS p "
                             "WHERE p.CODIGO = k.CODPROD), 0)) AS CUSTO FROM KITPROD k WHERE k.CODIGO = ?"),
        {kitCode});
    return cost && !cost->isNull() ? cost->toDouble() : 0.0;
}

double ComponentQuantity(const QString &text)
{
    const std::optional<double> q = ParseNumberText(text);
    if (!q)
        throw InputRefused(QStringLiteral("A quantidade deve ser um número (por exemplo 0,5)."), QStringLiteral("QUANT"));
    // Written as !(q > 0), so zero, negatives and NaN are all refused.
    if (!(*q > 0))
        throw InputRefused(QStringLiteral("A quantidade deve ser maior que zero."), QStringLiteral("QUANT"));
    return *q;
}

QString CheckComponent(const QSqlDatabase &main, const QString &kitCode, const QString &productCode)
{
    // The kit is checked first, so when both are wrong the kit's text is the one shown.
    if (kitCode.trimmed().isEmpty() || !CodeExists(main, KitTable, kitCode))
        throw InputRefused(NoKitText(), QStringLiteral("CODIGO"));
    const std::optional<QVariant> name =
        SqlValue(main, QStringLiteral("SELECT FIRST 1 NOME FROM PRODUTOS WHERE CODIGO = ? ORDER BY ID"),
                 {productCode.trimmed()});
    // A blank product code is refused even though the lookup already ran.
    if (productCode.trimmed().isEmpty() || !name)
        throw InputRefused(NoProductText(), QStringLiteral("CODPROD"));
    return name->toString();
}

int AddKitComponent(Connections &connections, const QString &kitCode, const QString &productCode, double quantity)
{
    // Checks and the insert use the main database; the whole connections object is needed only by
    // AllocateId.
    const QSqlDatabase db = connections.db(Db::Main);
    CheckComponent(db, kitCode, productCode);
    // Checked again here: isfinite refuses infinity, and the negated comparison refuses zero,
    // negatives and NaN.
    if (!(quantity > 0) || !std::isfinite(quantity))
        throw InputRefused(QStringLiteral("A quantidade deve ser maior que zero."), QStringLiteral("QUANT"));
    const int id = AllocateId(connections, QStringLiteral("KITPROD"));
    // The kit code is stored as passed; only the product code is trimmed.
    InsertRow(db, QStringLiteral("KITPROD"),
              {{"ID", id}, {"CODIGO", kitCode}, {"CODPROD", productCode.trimmed()}, {"QUANT", quantity}});
    return id;
}

void ChangeKitComponent(const QSqlDatabase &main, int componentId, const QString &kitCode, const QString &productCode,
                        double quantity)
{
    CheckComponent(main, kitCode, productCode);
    if (!(quantity > 0) || !std::isfinite(quantity))
        throw InputRefused(QStringLiteral("A quantidade deve ser maior que zero."), QStringLiteral("QUANT"));
    // The update must match both the ID and the kit, so a component ID from another kit changes
    // nothing and is reported as gone.
    if (UpdateRows(main, QStringLiteral("KITPROD"), {{"CODPROD", productCode.trimmed()}, {"QUANT", quantity}},
                   {{"ID", componentId}, {"CODIGO", kitCode}})
        == 0)
        throw DbError(QStringLiteral("Este item da composição foi excluído em outra estação; nada foi gravado."));
}

bool DeleteKitComponent(const QSqlDatabase &main, int componentId)
{
    // DeleteRows' count tells whether the component still existed.
    return DeleteRows(main, QStringLiteral("KITPROD"), {{"ID", componentId}}) > 0;
}

} // namespace orlena
