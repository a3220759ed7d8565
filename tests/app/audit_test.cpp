// The audit trail: each act that changes money or stock after the fact leaves one row in its
// own transaction, with who, where, what and the values before; a failed act leaves none.
#include "app/maintenance.h"
#include "cash/cashsession.h"
#include "cash/corrections.h"
#include "counter/comanda.h"
#include "data/accounts.h"
#include "data/audit.h"
#include "dbfixture.h"
#include "platform/sql.h"

#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// Each test starts with "MARIA" as the audit operator. Every row's `user` field is compared
// against that name.
class AuditTrail : public LocalDbTest {
protected:
    void SetUp() override
    {
        LocalDbTest::SetUp();
        SetAuditOperator(QStringLiteral("MARIA"));
    }
    // `today` takes only the rows whose date range is the current day. The last check of the first
    // test relies on this to show that earlier days hold nothing.
    static QList<AuditRow> today() { return AuditRows(mainDb(), QDate::currentDate(), QDate::currentDate()); }
    // The three rows share the number and value 35. The expected "before" text of the cancellation
    // comes from the `DUPLICATA` in `RECARQ`.
    static void sale(int number)
    {
        insert(QStringLiteral("FATURA"), {{"NOTA", number}, {"DATA", QDate::currentDate()}, {"VALOR", 35.0}, {"CAIXA", 4}});
        insert(QStringLiteral("RECARQ"), {{"NFISCAL", number}, {"DUPLICATA", QStringLiteral("01-000077")}, {"VALOR", 35.0}});
        insert(QStringLiteral("SERVICO"), {{"CONTROLE", number}, {"VALOR", 35.0}, {"TIPO", 1}});
    }
};

TEST_F(AuditTrail, EachActLeavesOneRowWithTheValuesBefore)
{
    sale(77);
    ASSERT_TRUE(CancelSale(mainDb(), 77));
    // Sale 78 was never created, so the call returns false and, as the expected list shows, adds
    // no row.
    EXPECT_FALSE(CancelSale(mainDb(), 78)); // no such sale: no act, no row

    insert(QStringLiteral("CABMESA"), {{"MESA", 12}, {"CLIENTE", 25}});
    insert(QStringLiteral("MESA"), {{"MESA", 12}, {"CODIGO", QStringLiteral("ESCOVA")}, {"QUANT", 1.0}});
    DeleteComanda(mainDb(), 12);

    // The cash control is set to `CAIXA = 0` first, so reopening session 8 yields `Reopened` and
    // the row records `CAIXA=0` as the value before.
    RunSql(mainDb(), QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0, NUMEDADOR = 9"));
    ASSERT_EQ(ReopenCashSession(conns(), 8).outcome, CashOutcome::Reopened);

    insert(QStringLiteral("SERVICO"), {{"CONTROLE", 5}, {"VALOR", 10.0}});
    insert(QStringLiteral("SERVICO"), {{"CONTROLE", 6}, {"VALOR", 20.0}});
    // Two `SERVICO` rows exist when the group is emptied, which is why the expected text reads "2
    // linhas".
    EmptyGroup(conns(), CleanupGroup::Services);

    Account a = NewAccount(conns());
    a.name = QStringLiteral("JOANA");
    a.profile = QStringLiteral("N");
    a.rights = 1;
    // No previous account means a new user is created, with password "x"; that row must not show
    // the password.
    SaveAccount(mainDb(), std::nullopt, a, QStringLiteral("x"));
    Account more = a;
    more.rights = 1 | 8;
    // Rights go from 1 to 1|8 = 9, a rights change, so it is audited with `CHAVE=1` as the value
    // before.
    SaveAccount(mainDb(), a, more, std::nullopt);
    Account renamed = more;
    renamed.name = QStringLiteral("JOANA S");
    SaveAccount(mainDb(), more, renamed, std::nullopt); // no rights change: not an audited act

    insert(QStringLiteral("PRODUTOS"), {{"CODIGO", QStringLiteral("P1")}, {"NOME", QStringLiteral("XAMPU")}, {"ESTGERAL", 10.0}});
    const int moveId = AllocateId(conns(), QStringLiteral("ESTFIC"));
    // The movement starts with `ENTRADA` 4. The correction sets it to 5, so the correction row
    // records 4 and the deletion row records 5.
    InsertRow(mainDb(), QStringLiteral("ESTFIC"), {{"ID", moveId}, {"CODIGO", QStringLiteral("P1")}, {"ENTRADA", 4.0}, {"SAIDA", 0.0}});
    CorrectMovement(conns(), moveId, {QStringLiteral("P1"), QString(), QStringLiteral("ACERTO"), QStringLiteral("5"), QString()});
    DeleteMovement(mainDb(), moveId);
    DeleteMovement(mainDb(), moveId); // already gone: nothing happened, nothing recorded

    const QList<AuditRow> rows = today();
    struct Expected {
        const char *act;
        QString key;
        const char *before;
    };
    const Expected expected[] = {
        {"Cancelamento de venda", QStringLiteral("NOTA 77"), "DUPLICATA=01-000077"},
        {"Exclusão de comanda", QStringLiteral("MESA 12"), "CODIGO=ESCOVA"},
        {"Reabertura de caixa", QStringLiteral("CAIXA 8"), "CAIXA=0"},
        {"Inicialização de arquivos", QStringLiteral("Serviços"), "DELETE FROM SERVICO: 2 linhas"},
        {"Inclusão de usuário", QStringLiteral("USUARIO JOANA"), "CHAVE=1"},
        {"Alteração de direitos", QStringLiteral("USUARIO JOANA"), "CHAVE=1"},
        {"Correção de movimento de estoque", QStringLiteral("ESTFIC ID %1").arg(moveId), "ENTRADA=4"},
        {"Exclusão de movimento de estoque", QStringLiteral("ESTFIC ID %1").arg(moveId), "ENTRADA=5"},
    };
    // The rows come back in the order the acts were done, one per act. This is asserted, so the
    // indexing below stays in range.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const AuditRow &r = rows.at(qsizetype(i));
        EXPECT_EQ(r.act, QString::fromUtf8(expected[i].act)) << i;
        EXPECT_EQ(r.key, expected[i].key) << i;
        EXPECT_TRUE(r.before.contains(QString::fromUtf8(expected[i].before))) << i << ": " << r.before.toStdString();
        EXPECT_EQ(r.user, QStringLiteral("MARIA"));
        EXPECT_EQ(r.workstation, AuditWorkstation());
        EXPECT_LE(qAbs(r.when.secsTo(QDateTime::currentDateTime())), 300);
    }
    // Index 4 is the user-inclusion row, the one whose act carried a password.
    EXPECT_FALSE(rows.at(4).before.contains(QStringLiteral("SENHA"))) << "the trail never keeps a password";
    EXPECT_TRUE(AuditRows(mainDb(), QDate::currentDate().addDays(-3), QDate::currentDate().addDays(-1)).isEmpty());
}

TEST_F(AuditTrail, AFailedActLeavesNoRowAndTheCleanUpNeverTouchesTheTrail)
{
    sale(90);
    // The last step of the cancellation fails: nothing of the act may remain, its row neither.
    RunSql(mainDb(), QStringLiteral("CREATE EXCEPTION TESTE_RECUSA 'recusado pelo teste'"));
    // The trigger rejects any delete on `SERVICO`, the last step of cancelling sale 90, so the
    // whole act must roll back.
    RunSql(mainDb(), QStringLiteral("CREATE TRIGGER TESTE_SERVICO_RECUSA FOR SERVICO BEFORE DELETE AS "
                                    "BEGIN EXCEPTION TESTE_RECUSA; END"));
    EXPECT_THROW(CancelSale(mainDb(), 90), DbError);
    // The trigger and exception are dropped so that the second cancellation can succeed.
    RunSql(mainDb(), QStringLiteral("DROP TRIGGER TESTE_SERVICO_RECUSA"));
    RunSql(mainDb(), QStringLiteral("DROP EXCEPTION TESTE_RECUSA"));
    // `FATURA` still holding its one row shows that the earlier steps were undone too. An empty
    // trail shows that the audit row shared the failed transaction.
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("FATURA")), 1);
    EXPECT_TRUE(today().isEmpty());

    ASSERT_TRUE(CancelSale(mainDb(), 90));
    for (CleanupGroup g : {CleanupGroup::Products, CleanupGroup::StockCard, CleanupGroup::Receivables,
                           CleanupGroup::Payables, CleanupGroup::CashAndSales, CleanupGroup::Services})
        EmptyGroup(conns(), g);
    // One cancellation plus six emptied groups makes 7. Emptying groups such as `CashAndSales`
    // must not delete audit rows.
    EXPECT_EQ(today().size(), 7) << "the cancellation and one row per group, none removed";
}

} // namespace
