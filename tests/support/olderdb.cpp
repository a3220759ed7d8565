/*
 * Creates the five database files as an older installation has them, shaped by an OlderStyle: its
 * character set, its text widths and the case of its file names. Each file gets its schema tables
 * except those the program makes for itself, leaving out MESA.RETORNO. It also gets its generators
 * and, outside Photos, a one-row table. The main file is then seeded with a company, cash control,
 * the cash payment method and two users. Handle gives short-lived connections for this set-up and
 * for storedBytes() and run(), which reopen a file by its path.
 */
#include "olderdb.h"

#include "data/schema.h"
#include "platform/firebird.h"
#include "platform/firebirdclient.h"
#include "platform/sql.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace orlena::test {

namespace {

DbCredentials credentials()
{
    // These credentials are fixed, with no environment override, and serve both for creating the
    // files and for opening them.
    return {QStringLiteral("SYSDBA"), QStringLiteral("pinecrest")};
}

// A connection for the set-up and the reads, closed and removed with it.
class Handle {
public:
    explicit Handle(const QString &path)
    {
        // The counter gives every connection its own name, so several Handles can be open at the
        // same time.
        static int counter = 0;
        m_name = QStringLiteral("older-%1").arg(++counter);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_name);
        db.setDatabaseName(path);
        db.setUserName(credentials().user);
        db.setPassword(credentials().password);
        if (!db.open())
            throw DbError(db.lastError());
    }
    ~Handle()
    {
        // This closes the connection, then removes the name. Any QSqlDatabase copies taken from
        // db() must be released before this point.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

QString typeOf(const TableDef &t, const ColumnDef &c, const OlderStyle &style)
{
    if (c.type != ColumnType::Text)
        return SqlType(c);
    // A width keyed by TABLE.COLUMN overrides the schema's. With widths["EMPRESA.CIDADE"] = 30
    // that column becomes VARCHAR(30), and every other text column keeps its own width.
    const int width = style.widths.value(QLatin1String(t.name) + QLatin1Char('.') + QLatin1String(c.name), c.width);
    return QStringLiteral("VARCHAR(%1)").arg(width);
}

} // namespace

OlderDatabases::OlderDatabases(const OlderStyle &style) : m_style(style)
{
    StartFirebirdClient();
    for (Db d : AllDatabases) {
        DbLocation loc;
        loc.path = file(d);
        // Each file is created in the style's character set before it is opened. Because h is
        // declared before db, db's copy is released before the Handle closes.
        CreateDatabaseFile(loc, credentials(), style.charset);
        Handle h(loc.path);
        const QSqlDatabase db = h.db();
        for (const TableDef &t : SchemaTables()) {
            // Nor the tables it keeps for its own work.
            if (t.db != d || t.madeByProgram)
                continue;
            QStringList cols;
            for (const ColumnDef &c : t.columns) {
                // The columns this program adds itself are not there yet.
                if (qstrcmp(t.name, "MESA") == 0 && qstrcmp(c.name, "RETORNO") == 0)
                    continue;
                cols << QLatin1String(c.name) + QLatin1Char(' ') + typeOf(t, c, style);
            }
            RunSql(db, QStringLiteral("CREATE TABLE %1 (%2)").arg(QLatin1String(t.name), cols.join(QStringLiteral(", "))));
        }
        for (const GeneratorDef &g : SchemaGenerators())
            if (g.db == d && !g.madeByProgram)
                RunSql(db, QStringLiteral("CREATE GENERATOR %1").arg(QLatin1String(g.name)));
        if (d != Db::Photos) {
            // The Cheques file names its one-row table QGeraID and the others name it GeraID;
            // Photos gets none.
            const QString oneRow = d == Db::Cheques ? QStringLiteral("QGeraID") : QStringLiteral("GeraID");
            RunSql(db, QStringLiteral("CREATE TABLE %1 (LINHA INTEGER)").arg(oneRow));
            RunSql(db, QStringLiteral("INSERT INTO %1 (LINHA) VALUES (1)").arg(oneRow));
        }
        if (d != Db::Main)
            continue;
        // Text reaches a database of character set NONE as the Windows code page's bytes, the
        // way the salon's Windows programs wrote it.
        const bool raw = style.charset == QLatin1String("NONE");
        // With character set NONE, each parameter is cast to WIN1252 so that the stored bytes are
        // that code page's. With any other set it stays a plain parameter.
        const auto text = [raw](int width) {
            return raw ? QStringLiteral("CAST(? AS VARCHAR(%1) CHARACTER SET WIN1252)").arg(width) : QStringLiteral("?");
        };
        RunSql(db,
               QStringLiteral("INSERT INTO EMPRESA (EMPRESA, ENDERECO, CIDADE, ESTADO, CNPJ, IESTADUAL, NUMERADOR, VENDA, FAX) "
                              "VALUES (%1, %2, %3, 'SP', '12.345.678/0001-90', '', 0, 0, '')")
                   .arg(text(60), text(60), text(60)),
               {OlderCompany, OlderAddress, OlderCity});
        RunSql(db, QStringLiteral("INSERT INTO CONTCAIXA (ID, CAIXA, NUMEDADOR, FECHATEMPO) VALUES (1, 0, 0, 'N')"));
        RunSql(db, QStringLiteral("INSERT INTO FORMAPAGA (ID, NOME, VALOR, VALOR1, VALOR2, BX, CD) "
                                  "VALUES (1, 'DINHEIRO', 0, 0, 0, 'S', 1)"));
        RunSql(db, QStringLiteral("INSERT INTO ZENTARO (ID, NOME, SENHA, MASTER, CHAVE) VALUES (1, %1, %2, 'S', 63)")
                       .arg(text(15), text(10)),
               {PlainUser, PlainPassword});
        RunSql(db, QStringLiteral("INSERT INTO ZENTARO (ID, NOME, SENHA, MASTER, CHAVE) VALUES (2, %1, %2, 'N', 4)")
                       .arg(text(15), text(10)),
               {AccentedUser, AccentedPassword});
        // The generator is set to the highest ID inserted, so IDs drawn from it come after users 1
        // and 2.
        RunSql(db, QStringLiteral("SET GENERATOR ZENTARO TO 2"));
    }
}

QString OlderDatabases::file(Db db) const
{
    const QString name = DatabaseFileName(db);
    // The file name is upper-cased when the style asks for it, and the file always sits inside
    // this object's temporary folder.
    return m_dir.filePath(m_style.upperCaseFileNames ? name.toUpper() : name);
}

ConnectionTarget OlderDatabases::target() const
{
    // The target has only a local folder and no server address.
    ConnectionTarget t;
    t.localFolder = folder();
    t.credentials = credentials();
    return t;
}

QByteArray OlderDatabases::storedBytes(Db db, const QString &table, const QString &column, const QString &where) const
{
    Handle h(file(db));
    // A binary blob carries the bytes without any translation between character sets.
    SqlRows rows = RunSql(h.db(), QStringLiteral("SELECT CAST(CAST(%2 AS VARCHAR(200) CHARACTER SET OCTETS) AS BLOB SUB_TYPE 0) AS B FROM %1%3")
                                      .arg(table, column, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
    // Only the first matching row is read, and no row at all gives an empty array. The where text
    // is appended exactly as given.
    if (!rows.next())
        return {};
    return rows.value("B").toByteArray();
}

void OlderDatabases::run(Db db, const QString &sql) const
{
    // Each call opens and closes its own connection, so no attachment stays open between calls.
    Handle h(file(db));
    RunSql(h.db(), sql);
}

} // namespace orlena::test
