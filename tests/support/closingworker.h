#pragma once
// The desk that closes comandas in a process of its own (closing_worker), for the tests that
// race other desks against its closings on the server. The test program names the binary with
// the compile definition ORLENA_CLOSING_WORKER.
#include "data/identity.h"
#include "data/tablewrite.h"
#include "dbfixture.h"
#include "platform/sql.h"

#include <QProcess>

namespace orlena::test {

// What the worker sells: products 10 and 11, kit K1 (products A and B), the combined line
// /10/11/; cash and card (payment method 03), under client 1.
inline void SeedClosingWorkerSalon(TestDatabases &dbs)
{
    const QSqlDatabase main = dbs.main();
    RunSql(main, QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 1, NUMEDADOR = 1"));
    const auto insert = [&](const QString &table, ColumnValues values) {
        values.prepend(ColumnValue{"ID", AllocateId(dbs.connections(), table)});
        InsertRow(main, table, values);
    };
    for (const char *code : {"10", "11", "A", "B"})
        insert(QStringLiteral("PRODUTOS"), {{"CODIGO", QLatin1String(code)}, {"NOME", QLatin1String(code)}, {"ESTGERAL", 1000.0}});
    insert(QStringLiteral("KITMASTER"), {{"CODIGO", QStringLiteral("K1")}, {"NOME", QStringLiteral("COLORACAO")}, {"VALOT", 80.0}});
    insert(QStringLiteral("KITPROD"), {{"CODIGO", QStringLiteral("K1")}, {"CODPROD", QStringLiteral("A")}, {"QUANT", 3.0}});
    insert(QStringLiteral("KITPROD"), {{"CODIGO", QStringLiteral("K1")}, {"CODPROD", QStringLiteral("B")}, {"QUANT", 1.0}});
    insert(QStringLiteral("FORMAPAGA"), {{"CD", 3}, {"NOME", QStringLiteral("CARTAO")}, {"BX", QStringLiteral("C")}});
    insert(QStringLiteral("CLIENTES"), {{"CODIGO", 1}, {"NOME", QStringLiteral("CLIENTE")}});
}

// Starts the worker closing `count` comandas from number `first` on the databases' server.
inline void StartClosingWorker(QProcess &worker, const TestDatabases &dbs, int first, int count)
{
    worker.start(QStringLiteral(ORLENA_CLOSING_WORKER),
                 {dbs.target().serverAddress, dbs.target().serverFolder, QString::number(first), QString::number(count),
                  dbs.target().credentials.password});
}

} // namespace orlena::test
