#pragma once
// Groups of products and services (TIPOS, "Grupo / Família"): a product carries its group's
// code in PRODUTOS.CLASSE. The rules of the group screen, free of widgets.
#include "data/coded.h"

#include <QList>
#include <QString>

namespace orlena {

inline constexpr CodedTable GroupTable{"TIPOS", "CODIGO"};

struct GroupRow {
    int code = 0;
    QString name;
};
// Every group, by code.
QList<GroupRow> GroupsByCode(const QSqlDatabase &main);

enum class GroupSaved {
    Nothing,   // the code was no whole number above 0: nothing stored
    Unchanged, // the group was on file with that very name
    Renamed,   // the group was on file: it has the new name
    Created,
};

enum class GroupCode {
    CreateOrRename, // a code typed by the operator: an existing group is renamed
    MustBeNew,      // a code offered as the next free one: it is created or refused, never renames
};

// "Confirme": the group with the code typed in `codeText` takes the name `name` (in capitals),
// created when it is not on file. With MustBeNew a code that another desk took since it was
// offered throws CodeTaken (with the next free code) instead of renaming that desk's group.
// Throws ValueTooLong for a name longer than the column, DbError otherwise.
GroupSaved SaveGroup(Connections &connections, const QString &codeText, const QString &name,
                     GroupCode mode = GroupCode::CreateOrRename);

// Deletes the group; the products that carry its code keep it. False when it was not on file.
bool DeleteGroup(const QSqlDatabase &main, int code);

} // namespace orlena
