#pragma once
// What a database really holds, read from its own catalog: tables, columns with their types,
// widths and character sets, generators. Databases made by older installations differ from
// the program's table definitions (wider columns, another character set), and what is stored
// must fit what is there, not what the program expected.
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace orlena {

// Firebird's field type codes (RDB$FIELDS.RDB$FIELD_TYPE).
namespace FieldType {
inline constexpr int SmallInt = 7, Integer = 8, Float = 10, Date = 12, Char = 14, BigInt = 16, Double = 27,
                     Timestamp = 35, Varchar = 37, Blob = 261;
}

struct CatalogColumn {
    QString name;
    int position = 0;
    int fieldType = 0; // Firebird's code: 37 VARCHAR, 14 CHAR, 8 INTEGER, 261 BLOB ...
    int subType = 0;   // for blobs: 1 text
    int byteLength = 0;
    int charLength = 0; // 0 when the catalog does not say (character set NONE, numbers)
    QString charset;    // empty for columns without text

    bool isText() const { return fieldType == FieldType::Varchar || fieldType == FieldType::Char; }
    bool isTextBlob() const { return fieldType == FieldType::Blob && subType == 1; }
    // Characters the column takes: its character length, or its bytes where the catalog has no
    // character length (character set NONE counts one byte per character).
    int width() const { return charLength > 0 ? charLength : byteLength; }
    // Text the program cannot read without losing letters: bytes of no declared character set.
    bool hasRawBytes() const { return (isText() || isTextBlob()) && (charset == QLatin1String("NONE") || charset.isEmpty()); }
};

class Catalog {
public:
    // Reads the whole catalog of the database. Throws DbError.
    static Catalog read(const QSqlDatabase &db);

    QString defaultCharset() const { return m_defaultCharset; }
    QStringList tables() const { return m_tables; }
    bool hasTable(const QString &table) const { return m_columns.contains(table.toUpper()); }
    // Columns of a table in their order; empty when there is no such table.
    // A table by its name as stored (a quoted name keeps its small letters), else in capitals.
    QList<CatalogColumn> columns(const QString &table) const
    {
        const auto it = m_columns.constFind(table);
        return it != m_columns.constEnd() ? *it : m_columns.value(table.toUpper());
    }
    // One column, or nullptr.
    const CatalogColumn *column(const QString &table, const QString &column) const;
    bool hasGenerator(const QString &name) const { return m_generators.contains(name.toUpper()); }

private:
    QString m_defaultCharset;
    QStringList m_tables;
    QHash<QString, QList<CatalogColumn>> m_columns;
    QStringList m_generators;
};

// The catalog of an open connection, read on first use and kept until ForgetCatalog (the
// connection module forgets it when it closes a connection; code that changes the structure
// forgets it too). Throws DbError.
const Catalog &CatalogOf(const QSqlDatabase &db);
void ForgetCatalog(const QSqlDatabase &db);

// The width in characters of a text column as the database has it; `fallback` when the
// database has no such column, the column holds no text of a fixed width (a text blob, a
// number) or the database cannot be asked.
int TextWidth(const QSqlDatabase &db, const QString &table, const QString &column, int fallback = 0);

} // namespace orlena
