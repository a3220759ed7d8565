#include "app/maintenance.h"

#include "data/audit.h"
#include "data/identity.h"
#include "data/tablewrite.h"
#include "data/transaction.h"
#include "platform/sql.h"

#include <QStringList>
#include <QVariantList>

namespace orlena {

namespace {
ColumnValues companyColumns(const CompanyValues &v)
{
    return {{"EMPRESA", v.CompanyName}, {"ENDERECO", v.CompanyAddress},       {"CIDADE", v.CompanyCity},
            {"ESTADO", v.CompanyState}, {"CNPJ", v.CompanyCnpj},            {"IESTADUAL", v.CompanyStateRegistration},
            {"FAX", v.CompanyPhone}};
}
} // namespace

bool SaveCompanyValues(const QSqlDatabase &main, const CompanyValues &loaded, const CompanyValues &edited)
{
    return RunInTransaction(main, [&](const QSqlDatabase &db) {
        if (loaded.stored) {
            const ColumnValues changed = ChangedColumns(companyColumns(loaded), companyColumns(edited));
            if (changed.isEmpty())
                return false;
            // EMPRESA holds one row and has no key, so the update has no condition: should an old
            // installation carry a stray second row, both keep the same company data.
            if (UpdateRows(db, QStringLiteral("EMPRESA"), changed, {}) > 0)
                return true;
        }
        // Receipts and reports print this row: a database that lost it gets it back rather
        // than the operator being told the change was kept when it was not.
        ColumnValues row = companyColumns(edited);
        row << ColumnValue{"NUMERADOR", 0} << ColumnValue{"VENDA", 0};
        InsertRow(db, QStringLiteral("EMPRESA"), row);
        return true;
    });
}

namespace {

// The statements that empty one group, in the order they run. Only these fixed texts ever reach
// the server, so nothing an operator types can name a table.
QStringList groupStatements(CleanupGroup group)
{
    switch (group) {
    case CleanupGroup::Products:
        return {QStringLiteral("DELETE FROM PRODUTOS"), QStringLiteral("DELETE FROM ESTFIC"),
                QStringLiteral("DELETE FROM TIPBAIXA"), QStringLiteral("DELETE FROM KITMASTER"),
                QStringLiteral("DELETE FROM KITPROD")};
    case CleanupGroup::StockCard:
        // Nothing recomputes the balance from the card, so an empty card must go with a zero balance.
        return {QStringLiteral("DELETE FROM ESTFIC"), QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = 0")};
    case CleanupGroup::Receivables:
        return {QStringLiteral("DELETE FROM RECARQ"), QStringLiteral("DELETE FROM RECFIC")};
    case CleanupGroup::Payables:
        return {QStringLiteral("DELETE FROM PAGARQ"), QStringLiteral("DELETE FROM PAGFIC")};
    case CleanupGroup::Services:
        return {QStringLiteral("DELETE FROM SERVICO")};
    case CleanupGroup::CashAndSales:
        return {QStringLiteral("DELETE FROM DESPLOJA"), QStringLiteral("DELETE FROM FATURA"),
                QStringLiteral("DELETE FROM VALES"), QStringLiteral("DELETE FROM CONTDATA"),
                QStringLiteral("DELETE FROM CONTCAIXA")};
    }
    return {};
}

} // namespace

QString CleanupGroupName(CleanupGroup group)
{
    switch (group) {
    case CleanupGroup::Products: return QStringLiteral("Produtos");
    case CleanupGroup::StockCard: return QStringLiteral("Ficha de estoque");
    case CleanupGroup::Receivables: return QStringLiteral("Contas a receber");
    case CleanupGroup::Payables: return QStringLiteral("Contas a pagar");
    case CleanupGroup::CashAndSales: return QStringLiteral("Caixa e vendas");
    case CleanupGroup::Services: return QStringLiteral("Serviços");
    }
    return {};
}

void EmptyGroup(Connections &connections, CleanupGroup group)
{
    const QStringList statements = groupStatements(group);
    // The cash register must come out of the clean-up closed and numbering from 1 again, with
    // its control row in place: the counter and the cash screens expect exactly one. The ID is
    // taken before the transaction because generators live outside it anyway.
    const bool newCashControl = group == CleanupGroup::CashAndSales;
    const int cashControlId = newCashControl ? AllocateId(connections, QStringLiteral("CONTCAIXA")) : 0;

    RunInTransaction(connections.db(Db::Main), [&](const QSqlDatabase &db) {
        QStringList done;
        for (const QString &sql : statements)
            done << QStringLiteral("%1: %2 linhas").arg(sql).arg(RunSql(db, sql).rowsAffected());
        RecordAudit(db, QStringLiteral("Inicialização de arquivos"), CleanupGroupName(group), done.join(QLatin1Char('\n')));
        if (newCashControl)
            RunSql(db,
                   QStringLiteral("INSERT INTO CONTCAIXA (ID, CAIXA, NUMEDADOR, FECHATEMPO) VALUES (?, 0, 0, 'N')"),
                   {cashControlId});
    });
}

} // namespace orlena
