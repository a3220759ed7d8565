#include "stock/products.h"

#include "common/numberformat.h"
#include "data/identity.h"
#include "data/transaction.h"
#include "platform/catalog.h"
#include "platform/sql.h"

namespace orlena {

namespace {

// The registry holds a product by its ID: the code is one of the fields the operator edits.
constexpr CodedTable ProductById{"PRODUTOS", "ID"};

QString codeTakenText(const QString &code)
{
    return QStringLiteral("O código %1 já está cadastrado em outro produto.\r\nEscolha outro código.").arg(code);
}

QString codeJustTakenText(const QString &code)
{
    return QStringLiteral("O código %1 acabou de ser cadastrado em outra estação.\r\nEscolha outro código.").arg(code);
}

// -803: the unique index on PRODUTOS.CODIGO refused a code another desk committed meanwhile.
bool isDuplicateCode(const DbError &e)
{
    return e.nativeCode() == -803;
}

bool codeUsedByAnother(const QSqlDatabase &db, const QString &code, int id)
{
    return SqlValue(db, QStringLiteral("SELECT FIRST 1 ID FROM PRODUTOS WHERE CODIGO = ? AND ID <> ?"), {code, id})
        .has_value();
}

// Runs `work` in one transaction for product `id` taking `code` (empty: no code is taken). A
// code another product holds is refused; one another desk stored meanwhile is told as such.
template <typename Work>
void withProductCode(const QSqlDatabase &db, const QString &code, int id, Work work)
{
    try {
        RunInTransaction(db, [&](const QSqlDatabase &tx) {
            if (!code.isEmpty() && codeUsedByAnother(tx, code, id))
                throw CodeTaken(codeTakenText(code), 0);
            work(tx);
        });
    } catch (const CodeTaken &) {
        throw;
    } catch (const DbError &e) {
        if (!code.isEmpty() && isDuplicateCode(e))
            throw CodeTaken(codeJustTakenText(code), 0);
        throw;
    }
}

// The amounts a product holds, each with its rule and the caption the registry gives it.
void checkAmounts(const ColumnValues &columns)
{
    static const struct {
        const char *column;
        AmountRule rule;
        const char *caption;
    } amounts[] = {{"CUSTO", AmountRule::NotNegative, "Custo do Produto"},
                   {"VALOR", AmountRule::NotNegative, "Valor do Prod/Serv"},
                   {"PESO", AmountRule::Percentage, "Comissao do serviço (func)"}};
    for (const ColumnValue &c : columns)
        for (const auto &a : amounts)
            if (c.column.compare(QLatin1String(a.column), Qt::CaseInsensitive) == 0)
                CheckAmount(c.value, a.rule, QString::fromUtf8(a.caption), QLatin1String(a.column));
}

// Texts as a product keeps them: trimmed, in capitals.
QVariant productText(const QVariant &v)
{
    if (v.isNull())
        return v;
    return v.toString().trimmed().toUpper();
}

// Inserts a product whose code is its own new ID, passing over IDs whose text is already some
// product's code.
int insertWithIdAsCode(Connections &connections, const ColumnValues &columns)
{
    const QSqlDatabase db = connections.db(Db::Main);
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int id = AllocateId(connections, QStringLiteral("PRODUTOS"));
        const QString code = QString::number(id);
        try {
            const bool stored = RunInTransaction(db, [&](const QSqlDatabase &tx) {
                if (SqlValue(tx, QStringLiteral("SELECT FIRST 1 ID FROM PRODUTOS WHERE CODIGO = ?"), {code}))
                    return false;
                ColumnValues row{{"ID", id}, {"CODIGO", code}};
                row << columns;
                InsertRow(tx, QStringLiteral("PRODUTOS"), row);
                return true;
            });
            if (stored)
                return id;
        } catch (const DbError &e) {
            if (!isDuplicateCode(e))
                throw;
        }
    }
    throw DbError(QStringLiteral("Não foi possível gerar um código livre para o produto."));
}

} // namespace

QStringList ProductEditedColumns()
{
    return {QStringLiteral("CODIGO"), QStringLiteral("NOME"),  QStringLiteral("CLASSE"), QStringLiteral("UNIDADE"),
            QStringLiteral("CUSTO"),  QStringLiteral("VALOR"), QStringLiteral("PESO")};
}

QStringList ProductShownColumns()
{
    return QStringList{QStringLiteral("ID")} + ProductEditedColumns() + QStringList{QStringLiteral("ESTGERAL")};
}

QList<ProductListRow> ProductList(const QSqlDatabase &main)
{
    QList<ProductListRow> list;
    // The code column is text: "10" sorts before "2", and hand-typed codes such as A10 after 9.
    SqlRows rows = RunSql(main, QStringLiteral("SELECT ID, CODIGO, NOME, CLASSE, VALOR FROM PRODUTOS ORDER BY CODIGO, ID"));
    while (rows.next())
        list.push_back({rows.integer("ID"), rows.text("CODIGO"), rows.text("NOME"), rows.value("CLASSE"),
                        rows.value("VALOR")});
    return list;
}

QList<ProductGroup> GroupsByName(const QSqlDatabase &main)
{
    QList<ProductGroup> list;
    SqlRows rows = RunSql(main, QStringLiteral("SELECT CODIGO, NOME FROM TIPOS WHERE CODIGO IS NOT NULL ORDER BY NOME, CODIGO"));
    while (rows.next())
        list.push_back({rows.integer("CODIGO"), rows.text("NOME")});
    return list;
}

std::optional<ColumnValues> LoadProduct(const QSqlDatabase &main, int id)
{
    return LoadByCode(main, ProductById, id, ProductShownColumns());
}

std::optional<int> ProductIdByCode(const QSqlDatabase &main, const QString &code)
{
    const std::optional<QVariant> id =
        SqlValue(main, QStringLiteral("SELECT FIRST 1 ID FROM PRODUTOS WHERE CODIGO = ? ORDER BY ID"), {code});
    if (!id || id->isNull())
        return std::nullopt;
    return id->toInt();
}

std::optional<int> MoveProduct(const QSqlDatabase &main, Move move, const QString &from)
{
    const std::optional<QVariant> code = MoveCode(main, ProductTable, move, from.isNull() ? QVariant() : QVariant(from));
    if (!code)
        return std::nullopt;
    return ProductIdByCode(main, code->toString());
}

int CreatePlaceholderProduct(Connections &connections)
{
    return insertWithIdAsCode(connections, {});
}

int SaveProductChanges(const QSqlDatabase &main, int id, const ColumnValues &loaded, const ColumnValues &edited)
{
    // Only what the operator changed is looked at: a name stored in small letters by an older
    // program is not rewritten because the product was confirmed.
    ColumnValues changed;
    QString newCode;
    for (ColumnValue c : ChangedColumns(loaded, edited)) {
        const QString column = c.column.toUpper();
        if (column == QLatin1String("CODIGO")) {
            c.value = productText(c.value);
            newCode = c.value.toString();
            if (newCode.isEmpty())
                throw InputRefused(QStringLiteral("Informe o código do produto."), QStringLiteral("CODIGO"));
        } else if (column == QLatin1String("NOME") || column == QLatin1String("UNIDADE")) {
            c.value = productText(c.value);
            // A product without a name is what the registry deletes when it closes.
            if (c.value.toString().isEmpty())
                c.value = QVariant();
        }
        changed << c;
    }
    changed = ChangedColumns(loaded, changed);
    if (changed.isEmpty())
        return 0;
    checkAmounts(changed);
    withProductCode(main, newCode, id, [&](const QSqlDatabase &tx) {
        if (!UpdateUnlessChangedElsewhere(tx, ProductById, id, loaded, changed))
            throw DbError(QStringLiteral("Este produto foi excluído em outra estação; nada foi gravado."));
    });
    return int(changed.size());
}

void DeleteProduct(const QSqlDatabase &main, int id)
{
    RunInTransaction(main, [&](const QSqlDatabase &tx) {
        const std::optional<QVariant> code = SqlValue(tx, QStringLiteral("SELECT CODIGO FROM PRODUTOS WHERE ID = ?"), {id});
        if (!code)
            return; // deleted meanwhile: nothing left to do
        // A blank code would match the stock rows that name no product (the kits' own rows).
        if (!code->isNull() && !code->toString().trimmed().isEmpty())
            DeleteRows(tx, QStringLiteral("ESTFIC"), {{"CODIGO", *code}});
        DeleteRows(tx, QStringLiteral("PRODUTOS"), {{"ID", id}});
    });
}

int DeleteNamelessProducts(const QSqlDatabase &main, const QList<int> &ids)
{
    if (ids.isEmpty())
        return 0;
    return RunInTransaction(main, [&](const QSqlDatabase &tx) {
        int deleted = 0;
        for (int id : ids)
            deleted += DeleteRows(tx, QStringLiteral("PRODUTOS"), {{"ID", id}, {"NOME", QVariant()}});
        return deleted;
    });
}

int CreateProduct(Connections &connections, const NewProduct &product)
{
    const QString name = product.name.trimmed().toUpper();
    if (name.isEmpty())
        throw InputRefused(QStringLiteral("Informe o nome do produto."), QStringLiteral("NOME"));
    const auto optional = [](const auto &v) { return v ? QVariant(*v) : QVariant(); };
    ColumnValues columns{{"NOME", name},
                         {"CLASSE", optional(product.group)},
                         {"UNIDADE", product.unit.trimmed().isEmpty() ? QVariant() : QVariant(product.unit.trimmed().toUpper())},
                         {"CUSTO", optional(product.cost)},
                         {"VALOR", optional(product.price)},
                         {"PESO", optional(product.commission)}};
    checkAmounts(columns);
    const QString code = product.code.trimmed().toUpper();
    if (code.isEmpty())
        return insertWithIdAsCode(connections, columns);
    const QSqlDatabase db = connections.db(Db::Main);
    const int id = AllocateId(connections, QStringLiteral("PRODUTOS"));
    withProductCode(db, code, id, [&](const QSqlDatabase &tx) {
        ColumnValues row{{"ID", id}, {"CODIGO", code}};
        row << columns;
        InsertRow(tx, QStringLiteral("PRODUTOS"), row);
    });
    return id;
}

QList<LookupRow> LookupItems(const QSqlDatabase &main, ItemKind kind, const QString &text, int limit, int skip)
{
    QList<LookupRow> list;
    // A pattern no name could hold is not sent: the server would refuse it as too long.
    constexpr int PatternWidth = 8000;
    const QString pattern = QLatin1Char('%') + text.toUpper() + QLatin1Char('%');
    if (limit <= 0 || pattern.size() > PatternWidth)
        return list;
    const bool kits = kind == ItemKind::Kits;
    QString sql = kits ? QStringLiteral("SELECT FIRST ? SKIP ? CODIGO, NOME, VALOT AS VALOR FROM KITMASTER")
                       : QStringLiteral("SELECT FIRST ? SKIP ? CODIGO, NOME, VALOR FROM PRODUTOS");
    QVariantList values{limit, skip};
    if (!text.isEmpty()) {
        // Accents and letter case are ignored: ESCOVACAO finds ESCOVAÇÃO.
        const int width = TextWidth(main, kits ? QStringLiteral("KITMASTER") : QStringLiteral("PRODUTOS"), QStringLiteral("NOME"), 40);
        sql += QStringLiteral(" WHERE ") + LikeIgnoringCaseAndAccents(QStringLiteral("NOME"), width, PatternWidth);
        values << pattern;
    }
    // Placeholders not yet named come last; the code settles equal names so pages never overlap.
    sql += QStringLiteral(" ORDER BY NOME NULLS LAST, CODIGO");
    SqlRows rows = RunSql(main, sql, values);
    while (rows.next())
        list.push_back({rows.text("CODIGO"), rows.text("NOME"), rows.value("VALOR")});
    return list;
}

QString ItemCodeFor(ItemKind kind, const QString &code)
{
    return kind == ItemKind::Kits ? QLatin1Char('*') + code.trimmed() : code;
}

std::optional<SaleItem> FindSaleItem(const QSqlDatabase &main, const QString &itemCode)
{
    const QString text = itemCode.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const bool kit = text.startsWith(QLatin1Char('*'));
    const QString code = kit ? text.mid(1).trimmed() : text;
    if (code.isEmpty())
        return std::nullopt;
    SqlRows rows = RunSql(main,
                          kit ? QStringLiteral("SELECT FIRST 1 CODIGO, NOME, VALOT AS VALOR FROM KITMASTER WHERE CODIGO = ?")
                              : QStringLiteral("SELECT FIRST 1 CODIGO, NOME, VALOR FROM PRODUTOS WHERE CODIGO = ? ORDER BY ID"),
                          {code});
    if (!rows.next())
        return std::nullopt;
    const ItemKind kind = kit ? ItemKind::Kits : ItemKind::Products;
    return SaleItem{kind, ItemCodeFor(kind, rows.text("CODIGO")), rows.text("NOME"), rows.value("VALOR")};
}

} // namespace orlena
