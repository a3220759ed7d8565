#include "data/charsetconvert.h"

#include "data/transaction.h"
#include "platform/catalog.h"
#include "platform/sql.h"

#include <QMap>

namespace orlena {

namespace {

const QString Suffix = QStringLiteral("__UTF8");

// A name from the catalog as DDL must write it: quoted, so that a name in small letters, with a
// blank or a reserved word (a table once made as "Ordem", a column DATE) means that very object.
QString q(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString newName(const QString &column)
{
    // Firebird names hold 31 characters.
    return column.left(31 - Suffix.size()) + Suffix;
}

QString utf8Type(const CatalogColumn &c)
{
    if (c.isTextBlob())
        return QStringLiteral("BLOB SUB_TYPE TEXT CHARACTER SET UTF8");
    return QStringLiteral("%1(%2) CHARACTER SET UTF8").arg(c.fieldType == FieldType::Char ? QStringLiteral("CHAR") : QStringLiteral("VARCHAR")).arg(c.width());
}

// The column's text as a variable of another character set.
QString varcharIn(const CatalogColumn &c, const char *charset)
{
    if (c.isTextBlob())
        return QStringLiteral("BLOB SUB_TYPE TEXT CHARACTER SET %1").arg(QLatin1String(charset));
    return QStringLiteral("VARCHAR(%1) CHARACTER SET %2").arg(c.width()).arg(QLatin1String(charset));
}

struct IndexDef {
    QString name;
    bool unique = false;
    bool descending = false;
    QStringList segments;
};

// The plain indexes of a table that use one of `columns`. An index behind a constraint cannot be
// dropped on its own: the conversion stops before changing anything.
QList<IndexDef> indexesUsing(const QSqlDatabase &db, const QString &table, const QStringList &columns)
{
    QMap<QString, IndexDef> byName;
    SqlRows rows = RunSql(db, QStringLiteral(
        "SELECT TRIM(i.RDB$INDEX_NAME) AS NOME, i.RDB$UNIQUE_FLAG AS UNICO, i.RDB$INDEX_TYPE AS DESCENDENTE, "
        "TRIM(s.RDB$FIELD_NAME) AS COLUNA, "
        "(SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS rc WHERE rc.RDB$INDEX_NAME = i.RDB$INDEX_NAME) AS RESTRICAO "
        "FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
        "WHERE i.RDB$RELATION_NAME = ? ORDER BY i.RDB$INDEX_NAME, s.RDB$FIELD_POSITION"),
        {table});
    QSet<QString> touching;
    while (rows.next()) {
        IndexDef &d = byName[rows.text("NOME")];
        d.name = rows.text("NOME");
        d.unique = rows.integer("UNICO") == 1;
        d.descending = rows.integer("DESCENDENTE") == 1;
        d.segments << rows.text("COLUNA");
        if (columns.contains(rows.text("COLUNA"))) {
            if (rows.integer("RESTRICAO") > 0)
                throw DbError(QStringLiteral("A coluna %1.%2 faz parte da restrição do índice %3: converta-a à mão.")
                                  .arg(table, rows.text("COLUNA"), d.name));
            touching << d.name;
        }
    }
    QList<IndexDef> out;
    for (const IndexDef &d : byName)
        if (touching.contains(d.name))
            out << d;
    return out;
}

// Columns a run that stopped half-way left behind.
QStringList leftovers(const Catalog &catalog)
{
    QStringList out;
    for (const QString &table : catalog.tables())
        for (const CatalogColumn &c : catalog.columns(table))
            if (c.name.endsWith(Suffix))
                out << QStringLiteral("ALTER TABLE %1 DROP %2").arg(q(table), q(c.name));
    return out;
}

void runDdl(const QSqlDatabase &db, const QStringList &statements)
{
    if (statements.isEmpty())
        return;
    UnitOfWork unit(db);
    for (const QString &sql : statements)
        RunSql(db, sql);
    unit.commit();
}

// Copies every value of the table's raw columns into their new columns, deciding per value
// whether its bytes are UTF-8 (a cast that fails on malformed text) or the Windows code page.
QString copyBlock(const QString &table, const QList<CatalogColumn> &columns)
{
    QString declare = QStringLiteral("DECLARE K CHAR(8) CHARACTER SET OCTETS;\n");
    QStringList selectList, intoList, setList, decide;
    for (int i = 0; i < columns.size(); ++i) {
        const CatalogColumn &c = columns.at(i);
        declare += QStringLiteral("DECLARE R%1 %2;\nDECLARE U%1 %3;\n").arg(i).arg(varcharIn(c, "NONE"), utf8Type(c));
        selectList << q(c.name);
        intoList << QStringLiteral(":R%1").arg(i);
        setList << QStringLiteral("%1 = :U%2").arg(q(newName(c.name))).arg(i);
        decide << QStringLiteral("BEGIN U%1 = CAST(R%1 AS %2); WHEN ANY DO U%1 = CAST(R%1 AS %3); END\n")
                      .arg(i)
                      .arg(utf8Type(c), varcharIn(c, "WIN1252"));
    }
    return QStringLiteral("EXECUTE BLOCK AS\n%1BEGIN\nFOR SELECT RDB$DB_KEY, %2 FROM %3 INTO :K, %4 DO BEGIN\n%5"
                          "UPDATE %3 SET %6 WHERE RDB$DB_KEY = :K;\nEND\nEND")
        .arg(declare, selectList.join(QStringLiteral(", ")), q(table), intoList.join(QStringLiteral(", ")),
             decide.join(QString()), setList.join(QStringLiteral(", ")));
}

// Columns are swapped under the feet of whoever has the database open: a desk reading or writing
// them meanwhile would fail or lose its work, so the conversion runs only while nobody else is
// attached. (The monitoring tables show every attachment to SYSDBA and the database's owner.)
void refuseWhileOthersAttached(const QSqlDatabase &db)
{
    SqlRows rows = RunSql(db, QStringLiteral("SELECT TRIM(MON$USER) AS USUARIO, TRIM(MON$REMOTE_ADDRESS) AS ENDERECO, "
                                             "TRIM(MON$REMOTE_PROCESS) AS PROGRAMA FROM MON$ATTACHMENTS "
                                             "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"));
    QStringList others;
    while (rows.next()) {
        const QString where = rows.text("ENDERECO").isEmpty() ? QStringLiteral("neste computador") : rows.text("ENDERECO");
        QString who = QStringLiteral("%1 (%2)").arg(where, rows.text("USUARIO"));
        if (!rows.text("PROGRAMA").isEmpty())
            who += QStringLiteral(", ") + rows.text("PROGRAMA");
        others << QStringLiteral("  ") + who;
    }
    if (others.isEmpty())
        return;
    throw DbError(QStringLiteral("O banco de dados está em uso por %1 outra(s) conexão(ões):\n%2\nFeche o programa em todas "
                                 "as estações e tente de novo; nada foi alterado.")
                      .arg(others.size())
                      .arg(others.join(QLatin1Char('\n'))));
}

} // namespace

ConvertResult ConvertRawText(const QSqlDatabase &db)
{
    ForgetCatalog(db);
    Catalog before = Catalog::read(db);
    const QStringList left = leftovers(before);
    bool work = !left.isEmpty() || before.defaultCharset() == QLatin1String("NONE");
    for (const QString &table : before.tables())
        for (const CatalogColumn &c : before.columns(table))
            work = work || c.hasRawBytes();
    if (work)
        refuseWhileOthersAttached(db);
    runDdl(db, left);
    // Only a cleaned-up earlier run changed what the catalog holds.
    const Catalog catalog = left.isEmpty() ? std::move(before) : Catalog::read(db);

    QMap<QString, QList<CatalogColumn>> raw; // by table
    for (const QString &table : catalog.tables())
        for (const CatalogColumn &c : catalog.columns(table))
            if (c.hasRawBytes())
                raw[table] << c;
    ConvertResult result;
    result.defaultCharsetChanged = catalog.defaultCharset() == QLatin1String("NONE");
    if (raw.isEmpty() && !result.defaultCharsetChanged)
        return result;

    QStringList add, swap, recreate;
    for (auto it = raw.cbegin(); it != raw.cend(); ++it) {
        QStringList names;
        for (const CatalogColumn &c : *it)
            names << c.name;
        const QList<IndexDef> indexes = indexesUsing(db, it.key(), names);
        for (const IndexDef &i : indexes)
            swap << QStringLiteral("DROP INDEX %1").arg(q(i.name));
        for (const CatalogColumn &c : *it) {
            add << QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(q(it.key()), q(newName(c.name)), utf8Type(c));
            swap << QStringLiteral("ALTER TABLE %1 DROP %2").arg(q(it.key()), q(c.name));
            swap << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TO %3").arg(q(it.key()), q(newName(c.name)), q(c.name));
            result.columns << it.key() + QLatin1Char('.') + c.name;
        }
        // Positions count from 1 in DDL and from 0 in the catalog.
        for (const CatalogColumn &c : *it)
            swap << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 POSITION %3").arg(q(it.key()), q(c.name)).arg(c.position + 1);
        for (const IndexDef &i : indexes) {
            QStringList segments;
            for (const QString &s : i.segments)
                segments << q(s);
            recreate << QStringLiteral("CREATE %1%2INDEX %3 ON %4 (%5)")
                            .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(),
                                 i.descending ? QStringLiteral("DESCENDING ") : QString(), q(i.name), q(it.key()),
                                 segments.join(QStringLiteral(", ")));
        }
    }
    swap << recreate;
    if (result.defaultCharsetChanged)
        swap << QStringLiteral("ALTER DATABASE SET DEFAULT CHARACTER SET UTF8");

    // Firebird applies a new column only when its transaction ends, so the work goes in three
    // steps: new columns, their values, then the swap. Until the swap commits the old columns are
    // untouched; if a step fails the new columns are dropped again.
    runDdl(db, add);
    try {
        {
            UnitOfWork unit(db);
            for (auto it = raw.cbegin(); it != raw.cend(); ++it)
                RunSql(db, copyBlock(it.key(), *it));
            unit.commit();
        }
        runDdl(db, swap);
    } catch (...) {
        try {
            runDdl(db, leftovers(Catalog::read(db)));
        } catch (const DbError &) {
            // The next run drops them first; the original failure is what the operator must read.
        }
        ForgetCatalog(db);
        throw;
    }
    ForgetCatalog(db);
    return result;
}

} // namespace orlena
