#pragma once
// Kits ("composições": KITMASTER and its components in KITPROD): the editor's and the kit
// lookup's rules, free of widgets. A kit is sold at the counter as "*" + its code; its components
// are products (by code) with the quantity one kit uses.
#include "data/coded.h"
#include "platform/connections.h"
#include "stock/products.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace orlena {

inline constexpr CodedTable KitTable{"KITMASTER", "CODIGO"};

// The texts the editor shows when a component cannot be stored.
QString NoKitText();     // "  Selecione uma composição..  "
QString NoProductText(); // "         Produto não localizado          "
QString KitCodeTakenText(); // "         Codigo Ja Existe, escolha outro..       "

// The columns the editor edits besides the code.
QStringList KitColumns();

struct KitRow {
    QString code;
    QString name;
    QVariant value; // VALOT
};
// Every kit, by code.
QList<KitRow> KitsByCode(const QSqlDatabase &main);
// The first kit (in the list's order) whose name begins with `prefix`, letter case as typed; -1
// when none does or the prefix is empty.
int FirstKitNameStartingWith(const QList<KitRow> &kits, const QString &prefix);

// A new kit with that code (trimmed, in capitals) and the given columns. Throws InputRefused
// (blank code), CodeTaken (with KitCodeTakenText, also when another desk took the code a moment
// ago), InputRefused for amounts as SaveKitChanges, ValueTooLong, DbError.
void CreateKit(Connections &connections, const QString &code, const ColumnValues &columns = {});

// Stores on the kit the columns of `edited` that differ from `loaded` (SaveChangesByCode). A price
// (VALOT) below zero or a commission (COMISSAO) outside 0 to 100 is refused with InputRefused;
// also ChangedElsewhere, ValueTooLong, DbError. Returns the number of columns written.
int SaveKitChanges(const QSqlDatabase &main, const QString &code, const ColumnValues &loaded, const ColumnValues &edited);

// Deletes the kit and all its components together: both go or neither does. Its code may then be
// used again. Throws DbError.
void DeleteKit(const QSqlDatabase &main, const QString &code);

struct KitComponent {
    int id = 0;
    QString productCode;
    QString productName; // empty when the product is gone
    double quantity = 0;
};
// The components of a kit, by product code.
QList<KitComponent> KitComponents(const QSqlDatabase &main, const QString &kitCode);

// The kit's cost: the sum of each component's quantity times its product's current CUSTO. A
// component whose product is gone, or has no cost, adds nothing. Computed, never stored.
double KitCost(const QSqlDatabase &main, const QString &kitCode);

// The quantity typed for a component: a number above zero, or InputRefused.
double ComponentQuantity(const QString &text);

// Checks a component before it is stored: the kit must exist (NoKitText) and the product too
// (NoProductText), both as InputRefused. Returns the product's name.
QString CheckComponent(const QSqlDatabase &main, const QString &kitCode, const QString &productCode);

// Adds a component (checked as above, quantity above zero). Returns its ID.
int AddKitComponent(Connections &connections, const QString &kitCode, const QString &productCode, double quantity);
// Gives an existing component another product and quantity (checked the same way).
void ChangeKitComponent(const QSqlDatabase &main, int componentId, const QString &kitCode, const QString &productCode,
                        double quantity);
// Deletes one component; false when it was already gone.
bool DeleteKitComponent(const QSqlDatabase &main, int componentId);

} // namespace orlena
