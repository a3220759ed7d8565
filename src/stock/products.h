#pragma once
// Products and services (PRODUTOS): the rules of the product registry and of the product lookup,
// free of widgets. Products are known by a text code the operator may change, so the registry
// holds on to a product by its ID while it is on screen; every other table refers to it by code.
#include "data/coded.h"
#include "data/input.h"
#include "platform/connections.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace orlena {

inline constexpr CodedTable ProductTable{"PRODUTOS", "CODIGO"};

// The columns the registry edits, and those it shows besides (ID and ESTGERAL are never written
// by the registry: the stock balance belongs to the stock postings).
QStringList ProductEditedColumns();
QStringList ProductShownColumns();

// One line of the registry's list.
struct ProductListRow {
    int id = 0;
    QString code;
    QString name;
    QVariant group; // the bare CLASSE code
    QVariant price;
};
// Every product, ordered by code compared as text ("10" before "2", "A10" after "9").
QList<ProductListRow> ProductList(const QSqlDatabase &main);

// The groups of the "Grupo/Familia" choice, by name.
struct ProductGroup {
    int code = 0;
    QString name;
};
QList<ProductGroup> GroupsByName(const QSqlDatabase &main);

// The shown columns of the product with that ID; std::nullopt when it is gone.
std::optional<ColumnValues> LoadProduct(const QSqlDatabase &main, int id);
// The ID of the product with that code (exactly as stored); std::nullopt when there is none.
std::optional<int> ProductIdByCode(const QSqlDatabase &main, const QString &code);
// The product `move` leads to from the one with code `from`, in code order (First and Last
// ignore `from`); std::nullopt past either end or on an empty table.
std::optional<int> MoveProduct(const QSqlDatabase &main, Move move, const QString &from);

// "Novo": a placeholder row with only ID and CODIGO, the code being the ID in decimal, stored at
// once. An ID whose text another product already has as its code (typed by hand) is passed over
// for the next one. Returns the new ID. Throws DbError.
int CreatePlaceholderProduct(Connections &connections);

// Stores on the product with that ID the columns of `edited` that differ from `loaded`. Code,
// name and unit are stored trimmed (code and name) and in capitals; a blank name is stored as no
// name (such a product is deleted when the registry that left it so closes). Throws
// InputRefused (no code, a cost or price below zero, a commission outside 0 to 100),
// ChangedElsewhere (another desk stored another value in a column changed here), CodeTaken (the code belongs to another product, also when another desk
// took it a moment ago), ValueTooLong, DbError (also when the product was deleted meanwhile).
// Returns the number of columns written.
int SaveProductChanges(const QSqlDatabase &main, int id, const ColumnValues &loaded, const ColumnValues &edited);

// Deletes the product and its stock card (the ESTFIC rows with its code) together: both go or
// neither does. Throws DbError.
void DeleteProduct(const QSqlDatabase &main, int id);

// Deletes those of the given products that have no name (placeholders never named, products
// whose name was cleared); their stock cards stay. Returns how many were deleted.
int DeleteNamelessProducts(const QSqlDatabase &main, const QList<int> &ids);

// A product or service created in one go, by the same rules as the registry (for the demo data
// and set-up tools). An empty code takes the new ID as the code, as "Novo" does.
struct NewProduct {
    QString code;
    QString name;
    std::optional<int> group;
    QString unit;
    std::optional<double> cost;
    std::optional<double> price;
    std::optional<double> commission; // PESO: percentage credited to the professional
};
// Returns the new product's ID. Throws InputRefused (no name, amounts as SaveProductChanges), CodeTaken, ValueTooLong, DbError.
int CreateProduct(Connections &connections, const NewProduct &product);

// The product lookup's rows: products, or kits (KITMASTER, priced by VALOT).
enum class ItemKind { Products, Kits };
struct LookupRow {
    QString code;
    QString name;
    QVariant value;
};
// Rows whose name contains `text`, ignoring letter case and accents (ESCOVACAO finds ESCOVAÇÃO;
// a LIKE pattern: "%" typed matches every name);
// every row when `text` is empty. Ordered by name, then code; at most `limit` rows after the
// first `skip`, so a long result can be read a page at a time.
QList<LookupRow> LookupItems(const QSqlDatabase &main, ItemKind kind, const QString &text, int limit, int skip = 0);
// What the lookup hands back for a row: the product code, or "*" and the kit code (as the
// counter's item field takes kits).
QString ItemCodeFor(ItemKind kind, const QString &code);

// What an item code of the counter names: a product by its code, or a kit by "*" and its code.
struct SaleItem {
    ItemKind kind = ItemKind::Products;
    QString code; // as the item field shows it: the product code, or "*" + kit code
    QString name;
    QVariant price;
};
std::optional<SaleItem> FindSaleItem(const QSqlDatabase &main, const QString &itemCode);

} // namespace orlena
