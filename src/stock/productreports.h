#pragma once
// The printed product lists: "Listagem Geral dos Produtos", the sale price table, the stock
// value report ("Controle de Estoque - Estoque ") and the kit report. Each reads PRODUTOS (or
// KITMASTER) and builds both the pages and the rows a spreadsheet reads.
#include "report/output.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace orlena {

// The group every list screen offers first: all groups.
inline constexpr int AllGroups = 0;

// One entry of the group choice: "0000 - Todos", then "0003 - CABELOS" for each group.
struct GroupChoice {
    int code = AllGroups;
    QString text;
};
// "0000 - Todos" first, then every TIPOS row in code order.
QList<GroupChoice> GroupChoices(const QSqlDatabase &main);

// The products of one group (or of all, AllGroups) by group then code: CODIGO (right-aligned),
// PRODUTO, Unidade under "CENTRO DE CUSTO : " and the group.
report::Output ProductListing(const QSqlDatabase &main, const CompanyValues &company, int group,
                              report::Paper paper = report::Paper::Letter);

// The sale price table: CODIGO, PRODUTO, Und, VENDA under "CENTRO DE CUSTO : " and the group.
report::Output SalePriceTable(const QSqlDatabase &main, const CompanyValues &company, int group,
                              report::Paper paper = report::Paper::Letter);

// Which price values the stock: "Valor de custo" (CUSTO) or "Vialor de venda" (VALOR).
enum class StockValueBasis { Cost, Sale };

// The figures of the stock value report, worked out once and printed as they are here.
struct StockValueLine {
    QString code;
    QString name;
    QString supplier; // the supplier's code as printed; empty when the product has none
    double balance = 0;
    double unit = 0;  // the unit value as printed (two decimals)
    double total = 0; // balance x unit, as printed (two decimals)
};
struct StockValueGroup {
    QVariant group; // PRODUTOS.CLASSE; null for products without a group
    QString name;   // the group's NOME in TIPOS; empty when the group is not on file
    QList<StockValueLine> lines;
    double total = 0;
};
struct StockValue {
    QList<StockValueGroup> groups;
    double total = 0;
};
// Products whose balance is not zero, by group then code.
StockValue ReadStockValue(const QSqlDatabase &main, int group, StockValueBasis basis);
// The stock value report: CODIGO, PRODUTO, FORNECEDOR, ATUAL, CUSTO or VENDA, TOTAL under
// "GRUPO/FAMILIA: ", with "TOTAL " for each group and "TOTAL GERAL" at the end.
report::Output StockValueReport(const QSqlDatabase &main, const CompanyValues &company, int group,
                                StockValueBasis basis, report::Paper paper = report::Paper::Letter);

// "RELATÓRIO DE KITS - LISTAGEM GERAL DOS KITS": CODIGO, DESCRIÇÃO, VALOR of every kit.
report::Output KitListing(const QSqlDatabase &main, const CompanyValues &company,
                          report::Paper paper = report::Paper::Letter);

} // namespace orlena
