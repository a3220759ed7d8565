/*
 * Reads, saves and deletes rows of the group table by code. SaveGroup parses the typed code and
 * looks the group up by it; it then renames the group, refuses when a new code was required, or
 * creates the group.
 */
#include "staff/groups.h"

#include "platform/sql.h"

namespace orlena {

QList<GroupRow> GroupsByCode(const QSqlDatabase &main)
{
    QList<GroupRow> list;
    SqlRows rows = RunSql(main, QStringLiteral("SELECT CODIGO, NOME FROM TIPOS ORDER BY CODIGO"));
    while (rows.next())
        list.push_back({rows.integer("CODIGO"), rows.text("NOME")});
    return list;
}

GroupSaved SaveGroup(Connections &connections, const QString &codeText, const QString &name, GroupCode mode)
{
    bool whole = false;
    // The text is trimmed and parsed as a whole number: "12" gives 12, while "12A", "0" or "-3"
    // return Nothing before the database is touched.
    const int code = codeText.trimmed().toInt(&whole);
    if (!whole || code <= 0)
        return GroupSaved::Nothing;
    const QSqlDatabase main = connections.db(Db::Main);
    const ColumnValues edited{{"NOME", name.toUpper()}};
    if (const std::optional<ColumnValues> loaded = LoadByCode(main, GroupTable, code, {QStringLiteral("NOME")})) {
        if (mode == GroupCode::MustBeNew)
            throw CodeJustTaken(main, GroupTable, code);
        // The count that SaveChangesByCode returns decides the result: above zero is Renamed, zero
        // is Unchanged.
        return SaveChangesByCode(main, GroupTable, code, *loaded, edited) > 0 ? GroupSaved::Renamed
                                                                              : GroupSaved::Unchanged;
    }
    CreateWithCode(connections, GroupTable, code, edited);
    return GroupSaved::Created;
}

bool DeleteGroup(const QSqlDatabase &main, int code)
{
    return DeleteByCode(main, GroupTable, code);
}

} // namespace orlena
