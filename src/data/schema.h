#pragma once
// The tables, generators and indexes of the five databases, as data: the database creation
// writes its DDL from here, and tests compare a created database against it.
#include "platform/connections.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace orlena {

enum class ColumnType { Integer, Text, Date, Double, Single, TextBlob, BinaryBlob, BigInt, Timestamp };

struct ColumnDef {
    const char *name;
    ColumnType type;
    int width = 0; // characters, for Text
};

struct TableDef {
    const char *name;
    Db db;
    std::vector<ColumnDef> columns;
    bool hasId = true; // ID column, numbered by the generator of the same name
    // A table the program keeps for its own work: the start-up upgrade makes it where an
    // existing database lacks it.
    bool madeByProgram = false;
};

const std::vector<TableDef> &SchemaTables();

// The generator names and the database that holds each one. FOTOS is numbered from the main
// database although its table lives in the photos database.
struct GeneratorDef {
    const char *name;
    Db db;
    // One the program keeps for its own work: the start-up upgrade makes it where missing.
    bool madeByProgram = false;
};
const std::vector<GeneratorDef> &SchemaGenerators();
// The generator's home, by name in any letter case (Firebird folds unquoted names).
const GeneratorDef *FindGenerator(const QString &name);

// A table by name in any letter case; nullptr when the schema has none.
const TableDef *FindTable(const QString &name);
// A column of the table, the upgrade list's columns included; nullptr when there is none.
const ColumnDef *FindColumn(const TableDef &table, const QString &name);

// SQL type text of a column ("VARCHAR(40)", "DOUBLE PRECISION" ...).
QString SqlType(const ColumnDef &column);

// Statements that build one database: tables, generators, indexes, triggers, the one-row
// GeraID / QGeraID tables with their row.
QStringList SchemaStatements(Db db);
// The statements that make one table with its indexes.
QStringList TableStatements(const TableDef &table);

// Triggers the program relies on. The start-up upgrade makes a missing one and turns an
// inactive one back on.
struct TriggerDef {
    const char *name;
    Db db;
    const char *sql; // the whole CREATE TRIGGER statement
};
const std::vector<TriggerDef> &SchemaTriggers();

// Business codes that identify a row and must not repeat, kept unique by an index: one column
// (a client's code), or several together (an appointment's day, professional and time).
struct UniqueKeyDef {
    const char *table;
    std::vector<const char *> columns;
    // "CLIENTES.CODIGO", "AGENDA (DATA, ATENTENDE, HORA)": how the operator reads the key.
    QString label() const;
    // "DATA, ATENTENDE, HORA".
    QString columnList() const;
};
const std::vector<UniqueKeyDef> &UniqueKeys();
// "UX_CLIENTES_CODIGO", "UX_AGENDA_DATA_ATENTENDE_HORA".
QString UniqueIndexName(const UniqueKeyDef &key);

// Plain indexes some of the program's statements cannot do without (a list that looks up rows by
// them thousands of times, a report that picks one professional's rows out of a million): new
// databases have them from their table definitions, and the start-up upgrade makes them in older
// databases that have no index starting with those columns.
struct IndexDef {
    const char *table;
    std::vector<const char *> columns; // in the index's order
    // "ESTFIC.ID", "SERVICO (CODIGO, CAIXA)": how the operator reads it.
    QString label() const;
    // "CODIGO, CAIXA".
    QString columnList() const;
};
const std::vector<IndexDef> &NeededIndexes();
// "IX_ESTFIC_ID", "IX_SERVICO_CODIGO_CAIXA".
QString IndexName(const IndexDef &index);

// Columns the program adds to an existing database at start.
struct UpgradeColumn {
    const char *table;
    ColumnDef column;
};
const std::vector<UpgradeColumn> &UpgradeColumns();

} // namespace orlena
