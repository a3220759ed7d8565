#include "data/schema.h"

#include <QSet>

namespace orlena {

namespace {

ColumnDef I(const char *n) { return {n, ColumnType::Integer, 0}; }
ColumnDef T(const char *n, int w) { return {n, ColumnType::Text, w}; }
ColumnDef D(const char *n) { return {n, ColumnType::Date, 0}; }
ColumnDef F(const char *n) { return {n, ColumnType::Double, 0}; }
ColumnDef S(const char *n) { return {n, ColumnType::Single, 0}; }
ColumnDef B(const char *n) { return {n, ColumnType::TextBlob, 0}; }
ColumnDef BIN(const char *n) { return {n, ColumnType::BinaryBlob, 0}; }
ColumnDef BIG(const char *n) { return {n, ColumnType::BigInt, 0}; }
ColumnDef TS(const char *n) { return {n, ColumnType::Timestamp, 0}; }

std::vector<TableDef> buildTables()
{
    std::vector<TableDef> t;
    t.push_back({"ZENTARO", Db::Main,
                 {I("ID"), T("NOME", 15), T("SENHA", 10), T("MASTER", 1), T("RECEBER", 1), T("ESTOQUE", 1),
                  T("PAGAR", 1), I("CHAVE")}});
    t.push_back({"EMPRESA", Db::Main,
                 {T("EMPRESA", 40), T("ENDERECO", 40), T("CIDADE", 20), T("ESTADO", 2), T("CNPJ", 20),
                  T("IESTADUAL", 20), I("NUMERADOR"), T("FISCAL", 1), T("CHAVE", 240), D("DATAFATURA"), I("VENDA"),
                  I("SCL1"), I("SCL2"), I("SCL3"), I("SCL4"), I("SCL5"), I("SCC1"), I("SCC2"), I("SCC3"), I("SCC4"),
                  I("SCC5"), T("CANHOTO", 1), T("IMPSIMPLES", 1), T("FAX", 20)},
                 false});
    t.push_back({"CLIENTES", Db::Main,
                 {I("ID"), I("CODIGO"), T("NOME", 40), T("ENDERECO", 50), T("CIDADE", 20), T("ESTADO", 2),
                  T("CEP", 9), T("FONE", 18), T("FAX", 18), I("VEDEDOR"), T("SIMBAHIA", 1), D("ULTFATURA"),
                  F("LIMITE"), T("CENDERECO", 50), T("CCIDADE", 20), T("CESTADO", 2), T("CCEP", 9), T("CNPJ", 18),
                  T("ESTADUAL", 18), T("CCNPJ", 18), T("CESTADUAL", 18), T("OPERADOR", 20), T("CONSUMO", 1),
                  T("BLOQUEIO", 1), B("OBS"), T("REF", 50), I("NUMPEDIDO"), F("CAPITAL"), D("FUNDACAO"),
                  I("FILIAIS"), I("CANCELADO"), I("TROCA"), D("NASC"), T("DEPEN1", 40), T("DEPEN2", 40),
                  T("DEPEN3", 40), T("DEPEN4", 40), T("DEPEN5", 40), T("RG", 14), T("EMAIL", 40), T("CPF", 14),
                  B("MEMO")}});
    // Which clients changed, and in which transaction: a desk that holds the clients in memory
    // for its search reads here what other desks added, changed or deleted since it last looked
    // (see SchemaTriggers).
    t.push_back({"CLIENTES_MUDANCA", Db::Main, {BIG("TRANSACAO"), I("IDCLIENTE")}, false, true});
    // The audit trail: one row for each act that changes money or stock after the fact, written
    // in the act's own transaction. Rows are only ever added.
    t.push_back({"AUDITORIA", Db::Main,
                 {I("ID"), TS("QUANDO"), T("USUARIO", 30), T("ESTACAO", 60), T("ATO", 40), T("CHAVE", 60), B("ANTES")},
                 true, true});
    t.push_back({"FORNECEDOR", Db::Main,
                 {I("ID"), I("CODIGO"), T("NOME", 40), T("ENDERECO", 40), T("CIDADE", 20), T("ESTADO", 2),
                  T("CEP", 9), T("FONE", 18), T("FAX", 18), T("ESTADUAL", 18), T("OPERADOR", 20), T("CNPJ", 20)}});
    t.push_back({"DESPLOJA", Db::Main, {I("ID"), D("DATA"), T("HISTORICO", 40), F("VALOR"), I("CAIXA")}});
    t.push_back({"TIPOS", Db::Main, {I("ID"), I("CODIGO"), T("NOME", 20), F("QUANT"), F("VALOR")}});
    t.push_back({"TIPBAIXA", Db::Main, {I("ID"), I("CODIGO"), T("NOME", 20)}});
    t.push_back({"VENDEDOR", Db::Main,
                 {I("ID"), I("CODIGO"), T("NOME", 30), T("ENDERECO", 30), T("CIDADE", 20), T("ESTADO", 2),
                  T("CNPJ", 20), T("ESTADUAL", 20), T("CEP", 10), F("VALOR"), T("FONE", 14), S("ALUGUEL"),
                  B("MATERIAIS"), D("ADMISSAO"), S("SALARIO")}});
    t.push_back({"FATURA", Db::Main,
                 {I("ID"), I("NOTA"), D("DATA"), T("CLIENTE", 50), F("VALOR"), I("VENDEDOR"), I("CODCLIENTE"),
                  I("COMANDA"), I("CAIXA")}});
    t.push_back({"VALES", Db::Main,
                 {I("ID"), I("CODIGO"), D("DATA"), T("HISTORICO", 40), F("DEBITO"), F("CREDITO")}});
    t.push_back({"SERVICO", Db::Main,
                 {I("ID"), D("DATA"), I("TIPO"), I("CODIGO"), F("VALOR"), I("CONTROLE"), I("CLIENTE"), I("CAIXA"),
                  T("SERVICO", 14), F("COMISSAO"), T("SERVICONOME", 40), T("COMANDA", 14)}});
    t.push_back({"COUVER", Db::Main, {I("ID"), I("CODIGO"), T("NOME", 30), F("VALOR"), F("VALOR2")}});
    t.push_back({"CONTDATA", Db::Main, {I("ID"), I("CAIXA"), D("DATA"), F("ABERTURA")}});
    t.push_back({"CONTCAIXA", Db::Main, {I("ID"), I("CAIXA"), I("NUMEDADOR"), T("FECHATEMPO", 1)}});
    t.push_back({"MESA", Db::Main,
                 {I("ID"), T("CODIGO", 14), F("QUANT"), F("VALOR"), I("MESA"), T("NOMEP", 24), I("FUNC"),
                  T("RETORNO", 1)}});
    t.push_back({"CABMESA", Db::Main,
                 {I("VENDEDOR"), I("MESA"), I("CLIENTE"), F("VALOR"), I("STATUS"), F("DELIVERY"), I("ID")}});
    t.push_back({"PAGFIC", Db::Main,
                 {I("ID"), T("DUPLICATA", 15), I("CODIGO"), D("DATA"), F("VALOR"), T("DC", 1), D("VENCIMENTO"),
                  F("JUROS")}});
    t.push_back({"RECFIC", Db::Main,
                 {I("ID"), T("DUPLICATA", 15), I("CODIGO"), D("DATA"), F("VALOR"), T("DC", 1), D("VENCIMENTO"),
                  F("JUROS")}});
    t.push_back({"KITPROD", Db::Main, {I("ID"), T("CODIGO", 10), T("CODPROD", 14), F("QUANT")}});
    t.push_back({"KITMASTER", Db::Main, {I("ID"), T("CODIGO", 10), T("NOME", 30), F("VALOT"), F("COMISSAO")}});
    t.push_back({"PRODUTOS", Db::Main,
                 {I("ID"), T("CODIGO", 14), T("NOME", 40), F("PESO"), F("CUBAGEM"), F("IPI"), T("CLAS", 4),
                  I("CLASSE"), F("VALOR"), T("UNIDADE", 2), F("ESTOQUE"), F("CUSTO"), F("MEDIO"), I("FORNECEDOR"),
                  F("MINIMO"), T("COMPOSICAO", 1), T("IMPFISCAL", 4), T("TIPO", 1), T("LOCACAO", 5), B("MEMO"),
                  S("ESTGERAL"), S("CONTROLE"), S("ENTRADA"), S("SAIDA")}});
    t.push_back({"ESTFIC", Db::Main,
                 {I("ID"), T("CODIGO", 14), D("DATA"), T("HISTORICO", 50), F("ENTRADA"), F("SAIDA"), I("NFISCAL"),
                  I("PEDIDO"), I("VENDEDOR"), F("VALOR"), I("CLIENTE"), I("CCUSTO"), I("CAIXA"), T("COMANDA", 14)}});
    t.push_back({"RECARQ", Db::Main,
                 {I("ID"), T("DUPLICATA", 15), I("CODIGO"), D("EMISSAO"), D("VENCIMENTO"), D("BAIXA"), F("VALOR"),
                  F("JUROS"), I("TIPO"), T("IMPRESSO", 1), T("NOME", 50), I("NFISCAL"), F("TOTAL"), T("BANCO", 10),
                  I("VENDEDOR"), I("CAIXA"), I("CAIXABAIXA"), F("VALOR1"), F("VALOR2"), F("VALOR3")}});
    t.push_back({"PAGARQ", Db::Main,
                 {I("ID"), T("DUPLICATA", 15), I("CODIGO"), D("EMISSAO"), D("VENCIMENTO"), D("BAIXA"), F("VALOR"),
                  F("JUROS"), I("TIPO"), T("IMPRESSO", 1), T("NOME", 30), I("NFISCAL"), F("TOTAL"),
                  T("BANCO", 10)}});
    t.push_back({"FORMAPAGA", Db::Main,
                 {I("ID"), T("NOME", 20), S("VALOR"), S("VALOR1"), S("VALOR2"), T("BX", 1), I("CD")}});
    t.push_back({"HISTORICO", Db::History,
                 {I("ID"), D("DATA"), D("VALIDADE"), T("SERVICO", 30), T("FUNCIONARIO", 30), T("OBS1", 30),
                  T("OBS2", 30), I("CLIENTE")}});
    t.push_back({"AGENDA", Db::Agenda,
                 {I("ID"), T("DATA", 8), T("HORA", 5), I("ATENTENDE"), I("CODCLI"), T("NOMECLI", 30), T("FONE", 18),
                  T("SERVICO", 20), T("NOMEATEN", 20), B("OBS")}});
    t.push_back({"CHEQUES", Db::Cheques,
                 {I("ID"), F("BANCO"), F("CHEQUE"), F("CONTA"), D("EMISSAO"), D("VENCIMENTO"), D("BAIXA"),
                  F("VALOR"), I("CODCLI"), T("NOMEEMITENTE", 30), F("JUROS"), T("FATURA", 12), I("VENDEDOR"),
                  I("TERMINAL"), I("CAIXA")}});
    t.push_back({"FOTOS", Db::Photos, {I("ID"), I("CODIGO"), BIN("FOTO")}});
    return t;
}

std::vector<GeneratorDef> buildGenerators()
{
    std::vector<GeneratorDef> g;
    for (const char *n : {"ZENTARO", "CLIENTES", "FOTOS", "FORNECEDOR", "DESPLOJA", "TIPOS", "TIPBAIXA", "VENDEDOR",
                          "FATURA", "VALES", "SERVICO", "COUVER", "CONTDATA", "CONTCAIXA", "PAGFIC", "RECFIC", "MESA",
                          "CABMESA", "KITPROD", "KITMASTER", "PRODUTOS", "ESTFIC", "RECARQ", "PAGARQ", "FORMAPAGA"})
        g.push_back({n, Db::Main});
    // Counts the notes of CLIENTES_MUDANCA ever deleted: a desk that sees it move reads every
    // client again, for the notes it had not read yet may be among them.
    g.push_back({"CLIENTES_MUDANCA_LIMPEZA", Db::Main, true});
    g.push_back({"AUDITORIA", Db::Main, true});
    g.push_back({"HISTORICO", Db::History});
    g.push_back({"AGENDA", Db::Agenda});
    g.push_back({"CHEQUES", Db::Cheques});
    return g;
}

// Columns the listings and look-ups select by.
const QSet<QString> &indexedColumns()
{
    static const QSet<QString> names{QStringLiteral("CAIXA"),  QStringLiteral("CODIGO"),    QStringLiteral("DATA"),
                                     QStringLiteral("DUPLICATA"), QStringLiteral("MESA"),   QStringLiteral("CLIENTE"),
                                     QStringLiteral("NFISCAL"), QStringLiteral("NOTA"),
                                     QStringLiteral("TRANSACAO")};
    return names;
}

} // namespace

const std::vector<TableDef> &SchemaTables()
{
    static const std::vector<TableDef> tables = buildTables();
    return tables;
}

const std::vector<GeneratorDef> &SchemaGenerators()
{
    static const std::vector<GeneratorDef> gens = buildGenerators();
    return gens;
}

const GeneratorDef *FindGenerator(const QString &name)
{
    const QString n = name.trimmed();
    for (const GeneratorDef &g : SchemaGenerators())
        if (n.compare(QLatin1String(g.name), Qt::CaseInsensitive) == 0)
            return &g;
    return nullptr;
}

const TableDef *FindTable(const QString &name)
{
    const QString n = name.trimmed();
    for (const TableDef &t : SchemaTables())
        if (n.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

const ColumnDef *FindColumn(const TableDef &table, const QString &name)
{
    const QString n = name.trimmed();
    for (const ColumnDef &c : table.columns)
        if (n.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return &c;
    for (const UpgradeColumn &u : UpgradeColumns())
        if (qstrcmp(u.table, table.name) == 0 && n.compare(QLatin1String(u.column.name), Qt::CaseInsensitive) == 0)
            return &u.column;
    return nullptr;
}

QString SqlType(const ColumnDef &c)
{
    switch (c.type) {
    case ColumnType::Integer: return QStringLiteral("INTEGER");
    case ColumnType::Text: return QStringLiteral("VARCHAR(%1)").arg(c.width);
    case ColumnType::Date: return QStringLiteral("DATE");
    case ColumnType::Double: return QStringLiteral("DOUBLE PRECISION");
    case ColumnType::Single: return QStringLiteral("FLOAT");
    case ColumnType::TextBlob: return QStringLiteral("BLOB SUB_TYPE TEXT");
    case ColumnType::BinaryBlob: return QStringLiteral("BLOB SUB_TYPE BINARY");
    case ColumnType::BigInt: return QStringLiteral("BIGINT");
    case ColumnType::Timestamp: return QStringLiteral("TIMESTAMP");
    }
    return {};
}

QStringList TableStatements(const TableDef &t)
{
    QStringList sql;
    QStringList cols;
    for (const ColumnDef &c : t.columns) {
        QString col = QLatin1String(c.name) + QLatin1Char(' ') + SqlType(c);
        if (t.hasId && qstrcmp(c.name, "ID") == 0)
            col += QStringLiteral(" NOT NULL");
        cols << col;
    }
    if (t.hasId)
        cols << QStringLiteral("CONSTRAINT PK_%1 PRIMARY KEY (ID)").arg(QLatin1String(t.name));
    sql << QStringLiteral("CREATE TABLE %1 (%2)").arg(QLatin1String(t.name), cols.join(QStringLiteral(", ")));
    // Business keys that identify a row cannot repeat, whichever desk stores them. Their index
    // serves the look-ups by its first column too, so that column gets no plain index of its own.
    QSet<QString> leading;
    for (const UniqueKeyDef &k : UniqueKeys()) {
        if (qstrcmp(k.table, t.name) != 0)
            continue;
        sql << QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                   .arg(UniqueIndexName(k), QLatin1String(t.name), k.columnList());
        leading.insert(QLatin1String(k.columns.front()));
    }
    QSet<QString> single = leading;
    if (t.hasId)
        single.insert(QStringLiteral("ID"));
    for (const ColumnDef &c : t.columns)
        if (!leading.contains(QLatin1String(c.name)) && indexedColumns().contains(QLatin1String(c.name))
            && c.type != ColumnType::TextBlob) {
            sql << QStringLiteral("CREATE INDEX IX_%1_%2 ON %1 (%2)").arg(QLatin1String(t.name), QLatin1String(c.name));
            single.insert(QLatin1String(c.name));
        }
    // The other indexes the program needs (a single column may be served by the indexes above or
    // by the primary key already).
    for (const IndexDef &ix : NeededIndexes())
        if (qstrcmp(ix.table, t.name) == 0 && (ix.columns.size() > 1 || !single.contains(QLatin1String(ix.columns.front()))))
            sql << QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(IndexName(ix), QLatin1String(t.name), ix.columnList());
    return sql;
}

QStringList SchemaStatements(Db db)
{
    QStringList sql;
    for (const TableDef &t : SchemaTables())
        if (t.db == db)
            sql << TableStatements(t);
    for (const GeneratorDef &g : SchemaGenerators())
        if (g.db == db)
            sql << QStringLiteral("CREATE GENERATOR %1").arg(QLatin1String(g.name));
    for (const TriggerDef &g : SchemaTriggers())
        if (g.db == db)
            sql << QLatin1String(g.sql);
    // The one-row tables generator values are read from.
    if (db == Db::Main || db == Db::History || db == Db::Agenda) {
        sql << QStringLiteral("CREATE TABLE GeraID (LINHA INTEGER)");
        sql << QStringLiteral("INSERT INTO GeraID (LINHA) VALUES (1)");
    } else if (db == Db::Cheques) {
        sql << QStringLiteral("CREATE TABLE QGeraID (LINHA INTEGER)");
        sql << QStringLiteral("INSERT INTO QGeraID (LINHA) VALUES (1)");
    }
    return sql;
}

const std::vector<TriggerDef> &SchemaTriggers()
{
    // Every client that comes, goes, or changes what the client search shows is noted with the
    // writing transaction's number. A desk knows which transactions had all finished when it
    // last read (its own transaction's oldest active one), so it never misses a change that was
    // still uncommitted at that moment. Other changes (the last purchase date written at every
    // closing) are left out: the search does not show them.
    static const std::vector<TriggerDef> triggers{
        {"CLIENTES_REGISTRA_MUDANCA", Db::Main,
         "CREATE TRIGGER CLIENTES_REGISTRA_MUDANCA FOR CLIENTES ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 0 AS "
         "BEGIN "
         "  IF (INSERTING) THEN "
         "    INSERT INTO CLIENTES_MUDANCA (TRANSACAO, IDCLIENTE) VALUES (CURRENT_TRANSACTION, NEW.ID); "
         "  ELSE IF (DELETING) THEN "
         "    INSERT INTO CLIENTES_MUDANCA (TRANSACAO, IDCLIENTE) VALUES (CURRENT_TRANSACTION, OLD.ID); "
         "  ELSE IF (NEW.ID IS DISTINCT FROM OLD.ID OR NEW.CODIGO IS DISTINCT FROM OLD.CODIGO "
         "        OR NEW.NOME IS DISTINCT FROM OLD.NOME OR NEW.CNPJ IS DISTINCT FROM OLD.CNPJ "
         "        OR NEW.ENDERECO IS DISTINCT FROM OLD.ENDERECO OR NEW.CIDADE IS DISTINCT FROM OLD.CIDADE "
         "        OR NEW.FONE IS DISTINCT FROM OLD.FONE OR NEW.REF IS DISTINCT FROM OLD.REF) THEN "
         "  BEGIN "
         "    INSERT INTO CLIENTES_MUDANCA (TRANSACAO, IDCLIENTE) VALUES (CURRENT_TRANSACTION, OLD.ID); "
         "    IF (NEW.ID IS DISTINCT FROM OLD.ID) THEN "
         "      INSERT INTO CLIENTES_MUDANCA (TRANSACAO, IDCLIENTE) VALUES (CURRENT_TRANSACTION, NEW.ID); "
         "  END "
         "END"},
        {"CLIENTES_MUDANCA_LIMPA", Db::Main,
         "CREATE TRIGGER CLIENTES_MUDANCA_LIMPA FOR CLIENTES_MUDANCA ACTIVE AFTER DELETE POSITION 0 AS "
         "DECLARE VARIABLE N BIGINT; "
         "BEGIN "
         "  N = GEN_ID(CLIENTES_MUDANCA_LIMPEZA, 1); "
         "END"},
        // Every desk showing the appointment book hears of a booking stored, changed or deleted
        // elsewhere as soon as it is committed, and fills its grid again (AGENDA_CHANGED).
        {"AGENDA_AVISA_MUDANCA", Db::Agenda,
         "CREATE TRIGGER AGENDA_AVISA_MUDANCA FOR AGENDA ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 0 AS "
         "BEGIN "
         "  POST_EVENT 'AGENDA_CHANGED'; "
         "END"}};
    return triggers;
}

const std::vector<UniqueKeyDef> &UniqueKeys()
{
    // An appointment is one professional's slot on one day: a second booking of it is refused
    // however many desks confirm at once.
    static const std::vector<UniqueKeyDef> keys{
        {"CLIENTES", {"CODIGO"}},  {"VENDEDOR", {"CODIGO"}},  {"FORNECEDOR", {"CODIGO"}}, {"TIPOS", {"CODIGO"}},
        {"PRODUTOS", {"CODIGO"}},  {"KITMASTER", {"CODIGO"}}, {"FORMAPAGA", {"CD"}},      {"CABMESA", {"MESA"}},
        {"AGENDA", {"DATA", "ATENTENDE", "HORA"}}};
    return keys;
}

QString UniqueKeyDef::columnList() const
{
    QStringList names;
    for (const char *c : columns)
        names << QLatin1String(c);
    return names.join(QStringLiteral(", "));
}

QString UniqueKeyDef::label() const
{
    if (columns.size() == 1)
        return QLatin1String(table) + QLatin1Char('.') + QLatin1String(columns.front());
    return QStringLiteral("%1 (%2)").arg(QLatin1String(table), columnList());
}

QString UniqueIndexName(const UniqueKeyDef &key)
{
    QString name = QStringLiteral("UX_") + QLatin1String(key.table);
    for (const char *c : key.columns)
        name += QLatin1Char('_') + QLatin1String(c);
    return name;
}

const std::vector<IndexDef> &NeededIndexes()
{
    // ESTFIC.ID: the list of clients who stopped coming fetches each one's last movement by ID
    // (the table's primary key in new databases). AGENDA.DATA: every desk reads a whole day of
    // appointments at each change (served by the unique index of the slots where there is one).
    // SERVICO (CODIGO, CAIXA): the commission report and its corrections take one professional's
    // rows of a range of cash sessions out of every sale line ever closed.
    // ESTFIC (CODIGO, DATA): the movement card reads one product's rows of a period (and sums
    // those before it); ESTFIC (CLIENTE, CAIXA): the client card reads one client's rows of a
    // range of cash sessions. A range on DATA or CAIXA alone would walk the whole card.
    // HISTORICO.VALIDADE: the return list reads the services due in a period.
    // RECARQ.CODIGO: a client's statement out of every title ever written.
    // PAGFIC (CODIGO, DATA): a supplier's movement card of a period.
    // RECARQ.CAIXABAIXA: the daily closing takes the receivables settled in its session out of
    // every one ever issued.
    static const std::vector<IndexDef> list{{"ESTFIC", {"ID"}},
                                            {"AGENDA", {"DATA"}},
                                            {"SERVICO", {"CODIGO", "CAIXA"}},
                                            {"ESTFIC", {"CODIGO", "DATA"}},
                                            {"ESTFIC", {"CLIENTE", "CAIXA"}},
                                            {"HISTORICO", {"VALIDADE"}},
                                            {"RECARQ", {"CODIGO"}},
                                            {"PAGFIC", {"CODIGO", "DATA"}},
                                            {"RECARQ", {"CAIXABAIXA"}}};
    return list;
}

QString IndexDef::columnList() const
{
    QStringList names;
    for (const char *c : columns)
        names << QLatin1String(c);
    return names.join(QStringLiteral(", "));
}

QString IndexDef::label() const
{
    if (columns.size() == 1)
        return QLatin1String(table) + QLatin1Char('.') + QLatin1String(columns.front());
    return QStringLiteral("%1 (%2)").arg(QLatin1String(table), columnList());
}

QString IndexName(const IndexDef &index)
{
    QString name = QStringLiteral("IX_") + QLatin1String(index.table);
    for (const char *c : index.columns)
        name += QLatin1Char('_') + QLatin1String(c);
    return name;
}

const std::vector<UpgradeColumn> &UpgradeColumns()
{
    // Hashed passwords need more room than SENHA offers.
    static const std::vector<UpgradeColumn> list{{"MESA", T("RETORNO", 1)}, {"ZENTARO", T("SENHAHASH", 128)}};
    return list;
}

} // namespace orlena
