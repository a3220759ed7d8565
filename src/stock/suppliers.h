#pragma once
// Suppliers (FORNECEDOR): the registry's rules, free of widgets.
#include "data/coded.h"

#include <QList>
#include <QString>

#include <optional>

namespace orlena {

inline constexpr CodedTable SupplierTable{"FORNECEDOR", "CODIGO"};

// What the lookup lists: every supplier, by name.
struct SupplierRow {
    int code = 0;
    QString name;
    QString cnpj;
};
QList<SupplierRow> SuppliersByName(const QSqlDatabase &main);

// The first supplier (in the list's order) whose name begins with `prefix`, letter case as
// typed; -1 when none does or the prefix is empty.
int FirstNameStartingWith(const QList<SupplierRow> &suppliers, const QString &prefix);

// The supplier's name, trimmed (the one recorded first where a code repeats); nothing when no
// supplier has that code.
std::optional<QString> SupplierName(const QSqlDatabase &main, int supplier);

} // namespace orlena
