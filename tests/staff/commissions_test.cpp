// The commission report of a professional over a range of cash sessions, with figures worked out
// by hand, and the corrections of the service rows behind it.
#include "data/audit.h"
#include "dbfixture.h"
#include "pdftext.h"
#include "platform/sql.h"
#include "report/render.h"
#include "staff/commissions.h"
#include "staff/vouchers.h"

#include <QTemporaryDir>
#include <QThread>
#include <barrier>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// Checks the commission computation, the commission sheet and printed report built from
// cash-session service rows, and the edits and release toggles made on those rows. The fixture
// seeds one professional's rows across sessions 4 to 7, plus rows that must be left out. Each test
// then reads sessions 5 to 6 through choice() and compares the result with totals worked by hand.
// Release and hold go through ToggleRelease, which refuses a shown copy whose type no longer
// matches the stored row. The server test drives that check from two connections at once.
TEST(CommissionFigures, NetAndCommissionAsThePrintedLineShowsThem)
{
    // Each case is one line as ComputeCommission sees it: type selects the payment kind (9 card, 7
    // held, 1 cash, by the labels), gross and the expected net and commission are in cents, and
    // fee and percent are in percent units.
    struct Case {
        int type;
        qint64 gross;
        double fee, percent;
        qint64 net, commission;
        const char *payment;
    };
    // Worked: card 100,00 less 3,5 % is 96,50, and 40 % of that is 38,60; the held row loses the
    // card fee but earns nothing; on the 0,30 row the commission comes from the unrounded net
    // 0,285, since 50 % of the printed 0,29 would give 0,145, not 0,1425.
    const Case cases[] = {
        {9, 10000, 3.5, 40, 9650, 3860, "Cart Deb/Cre"}, // the card row of the books
        {7, 10000, 3.5, 40, 9650, 0, "Pend C/C"},        // held: the fee comes off, no commission
        {1, 10000, 3.5, 40, 10000, 4000, "Din/Ch/Out"},  // cash: no fee
        {9, 30, 5, 50, 29, 14, nullptr},                 // 0,285 shows 0,29; half of 0,285 is 0,1425
        {9, 10000, 0, 0, 10000, 0, "Cart Deb/Cre"},
        {1, 5555, 3.5, 30, 5555, 1667, "Din/Ch/Out"},    // 16,665 -> 16,67
        {1, 10000, 3.5, 1e9, 10000, 0, "Din/Ch/Out"},   // a percentage beyond reason reads as none
        {9, 10000, 1e13, 40, 10000, 4000, "Cart Deb/Cre"}, // a fee beyond reason likewise
    };
    // The streamed type and gross identify a failing case, since the table rows have no labels.
    for (const Case &c : cases) {
        CommissionLine l;
        l.type = c.type;
        l.gross = Money::FromCents(c.gross);
        l.percent = c.percent;
        ComputeCommission(l, c.fee);
        EXPECT_EQ(l.net.cents(), c.net) << c.type << " " << c.gross;
        EXPECT_EQ(l.commission.cents(), c.commission) << c.type << " " << c.gross;
        // A null payment leaves the label unchecked for that case.
        if (c.payment) {
            EXPECT_EQ(l.payment, QLatin1String(c.payment));
        }
    }
}

// TypedNumber takes either a comma or a dot as the decimal mark and reads anything else, the empty
// string included, as 0; StaffEntry pads the code to five digits before the name.
TEST(CommissionFields, TypedNumbersAndStaffEntries)
{
    EXPECT_EQ(TypedNumber(QStringLiteral("3,5")), 3.5);
    EXPECT_EQ(TypedNumber(QStringLiteral("3.5")), 3.5);
    EXPECT_EQ(TypedNumber(QStringLiteral("abc")), 0);
    EXPECT_EQ(TypedNumber(QString()), 0);
    EXPECT_EQ(StaffEntry(12, QStringLiteral("MARIA")), QStringLiteral("00012 MARIA"));
}

// Each test gets professional 12 with rent 150, two products and two clients, then service rows of
// which only four fall in the chosen period and professional, and vouchers for two professionals.
class Commissions : public LocalDbTest {
protected:
    void SetUp() override
    {
        LocalDbTest::SetUp();
        insert(QStringLiteral("VENDEDOR"), {{"CODIGO", 12}, {"NOME", QStringLiteral("MARIA SILVA")}, {"ALUGUEL", 150.0}});
        insert(QStringLiteral("VENDEDOR"), {{"CODIGO", 3}, {"NOME", QStringLiteral("JOAO")}});
        insert(QStringLiteral("PRODUTOS"), {{"CODIGO", QStringLiteral("S01")}, {"NOME", QStringLiteral("CORTE")}, {"CUSTO", 12.5}});
        insert(QStringLiteral("PRODUTOS"), {{"CODIGO", QStringLiteral("S02")}, {"NOME", QStringLiteral("ESCOVA")}, {"CUSTO", 5.0}});
        insert(QStringLiteral("CLIENTES"), {{"CODIGO", 100}, {"NOME", QStringLiteral("ANA PAULA")}});
        insert(QStringLiteral("CLIENTES"), {{"CODIGO", 101}, {"NOME", QStringLiteral("BIA")}});
        // Professional 12, sessions 4 to 7; what the comanda closing writes.
        card = service(5, 12, 9, 100.00, QStringLiteral("S01"), 30, 100, 50);
        held = service(5, 12, 7, 100.00, QStringLiteral("S02"), 20, 101, 51);
        cash = service(6, 12, 1, 55.55, QStringLiteral("S01"), 30, 100, 52);
        unknown = service(6, 12, 1, 10.00, QStringLiteral("ZZZ"), 10, 999, 52); // no such product nor client
        service(4, 12, 1, 80.00, QStringLiteral("S01"), 30, 100, 40);            // before the period
        service(7, 12, 9, 70.00, QStringLiteral("S01"), 30, 100, 60);            // after it
        service(6, 3, 1, 45.00, QStringLiteral("S01"), 30, 100, 52);             // another professional
        service(6, 0, 2, 65.55, QString(), 0, 100, 52);                          // the comanda's total
        service(6, 12, 6, 5.00, QString(), 0, 100, 52);                          // a discount
        // Vouchers of every date count, those long before the period too.
        insert(QStringLiteral("VALES"), {{"CODIGO", 12}, {"DATA", QDate(2020, 1, 1)}, {"DEBITO", 100.0}});
        insert(QStringLiteral("VALES"), {{"CODIGO", 12}, {"DATA", QDate(2026, 3, 5)}, {"CREDITO", 30.0}});
        // Professional 3's 500,00 stays out of the sheet; professional 12's 100,00 debit less the
        // 30,00 credit gives the 70,00 that the sheet shows.
        insert(QStringLiteral("VALES"), {{"CODIGO", 3}, {"DATA", QDate(2026, 3, 5)}, {"DEBITO", 500.0}});
    }
    // Writes one SERVICO row under a fresh id and returns that id; an empty code stores a null
    // product code and name, the comanda is the control plus 100, and the date is day cash of
    // March 2026, so session numbers double as days.
    static int service(int cash, int staff, int type, double value, const QString &code, double percent, int client,
                       int control)
    {
        // AllocateId is used so that later rows, such as the late one in the sheet test, always
        // get a higher id.
        const int id = AllocateId(conns(), QStringLiteral("SERVICO"));
        InsertRow(mainDb(), QStringLiteral("SERVICO"),
                  {{"ID", id}, {"CAIXA", cash}, {"CODIGO", staff}, {"TIPO", type}, {"VALOR", value},
                   {"SERVICO", code.isEmpty() ? QVariant() : QVariant(code)},
                   {"SERVICONOME", code.isEmpty() ? QVariant() : QVariant(QStringLiteral("SERVICO ") + code)},
                   {"COMISSAO", percent}, {"CLIENTE", client}, {"CONTROLE", control},
                   {"COMANDA", QString::number(control + 100)}, {"DATA", QDate(2026, 3, cash)}});
        return id;
    }
    // The period every test reads: sessions 5 to 6, professional 12, typed percentage 40, and all
    // payments unless another filter is passed.
    static CommissionChoice choice(PaymentFilter payments = PaymentFilter::All)
    {
        CommissionChoice c;
        c.firstCash = 5;
        c.lastCash = 6;
        c.staffCode = 12;
        c.percent = 40;
        c.payments = payments;
        return c;
    }
    // Line ids in sheet order, so one comparison checks both which rows were chosen and how they
    // were sorted.
    static QList<int> ids(const CommissionSheet &s)
    {
        QList<int> list;
        for (const CommissionLine &l : s.lines)
            list << l.id;
        return list;
    }
    // Ids of the four rows the sheet must list, in that order; SetUp sets them again for each
    // test.
    int card = 0, held = 0, cash = 0, unknown = 0;
};

TEST_F(Commissions, TheSheetOfAPeriodWithItsTotalsRentAndVouchers)
{
    const CommissionSheet s = ReadCommissions(mainDb(), choice());
    // The session 4 and 7 rows, professional 3's row, the staff-0 total and the type 6 discount
    // are all left out.
    EXPECT_EQ(ids(s), (QList<int>{card, held, cash, unknown}));
    EXPECT_EQ(s.staffEntry, QStringLiteral("00012 MARIA SILVA"));
    // 100 + 100 + 55,55 + 10; 96,50 + 96,50 + 55,55 + 10; 38,60 + 0 + 22,22 + 4,00.
    EXPECT_EQ(s.totalGross.cents(), 26555);
    EXPECT_EQ(s.totalNet.cents(), 25855);
    EXPECT_EQ(s.totalCommission.cents(), 6482);
    // Rent comes from the professional's ALUGUEL, 150,00.
    EXPECT_EQ(s.rent.cents(), 15000);
    EXPECT_EQ(s.vouchers.cents(), 7000);
    // Cost comes from the row's product: 12,50 for S01 and 5,00 for S02. The ZZZ row has no
    // product, so its cost is 0, and client 999 does not exist, so its name is empty rather than
    // an error.
    EXPECT_EQ(s.lines[0].cost.cents(), 1250);
    EXPECT_EQ(s.lines[1].cost.cents(), 500);
    EXPECT_EQ(s.lines[1].clientName, QStringLiteral("BIA"));
    EXPECT_EQ(s.lines[3].cost.cents(), 0);
    EXPECT_TRUE(s.lines[3].clientName.isEmpty());

    // The card filter keeps only type 9; the cash filter keeps the rest, held type 7 included.
    EXPECT_EQ(ids(ReadCommissions(mainDb(), choice(PaymentFilter::Card))), QList<int>{card});
    EXPECT_EQ(ids(ReadCommissions(mainDb(), choice(PaymentFilter::Cash))), (QList<int>{held, cash, unknown}));

    // Each row's own percentage: 28,95 + 0 + 16,67 (16,665) + 1,00.
    CommissionChoice product = choice();
    product.kind = CommissionKind::Product;
    product.percent = 99; // not read
    EXPECT_EQ(ReadCommissions(mainDb(), product).totalCommission.cents(), 2895 + 1667 + 100);
    // The typed percentage 0: no commission at all.
    CommissionChoice none = choice();
    none.percent = 0;
    EXPECT_TRUE(ReadCommissions(mainDb(), none).totalCommission.isZero());

    CommissionChoice stranger = choice();
    stranger.staffCode = 77;
    // A staff code with no VENDEDOR row throws StaffNotFound rather than yielding an empty sheet.
    EXPECT_THROW(ReadCommissions(mainDb(), stranger), StaffNotFound);

    // A row recorded after later sessions' rows still stands in its own session, after the rows
    // recorded there before it.
    const int late = service(5, 12, 1, 1.00, QStringLiteral("S02"), 10, 101, 53);
    // The late row has the highest id, so only ordering by session first puts it between held and
    // cash.
    EXPECT_EQ(ids(ReadCommissions(mainDb(), choice())), (QList<int>{card, held, late, cash, unknown}));
}

TEST_F(Commissions, TheReportPrintsTheLinesAsComputed)
{
    CompanyValues company;
    company.CompanyName = QStringLiteral("STUDIO BELLA");
    company.CompanyCity = QStringLiteral("CAMPINAS");
    company.CompanyState = QStringLiteral("SP");
    // Returns both the printable report and a table holding the same figures.
    const report::Output out = CommissionReport(mainDb(), company, choice());
    ASSERT_TRUE(out.report);
    // One string list per printed detail line, in column order.
    const QList<QStringList> rows = out.report->detailTexts();
    ASSERT_EQ(rows.size(), 4);
    // Columns: date as dd/MM/yy, control, comanda (control plus 100 from service()),
    // client/service, value, product cost, payment label, net, percent and commission.
    EXPECT_EQ(rows[0], (QStringList{QStringLiteral("05/03/26"), QStringLiteral("50"), QStringLiteral("150"),
                                    QStringLiteral("ANA PAULA/SERVICO S01"), QStringLiteral("100,00"),
                                    QStringLiteral("12,50"), QStringLiteral("Cart Deb/Cre"), QStringLiteral("96,50"),
                                    QStringLiteral("40,00"), QStringLiteral("38,60")}));
    EXPECT_EQ(rows[1].mid(6), (QStringList{QStringLiteral("Pend C/C"), QStringLiteral("96,50"), QStringLiteral("40,00"),
                                           QStringLiteral("0,00")}));
    // The missing client prints as an empty name before the slash.
    EXPECT_EQ(rows[3].at(3), QStringLiteral("/SERVICO ZZZ"));
    // The table holds the four lines, then the totals, rent and vouchers rows at indexes 4, 5 and
    // 6.
    EXPECT_EQ(out.table.rows.size(), 7);
    EXPECT_EQ(out.table.rows.at(4), (QStringList{QStringLiteral("Total"), QString(), QString(), QString(),
                                                 QStringLiteral("265,55"), QString(), QString(),
                                                 QStringLiteral("258,55"), QString(), QStringLiteral("64,82")}));
    EXPECT_EQ(out.table.rows.at(5).value(4), QStringLiteral("150,00"));
    EXPECT_EQ(out.table.rows.at(6).value(4), QStringLiteral("70,00"));

    // The PDF is written to a temporary folder and read back as text, to check that the headings
    // and totals reach the page.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("comissao.pdf"));
    ASSERT_TRUE(report::WritePdf(report::PagesOf(*out.report), pdf));
    const QString text = PdfText(pdf);
    for (const char *expected :
         {"RELATÓRIO DE VENDA - COMISSÃO SOBRE SERVIÇO", "STUDIO BELLA", "CAMPINAS SP", "Caixa do periodo de:5 a 6",
          "00012 MARIA SILVA", "Desc p/cartão 3,5", "CLIENTE/SERVIÇO", "TIPO/PAG", "VLR LIQ", "COMISSÃO", "265,55",
          "258,55", "64,82", "Taxas de Aluguel Material/espaço", "150,00", "Débitos do Funcionário", "70,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

TEST_F(Commissions, TheEditGridOffersReleasedAndHeldRowsAndStoresWhatIsTyped)
{
    // Three rows of professional 12 in sessions 5 to 6 are offered, the held one first; released()
    // reads NAO for it and SIM for the next.
    const QList<ServiceRow> rows = EditableServiceRows(mainDb(), 5, 6, 12);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].id, held);
    EXPECT_EQ(rows[0].released(), QStringLiteral("NAO"));
    EXPECT_EQ(rows[1].released(), QStringLiteral("SIM"));

    // Each change writes one column and returns the row as stored; the value takes a dot decimal
    // and the date is dd/MM/yy.
    ServiceRow changed = ChangeServiceRow(mainDb(), cash, ServiceColumn::Value, QStringLiteral("60.5"));
    EXPECT_EQ(changed.value.cents(), 6050);
    changed = ChangeServiceRow(mainDb(), cash, ServiceColumn::Date, QStringLiteral("07/03/26"));
    EXPECT_EQ(changed.date, QDate(2026, 3, 7));
    changed = ChangeServiceRow(mainDb(), cash, ServiceColumn::ServiceName, QStringLiteral("CORTE MASCULINO"));
    EXPECT_EQ(changed.serviceName, QStringLiteral("CORTE MASCULINO"));
    changed = ChangeServiceRow(mainDb(), cash, ServiceColumn::Control, QStringLiteral("77"));
    EXPECT_EQ(changed.control, 77);

    // What cannot be read is refused and the row keeps what it had.
    EXPECT_THROW(ChangeServiceRow(mainDb(), cash, ServiceColumn::Value, QStringLiteral("abc")), ServiceRowRefused);
    EXPECT_THROW(ChangeServiceRow(mainDb(), cash, ServiceColumn::Date, QStringLiteral("31/02/26")), ServiceRowRefused);
    EXPECT_THROW(ChangeServiceRow(mainDb(), cash, ServiceColumn::Type, QStringLiteral("x")), ServiceRowRefused);
    // 41 characters are too many for the service name, and the call throws ValueTooLong rather
    // than cutting the text.
    EXPECT_THROW(ChangeServiceRow(mainDb(), cash, ServiceColumn::ServiceName, QString(41, QLatin1Char('A'))), ValueTooLong);
    // Reading back shows that the refused calls wrote nothing: the fields hold the last accepted
    // changes.
    const ServiceRow kept = *ReadServiceRow(mainDb(), cash);
    EXPECT_EQ(kept.value.cents(), 6050);
    EXPECT_EQ(kept.date, QDate(2026, 3, 7));
    EXPECT_EQ(kept.serviceName, QStringLiteral("CORTE MASCULINO"));

    // Once the row is deleted, deleting or changing it again is refused rather than silently doing
    // nothing.
    DeleteServiceRow(mainDb(), unknown);
    EXPECT_FALSE(ReadServiceRow(mainDb(), unknown));
    EXPECT_THROW(DeleteServiceRow(mainDb(), unknown), ServiceRowRefused);
    EXPECT_THROW(ChangeServiceRow(mainDb(), unknown, ServiceColumn::Value, QStringLiteral("1")), ServiceRowRefused);
}

TEST_F(Commissions, AReleasedRowCountsInTheNextReportAndReleasingTwiceHoldsItAgain)
{
    ServiceRow row = *ReadServiceRow(mainDb(), held);
    // Toggling the held type 7 row releases it as type 1, so the next sheet treats it as cash: no
    // card fee and the full 40 % of 100,00.
    row = ToggleRelease(mainDb(), row);
    EXPECT_EQ(row.type, 1);
    EXPECT_EQ(row.released(), QStringLiteral("SIM"));
    const CommissionSheet s = ReadCommissions(mainDb(), choice());
    EXPECT_EQ(s.lines[1].payment, QStringLiteral("Din/Ch/Out"));
    EXPECT_EQ(s.lines[1].net.cents(), 10000);
    EXPECT_EQ(s.lines[1].commission.cents(), 4000);
    EXPECT_EQ(s.totalCommission.cents(), 6482 + 4000);

    // The screen still showing the held row: nothing is written, the operator is told.
    ServiceRow stale = row;
    stale.type = 7;
    // The stored row is type 1 by now but the copy says 7, so the toggle is refused and the stored
    // type stays 1.
    EXPECT_THROW(ToggleRelease(mainDb(), stale), ServiceRowRefused);
    EXPECT_EQ(ReadServiceRow(mainDb(), held)->type, 1);

    // Toggling the current copy again holds the row back as type 7.
    row = ToggleRelease(mainDb(), row);
    EXPECT_EQ(row.type, 7);
    // A card row is left alone.
    ServiceRow cardRow = *ReadServiceRow(mainDb(), card);
    // A card row is neither released nor held; the call returns it with type 9 unchanged.
    EXPECT_EQ(ToggleRelease(mainDb(), cardRow).type, 9);

    // The release and the hold are in the audit trail with the row as it was; the refused one
    // and the card row left alone are not.
    const QList<AuditRow> trail = AuditRows(mainDb(), QDate::currentDate(), QDate::currentDate());
    ASSERT_EQ(trail.size(), 2);
    EXPECT_EQ(trail[0].act, QStringLiteral("Liberação de comissão"));
    EXPECT_EQ(trail[1].act, QStringLiteral("Retenção de comissão"));
    // The key names the row by id, and before records the type as it stood before each toggle.
    EXPECT_EQ(trail[0].key, QStringLiteral("SERVICO ID %1").arg(held));
    EXPECT_TRUE(trail[0].before.contains(QStringLiteral("TIPO=7"))) << trail[0].before.toStdString();
    EXPECT_TRUE(trail[1].before.contains(QStringLiteral("TIPO=1"))) << trail[1].before.toStdString();
}

// Two desks releasing the same held commission at the same moment, round after round: one
// releases it, the other is told, and it is never released and held again behind their backs.
TEST(CommissionServer, TwoDesksReleasingTheSameRowAtOnceReleaseItOnce)
{
    auto dbs = TestDatabases::onServer(QStringLiteral("commission-srv/"));
    ORLENA_REQUIRE_SERVER(dbs);
    const int id = AllocateId(dbs->connections(), QStringLiteral("SERVICO"));
    // The row starts held, as type 7.
    InsertRow(dbs->main(), QStringLiteral("SERVICO"),
              {{"ID", id}, {"CAIXA", 1}, {"CODIGO", 12}, {"TIPO", 7}, {"VALOR", 100.0}});
    constexpr int Rounds = 30;
    // The barrier of two keeps both desks in step through each round: both read, both toggle, and
    // then both wait until the two toggles are done before the next read.
    std::barrier sync(2);
    // Each thread writes only its own slot of these arrays; the main thread reads them only after
    // waiting for both threads.
    int released[2] = {0, 0};
    int refused[2] = {0, 0};
    QString errors[2];
    QList<QThread *> threads;
    for (int d = 0; d < 2; ++d) {
        threads << QThread::create([&, d] {
            // Each desk opens its own connections to the same server database, so the two toggles
            // run in separate sessions.
            Connections desk(QStringLiteral("release%1/").arg(d));
            desk.setTarget(dbs->target());
            const auto failure = desk.open(StartOrder);
            // A desk whose connections failed still runs every round and waits at every barrier,
            // so the other desk is never left blocked; the failure is reported after the loop.
            for (int r = 0; r < Rounds; ++r) {
                sync.arrive_and_wait();
                ServiceRow shown;
                try {
                    if (!failure)
                        shown = *ReadServiceRow(desk.db(Db::Main), id);
                } catch (const DbError &e) {
                    errors[d] = e.text();
                }
                sync.arrive_and_wait(); // both desks show the same row
                try {
                    if (!failure) {
                        // Both desks pass the same shown row; only one can match what is stored,
                        // and the other gets ServiceRowRefused.
                        ToggleRelease(desk.db(Db::Main), shown);
                        ++released[d];
                    }
                } catch (const ServiceRowRefused &) {
                    ++refused[d];
                } catch (const DbError &e) {
                    errors[d] = e.text();
                }
                sync.arrive_and_wait();
            }
            if (failure)
                errors[d] = failure->error;
        });
        threads.last()->start();
    }
    for (QThread *t : threads) {
        t->wait();
        delete t;
    }
    EXPECT_TRUE(errors[0].isEmpty()) << errors[0].toStdString();
    EXPECT_TRUE(errors[1].isEmpty()) << errors[1].toStdString();
    // Each round has exactly one release and one refusal, so there are 30 of each.
    EXPECT_EQ(released[0] + released[1], Rounds);
    EXPECT_EQ(refused[0] + refused[1], Rounds);
    // Each round switched it once: held after an even number of rounds.
    EXPECT_EQ(ValueOf(dbs->main(), QStringLiteral("SELECT TIPO FROM SERVICO WHERE ID = ?"), {id}).toInt(), 7);
}

} // namespace
