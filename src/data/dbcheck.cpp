/*
 * Compares one database's catalog with the program's table definitions and reports each difference
 * as a finding, marking as blocking those the program cannot work around. CheckDatabase reads the
 * catalog once and then goes through raw-text columns, the default character set, tables and
 * columns, triggers, generators, the one-row ID table and repeated unique codes, appending
 * findings in that order. CheckDatabases runs it for each database in StartOrder and gathers
 * everything into one CheckReport, whose workable() answers whether the program may be used.
 * Nothing is written to any database.
 */
#include "data/dbcheck.h"

#include "data/schema.h"
#include "data/upgrade.h"
#include "platform/sql.h"

#include <algorithm>

namespace orlena {

// An empty report is workable; a single blocking finding makes it unworkable, however many
// harmless notes sit beside it.
bool CheckReport::workable() const
{
    for (const CheckFinding &f : findings)
        if (f.blocks)
            return false;
    return true;
}

// Walks every table of the catalog and keeps each column whose hasRawBytes() is true, in catalog
// order; the result is empty when there is nothing to convert.
QStringList RawTextColumns(const Catalog &catalog)
{
    QStringList raw;
    for (const QString &table : catalog.tables())
        for (const CatalogColumn &c : catalog.columns(table))
            if (c.hasRawBytes())
                raw << table + QLatin1Char('.') + c.name;
    return raw;
}

namespace {

using namespace FieldType;

QString typeName(const CatalogColumn &c)
{
    // The stored type as the messages show it: CHAR and VARCHAR carry their width, the BigInt
    // field type is named both ways because it covers BIGINT and NUMERIC, and a blob with subType
    // 1 is text. An unknown field type falls back to "tipo N" with its raw number.
    switch (c.fieldType) {
    case SmallInt: return QStringLiteral("SMALLINT");
    case Integer: return QStringLiteral("INTEGER");
    case Float: return QStringLiteral("FLOAT");
    case Date: return QStringLiteral("DATE");
    case Char: return QStringLiteral("CHAR(%1)").arg(c.width());
    case BigInt: return QStringLiteral("BIGINT/NUMERIC");
    case Double: return QStringLiteral("DOUBLE PRECISION");
    case Timestamp: return QStringLiteral("TIMESTAMP");
    case Varchar: return QStringLiteral("VARCHAR(%1)").arg(c.width());
    case Blob: return c.subType == 1 ? QStringLiteral("BLOB SUB_TYPE TEXT") : QStringLiteral("BLOB");
    }
    return QStringLiteral("tipo %1").arg(c.fieldType);
}

// Whether a stored column of another type still carries what the program puts in it.
bool compatible(const ColumnDef &want, const CatalogColumn &have)
{
    // Looser than exactType: an Integer wanted accepts SMALLINT and BIGINT too, and Double or
    // Single accept whole-number types as well, so a failure here means the stored type cannot
    // hold the values.
    switch (want.type) {
    case ColumnType::Integer: return have.fieldType == Integer || have.fieldType == SmallInt || have.fieldType == BigInt;
    case ColumnType::Double:
    case ColumnType::Single:
        return have.fieldType == Double || have.fieldType == Float || have.fieldType == BigInt
            || have.fieldType == Integer;
    case ColumnType::Date: return have.fieldType == Date || have.fieldType == Timestamp;
    case ColumnType::Text: return have.isText();
    case ColumnType::TextBlob: return have.isTextBlob() || have.isText();
    case ColumnType::BinaryBlob: return have.fieldType == Blob;
    case ColumnType::BigInt: return have.fieldType == BigInt;
    case ColumnType::Timestamp: return have.fieldType == Timestamp || have.fieldType == Date;
    }
    return false;
}

// Only the type the definition itself would create; compatible but not exact gives a non-blocking
// note, for example a FLOAT column where ColumnType::Double is defined.
bool exactType(const ColumnDef &want, const CatalogColumn &have)
{
    switch (want.type) {
    case ColumnType::Integer: return have.fieldType == Integer;
    case ColumnType::Double: return have.fieldType == Double;
    case ColumnType::Single: return have.fieldType == Float;
    case ColumnType::Date: return have.fieldType == Date;
    case ColumnType::Text: return have.fieldType == Varchar;
    case ColumnType::TextBlob: return have.isTextBlob();
    case ColumnType::BinaryBlob: return have.fieldType == Blob && have.subType != 1;
    case ColumnType::BigInt: return have.fieldType == BigInt;
    case ColumnType::Timestamp: return have.fieldType == Timestamp;
    }
    return false;
}

bool isUpgradeColumn(const TableDef &t, const ColumnDef &c)
{
    // Name match by qstrcmp against each entry of UpgradeColumns(); such a column missing from the
    // catalog is reported as non-blocking.
    for (const UpgradeColumn &u : UpgradeColumns())
        if (qstrcmp(u.table, t.name) == 0 && qstrcmp(u.column.name, c.name) == 0)
            return true;
    return false;
}

} // namespace

QList<CheckFinding> CheckDatabase(Db db, const QSqlDatabase &handle)
{
    QList<CheckFinding> out;
    const auto note = [&](const QString &text, bool blocks) { out.push_back({db, text, blocks}); };
    // The catalog is read once; only trigger state, the row count and repeated codes are queried
    // directly below.
    const Catalog catalog = Catalog::read(handle);

    const QStringList raw = RawTextColumns(catalog);
    if (!raw.isEmpty())
        note(QStringLiteral("%1 coluna(s) de texto sem conjunto de caracteres (NONE): %2. Converta com "
                            "orlena-admin convert antes de usar o programa.")
                 .arg(raw.size())
                 .arg(raw.join(QStringLiteral(", "))),
             true);
    // Blocks only when raw columns were also found; on its own a NONE default affects only columns
    // created later, so it is a note.
    if (catalog.defaultCharset() == QLatin1String("NONE"))
        note(QStringLiteral("Conjunto de caracteres padrão do banco: NONE (colunas novas ficariam sem conjunto de "
                            "caracteres); orlena-admin convert o troca por UTF8."),
             raw.isEmpty() ? false : true);

    // SchemaTables() spans every database, so tables that belong to another one are skipped here.
    for (const TableDef &t : SchemaTables()) {
        if (t.db != db)
            continue;
        const QString table = QLatin1String(t.name);
        if (!catalog.hasTable(table)) {
            // A missing table the program makes itself is only a note; any other missing table
            // blocks and skips its column checks.
            if (t.madeByProgram)
                note(QStringLiteral("Tabela %1 não existe; o programa a cria ao iniciar.").arg(table), false);
            else
                note(QStringLiteral("Tabela %1 não existe.").arg(table), true);
            continue;
        }
        // Missing and incompatible columns `continue`, so a column gets at most one blocking
        // finding; an inexact type and a width difference can both be noted for the same column.
        for (const ColumnDef &c : t.columns) {
            const CatalogColumn *have = catalog.column(table, QLatin1String(c.name));
            const QString where = table + QLatin1Char('.') + QLatin1String(c.name);
            if (!have) {
                if (isUpgradeColumn(t, c))
                    note(QStringLiteral("Coluna %1 não existe; o programa a cria ao iniciar.").arg(where), false);
                else
                    note(QStringLiteral("Coluna %1 não existe.").arg(where), true);
                continue;
            }
            if (!compatible(c, *have)) {
                note(QStringLiteral("Coluna %1 é %2; o programa espera %3.").arg(where, typeName(*have), SqlType(c)),
                     true);
                continue;
            }
            if (!exactType(c, *have))
                note(QStringLiteral("Coluna %1 é %2 (o programa usa %3; funciona).").arg(where, typeName(*have), SqlType(c)),
                     false);
            // Only text columns are compared by width: stored 30 against 40 defined warns that
            // longer texts will be refused, stored 50 against 40 says the database width is used;
            // neither blocks.
            if (c.type == ColumnType::Text && have->width() != c.width)
                note(QStringLiteral("Coluna %1 tem %2 caracteres (%3 na definição)%4.")
                         .arg(where)
                         .arg(have->width())
                         .arg(c.width)
                         .arg(have->width() < c.width ? QStringLiteral("; textos mais longos serão recusados")
                                                      : QStringLiteral("; o programa usa a largura do banco")),
                     false);
        }
        // Upgrade columns that the definition does not list are not reached by the loop above, so
        // they are reported here; none_of keeps a column already checked there from being reported
        // twice.
        for (const UpgradeColumn &u : UpgradeColumns())
            if (qstrcmp(u.table, t.name) == 0 && !catalog.column(table, QLatin1String(u.column.name))
                && std::none_of(t.columns.begin(), t.columns.end(),
                                [&](const ColumnDef &c) { return qstrcmp(c.name, u.column.name) == 0; }))
                note(QStringLiteral("Coluna %1.%2 não existe; o programa a cria ao iniciar.")
                         .arg(table, QLatin1String(u.column.name)),
                     false);
    }

    for (const TriggerDef &g : SchemaTriggers()) {
        if (g.db != db)
            continue;
        const QString name = QLatin1String(g.name);
        // No row means the trigger is missing; a nonzero RDB$TRIGGER_INACTIVE means it is
        // inactive; both are non-blocking.
        const std::optional<QVariant> inactive = SqlValue(
            handle, QStringLiteral("SELECT RDB$TRIGGER_INACTIVE FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = ?"), {name});
        if (!inactive)
            note(QStringLiteral("Gatilho %1 não existe; o programa o cria ao iniciar.").arg(name), false);
        else if (inactive->toInt() != 0)
            note(QStringLiteral("Gatilho %1 está inativo; o programa o ativa ao iniciar.").arg(name), false);
    }

    // Present generators are skipped; a missing one blocks unless the program makes it itself.
    for (const GeneratorDef &g : SchemaGenerators()) {
        if (g.db != db || catalog.hasGenerator(QLatin1String(g.name)))
            continue;
        if (g.madeByProgram)
            note(QStringLiteral("Gerador %1 não existe; o programa o cria ao iniciar.").arg(QLatin1String(g.name)), false);
        else
            note(QStringLiteral("Gerador %1 não existe.").arg(QLatin1String(g.name)), true);
    }

    // The single-row table is QGERAID in the cheque database and GERAID elsewhere; the photo
    // database has none and is skipped.
    const QString oneRow = db == Db::Cheques ? QStringLiteral("QGERAID") : QStringLiteral("GERAID");
    if (db != Db::Photos) {
        if (!catalog.hasTable(oneRow)) {
            note(QStringLiteral("Tabela %1 não existe.").arg(oneRow), true);
        } else {
            // A failed count reads as 0, so it is reported like an empty table; 0 or 2 rows both
            // block.
            const int rows = SqlValue(handle, QStringLiteral("SELECT COUNT(*) FROM %1").arg(oneRow)).value_or(0).toInt();
            if (rows != 1)
                note(QStringLiteral("Tabela %1 tem %2 linha(s); precisa de exatamente uma.").arg(oneRow).arg(rows), true);
        }
    }

    for (const UniqueKeyDef &k : UniqueKeys()) {
        const TableDef *t = FindTable(QLatin1String(k.table));
        // Keys of unknown tables, other databases or with any column absent are skipped, since
        // absent columns were already reported above.
        if (!t || t->db != db
            || !std::all_of(k.columns.begin(), k.columns.end(), [&](const char *c) {
                   return catalog.column(QLatin1String(k.table), QLatin1String(c)) != nullptr;
               }))
            continue;
        // Repeated codes only keep the unique index out, so they are noted without blocking.
        const QStringList repeated = RepeatedCodes(handle, k);
        if (!repeated.isEmpty())
            note(QStringLiteral("%1 repete os códigos %2: o índice único fica de fora até que sejam corrigidos.")
                     .arg(k.label(), repeated.join(QStringLiteral(", "))),
                 false);
    }
    return out;
}

// A DbError from any database propagates, so no partial report is returned; findings stay in
// StartOrder order.
CheckReport CheckDatabases(Connections &connections)
{
    CheckReport report;
    for (Db d : StartOrder)
        report.findings << CheckDatabase(d, connections.db(d));
    return report;
}

} // namespace orlena
