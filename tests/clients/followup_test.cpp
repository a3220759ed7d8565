// The follow-up lists: birthdays of a month, clients who stopped coming, the client list and the
// e-mail lists, as logic, on their screens and from orlena-admin.
#include "pdftext.h"
#include "adminrun.h"
#include "clients/followup.h"
#include "clients/followupscreens.h"
#include "common/dates.h"
#include "data/tablewrite.h"
#include "data/transaction.h"
#include "dbfixture.h"
#include "modal.h"
#include "previewwatch.h"
#include "platform/catalog.h"
#include "platform/sql.h"
#include "report/render.h"

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <limits>

using namespace orlena;
using namespace orlena::test;

namespace {

// Renders every page of the report into a PDF inside a temporary folder and returns the text read
// back from it. When writing fails it returns an empty string, so each later contains() check
// fails instead of the test crashing. The folder and its file are removed when `dir` leaves scope,
// after the text has been read.
QString pdfText(const report::Report &r)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    if (!report::WritePdf(report::PagesOf(r), pdf))
        return {};
    return PdfText(pdf);
}

// Fixture for the follow-up tests on a local database: each test starts from LocalDbTest's
// database, and `company` carries the name and address that the printed headers are checked for.
class FollowUp : public LocalDbTest {
protected:
    void SetUp() override
    {
        LocalDbTest::SetUp();
        // These two values are looked for in the PDF text of several lists, which shows that the
        // header is filled from the company passed in.
        company.CompanyName = QStringLiteral("STUDIO BELLA");
        company.CompanyAddress = QStringLiteral("RUA DAS FLORES, 10");
    }
    // Inserts a client row whose first columns are ID, CODIGO and NOME, followed by whatever extra
    // columns the caller gives.
    static void addClient(int code, const QString &name, ColumnValues more = {})
    {
        // Shared by every test in the process, so IDs only grow. Each client row gets a new ID
        // even when a test repeats a code, as the second client with code 17 does below.
        static int id = 0;
        // Prepending in reverse order leaves the list as ID, CODIGO, NOME, then the caller's
        // columns.
        more.prepend({"NOME", name});
        more.prepend({"CODIGO", code});
        more.prepend({"ID", ++id});
        InsertRow(mainDb(), QStringLiteral("CLIENTES"), more);
    }
    // A movement of the stock card: quantity out `saida` of item `item` to `client` on `date`.
    static void move(int id, int client, const QDate &date, const QString &item, double saida = 1,
                     const QString &historico = QStringLiteral("SERVICO"))
    {
        // ENTRADA is fixed at zero, so only `saida` decides whether a row counts as a visit.
        // Passing saida 0 makes a row that the lost-client lists skip.
        InsertRow(mainDb(), QStringLiteral("ESTFIC"),
                  {{"ID", id}, {"CLIENTE", client}, {"DATA", date}, {"CODIGO", item}, {"SAIDA", saida},
                   {"ENTRADA", 0}, {"HISTORICO", historico}, {"NFISCAL", 1}});
    }
    // Inserts a product whose NOME is what a movement with the same CODIGO reports as its last
    // service.
    static void addProduct(int id, const QString &code, const QString &name)
    {
        InsertRow(mainDb(), QStringLiteral("PRODUTOS"), {{"ID", id}, {"CODIGO", code}, {"NOME", name}});
    }
    static void addService(int id, int client, const QDate &validade)
    {
        // Service rows go to the History database, not the main one. DATA is set 30 days before
        // VALIDADE. The e-mail tests below show that only VALIDADE places a service in a period: a
        // service valid on 1 May and dated 1 April is still picked for May.
        InsertRow(dbs().connections().db(Db::History), QStringLiteral("HISTORICO"),
                  {{"ID", id}, {"CLIENTE", client}, {"DATA", validade.addDays(-30)}, {"VALIDADE", validade},
                   {"SERVICO", QStringLiteral("CORTE")}});
    }
    // Passed straight to the list builders here, and copied into the Session by the screen
    // fixture.
    CompanyValues company;
};

// Short form so the many dates in the tests stay on one line.
QDate d(int y, int m, int day)
{
    return QDate(y, m, day);
}

// --- Birthdays -------------------------------------------------------------------------------

TEST(BirthdayMonth, TheTypedMonthIsReadAsANumberWithTwoDigits)
{
    // Each case pairs what is typed with the two-digit month expected. Digits are trimmed and
    // padded, so "3" and " 7 " become "03" and "07". "13" is kept as typed although no month has
    // that number. Anything with a non-digit, or too long to be a number, becomes "00".
    const struct {
        const char *typed;
        const char *month;
    } cases[] = {{"3", "03"}, {"03", "03"}, {" 7 ", "07"}, {"12", "12"}, {"13", "13"}, {"", "00"},
                 {"ab", "00"}, {"3a", "00"}, {"'; DROP", "00"}, {"99999999999999999999", "00"}};
    for (const auto &c : cases)
        EXPECT_EQ(BirthdayMonthText(QString::fromUtf8(c.typed)), QLatin1String(c.month)) << c.typed;
}

// DEPEN3 holds the day and DEPEN4 the month, both as text. The month is compared as text, so
// client 5, stored with "3" instead of "03", is not listed for March.
TEST_F(FollowUp, BirthdaysOfTheMonthAreListedByDayWithTheMainPhone)
{
    addClient(1, QStringLiteral("CARLA DAY"), {{"DEPEN3", QStringLiteral("28")}, {"DEPEN4", QStringLiteral("03")},
                                               {"FAX", QStringLiteral("(11) 9999-0001")}, {"FONE", QStringLiteral("NAO")}});
    addClient(2, QStringLiteral("ANA D'ÁVILA COSTA E SILVA PEREIRA"),
              {{"DEPEN3", QStringLiteral("02")}, {"DEPEN4", QStringLiteral("03")}, {"FAX", QStringLiteral("(11) 9999-0002")}});
    addClient(3, QStringLiteral("BIA"), {{"DEPEN3", QStringLiteral("15")}, {"DEPEN4", QStringLiteral("03")}});
    addClient(4, QStringLiteral("ABRIL"), {{"DEPEN3", QStringLiteral("01")}, {"DEPEN4", QStringLiteral("04")}});
    addClient(5, QStringLiteral("UM DIGITO"), {{"DEPEN3", QStringLiteral("01")}, {"DEPEN4", QStringLiteral("3")}});
    addClient(6, QStringLiteral("SEM MES"), {{"DEPEN3", QStringLiteral("00")}, {"DEPEN4", QStringLiteral("00")}});

    // Month "3" picks clients 1, 2 and 3. Client 4 is in April, client 5 has the one-digit month
    // and client 6 has "00".
    const report::Output out = BirthdayList(mainDb(), company, QStringLiteral("3"));
    ASSERT_TRUE(out.report);
    const QList<QStringList> rows = out.report->detailTexts();
    // Rows come by day (02, 15, 28), not by code or by the order of insertion.
    ASSERT_EQ(rows.size(), 3);
    // The name is cut to 25 characters, ending at "SILVA". The phone shown is FAX, so client 1
    // shows its FAX and not the "NAO" in FONE.
    EXPECT_EQ(rows.at(0), (QStringList{QStringLiteral("2"), QStringLiteral("ANA D'ÁVILA COSTA E SILVA"),
                                       QStringLiteral("(11) 9999-0002"), QStringLiteral("Dia:02 Mes: 03")}));
    EXPECT_EQ(rows.at(1).value(3), QStringLiteral("Dia:15 Mes: 03"));
    EXPECT_EQ(rows.at(2), (QStringList{QStringLiteral("1"), QStringLiteral("CARLA DAY"), QStringLiteral("(11) 9999-0001"),
                                       QStringLiteral("Dia:28 Mes: 03")}));
    // The table used for the spreadsheet export has these four headers and exactly the same rows
    // as the report's detail lines.
    EXPECT_EQ(out.table.headers, (QStringList{QStringLiteral("CODIGO"), QStringLiteral("NOME DO CLIENTE"),
                                              QStringLiteral("TELEFONE"), QStringLiteral("NASCIMENTO")}));
    EXPECT_EQ(out.table.rows, rows);

    // The title, the header labels with the company values, the column headings and a detail line
    // must all come out in the PDF text.
    const QString text = pdfText(*out.report);
    for (const char *expected : {"Listagem Aniversariantes do mês", "EMPRESA", "STUDIO BELLA", "ENDEREÇO",
                                 "RUA DAS FLORES, 10", "CIDADE", "ESTADO", "CNPJ", "DATA", "CODIGO",
                                 "NOME DO CLIENTE", "TELEFONE", "NASCIMENTO", "Dia:28 Mes: 03"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;

    // Letters in the month ask for month "00": only a client stored with that month.
    const QList<QStringList> none = BirthdayList(mainDb(), company, QStringLiteral("ab")).report->detailTexts();
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none.at(0).value(1), QStringLiteral("SEM MES"));
    // "13" is passed through as "13", which no client has, so the list is empty but is still a
    // report.
    EXPECT_TRUE(BirthdayList(mainDb(), company, QStringLiteral("13")).report->detailTexts().isEmpty());
}

// --- Clients who stopped coming --------------------------------------------------------------

// The list as a walk over the clients computes it: for each client in code order, its movements
// out since `from` up to `today`, newest first (the first recorded among those of one day), and
// the client is listed when the newest is not after `to`.
QList<LostClient> LostClientsOneByOne(const QSqlDatabase &db, const QDate &from, const QDate &to, const QDate &today)
{
    // A second, plain computation of the lost-client list, used as the expected value. It runs one
    // query per client, so it only suits test-sized data.
    QList<LostClient> list;
    // ID as the second key keeps clients that share a code in the order they were recorded.
    SqlRows clients = RunSql(db, QStringLiteral("SELECT CODIGO, NOME, FONE, EMAIL FROM CLIENTES ORDER BY CODIGO, ID"));
    while (clients.next()) {
        // BETWEEN includes both ends, so movements on `from` and on `today` count, and saida <> 0
        // drops entries. Ordering by date descending, then ID ascending, makes the first row the
        // newest day and, within that day, the lowest ID.
        SqlRows moves = RunSql(db,
                               QStringLiteral("select * from estfic where Cliente = ? and ( data between cast(? as date) "
                                              "and cast(? as date)) and saida <> 0 order by data desc, id"),
                               {clients.value("CODIGO"), from, today});
        // A client with no visit in the window is skipped. So is one whose newest visit falls
        // after `to`, since that client came back.
        if (!moves.next() || moves.value("DATA").toDate() > to)
            continue;
        LostClient c;
        c.code = clients.integer("CODIGO");
        // Name and e-mail are cut to 25 characters; the phone is kept whole.
        c.name = clients.text("NOME").left(25);
        c.phone = clients.text("FONE");
        c.email = clients.text("EMAIL").left(25);
        c.lastVisit = moves.value("DATA").toDate();
        // A code that is empty or only spaces marks a free line, and its HISTORICO text becomes
        // the service. Other codes, such as " P2", are not trimmed and are looked up as they are.
        if (moves.text("CODIGO").trimmed().isEmpty()) {
            c.lastService = moves.text("HISTORICO");
        } else {
            // When products share a code, the one with the lowest ID names the service. A code
            // that no product has leaves the service empty.
            const auto name = SqlValue(db, QStringLiteral("SELECT FIRST 1 NOME FROM PRODUTOS WHERE CODIGO = ? ORDER BY ID"),
                                       {moves.value("CODIGO")});
            c.lastService = name ? name->toString() : QString();
        }
        list << c;
    }
    // Same final sort as the real list, so the two lists can be compared position by position.
    SortByName(list);
    return list;
}

// Compares every field of each client in order, and SCOPED_TRACE prints the index of any mismatch.
// A size difference stops the check before any index is read.
void ExpectSameLists(const QList<LostClient> &got, const QList<LostClient> &expected)
{
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got.at(i).code, expected.at(i).code);
        EXPECT_EQ(got.at(i).name, expected.at(i).name);
        EXPECT_EQ(got.at(i).lastService, expected.at(i).lastService);
        EXPECT_EQ(got.at(i).lastVisit, expected.at(i).lastVisit);
        EXPECT_EQ(got.at(i).email, expected.at(i).email);
        EXPECT_EQ(got.at(i).phone, expected.at(i).phone);
    }
}

TEST_F(FollowUp, LostClientsAreThoseWhoseLastVisitSinceTheStartIsNotAfterTheEnd)
{
    // The period is the first quarter. `today` bounds how far ahead the newest visit is searched,
    // so a return between April and June takes a client off the list.
    const QDate today = d(2024, 6, 30), from = d(2024, 1, 1), to = d(2024, 3, 31);
    addProduct(1, QStringLiteral("CORTE"), QStringLiteral("CORTE FEMININO"));
    addProduct(2, QStringLiteral("ESCOVA"), QStringLiteral("ESCOVA PROGRESSIVA"));
    addClient(1, QStringLiteral("BRUNA"), {{"EMAIL", QStringLiteral("bruna@exemplo.com.br")}, {"FONE", QStringLiteral("(11) 1111")}});
    // BRUNA's newest visit from January to June with a non-zero saida is 31 March, so she is
    // listed with the ESCOVA service.
    move(1, 1, d(2024, 2, 10), QStringLiteral("CORTE"));
    move(2, 1, d(2024, 3, 31), QStringLiteral("ESCOVA")); // the last day of the period counts
    move(3, 1, d(2024, 5, 1), QStringLiteral("CORTE"), 0); // an entry, not a visit
    addClient(2, QStringLiteral("VOLTOU"));
    move(4, 2, d(2024, 2, 1), QStringLiteral("CORTE"));
    move(5, 2, d(2024, 4, 1), QStringLiteral("CORTE")); // came back after the end: not lost
    addClient(3, QStringLiteral("ANTIGA"));
    move(6, 3, d(2023, 12, 31), QStringLiteral("CORTE")); // nothing since the start: not listed
    addClient(4, QStringLiteral("ÁGATA"), {{"EMAIL", QStringLiteral("agata.de.souza.lima@exemplo.com.br")}});
    move(7, 4, d(2024, 1, 1), QString(), 1, QStringLiteral("HIDRATACAO AVULSA")); // a free line: its text
    addClient(5, QStringLiteral("D'ÁVILA"));
    move(8, 5, d(2024, 3, 5), QStringLiteral("SUMIU")); // no product has the code: no service
    addClient(6, QStringLiteral("EMPATE"));
    // Inserted before ID 11, yet on 20 March the lower ID 11 is the one that names the service.
    move(12, 6, d(2024, 3, 20), QStringLiteral("ESCOVA"));
    move(11, 6, d(2024, 3, 20), QStringLiteral("CORTE")); // same day, recorded first: it counts
    move(10, 6, d(2024, 3, 19), QStringLiteral("ESCOVA"));
    addClient(7, QStringLiteral("FUTURO"));
    move(13, 7, d(2024, 3, 1), QStringLiteral("CORTE"));
    move(14, 7, d(2024, 7, 15), QStringLiteral("CORTE")); // after today: not looked at
    move(15, 99, d(2024, 2, 2), QStringLiteral("CORTE")); // a client no longer on file

    // Traced: ÁGATA (1 Jan, free line), BRUNA (31 Mar), D'ÁVILA (5 Mar), EMPATE (20 Mar) and
    // FUTURO (1 Mar) are listed. VOLTOU (1 Apr) is not, nor is ANTIGA (nothing since January). The
    // movement of client 99 has no client row and adds nothing.
    const QList<LostClient> lost = LostClients(mainDb(), from, to, today);
    QStringList names;
    for (const LostClient &c : lost)
        names << c.name;
    // ÁGATA sorts before BRUNA, so the name sort places an accented A among the plain A's.
    EXPECT_EQ(names, (QStringList{QStringLiteral("ÁGATA"), QStringLiteral("BRUNA"), QStringLiteral("D'ÁVILA"),
                                  QStringLiteral("EMPATE"), QStringLiteral("FUTURO")}));
    ASSERT_EQ(lost.size(), 5);
    EXPECT_EQ(lost.at(0).lastService, QStringLiteral("HIDRATACAO AVULSA"));
    EXPECT_EQ(lost.at(0).email, QStringLiteral("agata.de.souza.lima@exemp"));
    EXPECT_EQ(lost.at(1).lastService, QStringLiteral("ESCOVA PROGRESSIVA"));
    EXPECT_EQ(lost.at(1).lastVisit, d(2024, 3, 31));
    EXPECT_EQ(lost.at(1).phone, QStringLiteral("(11) 1111"));
    EXPECT_EQ(lost.at(2).lastService, QString());
    EXPECT_EQ(lost.at(3).lastService, QStringLiteral("CORTE FEMININO"));
    EXPECT_EQ(lost.at(4).lastVisit, d(2024, 3, 1));
    // The real query and the one-client-at-a-time walk must give the same list, field by field.
    ExpectSameLists(lost, LostClientsOneByOne(mainDb(), from, to, today));

    const report::Output out = LostClientList(mainDb(), company, from, to, today);
    ASSERT_TRUE(out.report);
    // Row 1 is BRUNA: the date as dd/MM/yy, then name, phone, service and e-mail.
    EXPECT_EQ(out.report->detailTexts().at(1),
              (QStringList{QStringLiteral("31/03/24"), QStringLiteral("BRUNA"), QStringLiteral("(11) 1111"),
                           QStringLiteral("ESCOVA PROGRESSIVA"), QStringLiteral("bruna@exemplo.com.br")}));
    const QString text = pdfText(*out.report);
    for (const char *expected : {"Listegem Retorno de Clientes", "EMPRESA", "STUDIO BELLA", "DATA", "Data Serv",
                                 "Cliente", "Fone", "Servico", "E-mail", "D'ÁVILA", "HIDRATACAO AVULSA"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

TEST_F(FollowUp, LostClientsEqualTheWalkOverEveryClientOnAVariedCard)
{
    // Clients with repeated names, one code twice (an older database), no movement, only entries;
    // movements on shared days, free lines, unknown codes, dates before, inside and after periods.
    QRandomGenerator random(20240630);
    // Names repeat with different case and accents, and the suffix code % 7 makes several clients
    // share a full name, so the name sort has ties to settle.
    const QStringList names{QStringLiteral("ANA"), QStringLiteral("ÂNGELA"), QStringLiteral("bia"), QStringLiteral("BIA"),
                            QStringLiteral("CÉLIA"), QStringLiteral("CELIA"), QStringLiteral("O'HARA; MARIA"),
                            QStringLiteral("ZULEICA DA SILVA SAURO PEREIRA")};
    // Products P0, P1 and P2 get IDs 1 to 3 and the names PRODUTO 0 to PRODUTO 2.
    for (int i = 0; i < 3; ++i)
        addProduct(i + 1, QStringLiteral("P%1").arg(i), QStringLiteral("PRODUTO %1").arg(i));
    // Dropping the unique index allows a second P0. ID 1 is lower than 4, so P0 is still named
    // "PRODUTO 0".
    RunSql(mainDb(), QStringLiteral("DROP INDEX UX_PRODUTOS_CODIGO"));
    addProduct(4, QStringLiteral("P0"), QStringLiteral("PRODUTO REPETIDO")); // the first recorded names it
    for (int code = 1; code <= 60; ++code)
        addClient(code, names.at(code % names.size()) + QStringLiteral(" %1").arg(code % 7),
                  {{"EMAIL", QStringLiteral("c%1@x.br").arg(code)}, {"FONE", QString::number(code * 111)}});
    // The same for client codes, so code 17 exists twice with different IDs.
    RunSql(mainDb(), QStringLiteral("DROP INDEX UX_CLIENTES_CODIGO"));
    addClient(17, QStringLiteral("DUPLICADA"));
    const QDate base = d(2023, 1, 1);
    // Client 66 gets movements on fixed days: ID 1000 on day 110, and the two extreme IDs on day
    // 120, which are checked after the loop.
    addClient(66, QStringLiteral("EXTREMOS"));
    move(1000, 66, base.addDays(110), QStringLiteral("P0"));
    QList<int> ids;
    // IDs on both sides of zero and at the ends of their range: the order of recording is theirs.
    for (int i = -449; i <= 450; ++i)
        ids << i;
    // The 900 IDs from -449 to 450, plus the two int extremes, make 902 movements.
    ids << std::numeric_limits<int>::max() << std::numeric_limits<int>::min();
    // Stored out of ID order, so that "recorded first" is the ID and not the order on disk.
    for (qsizetype i = ids.size() - 1; i > 0; --i)
        ids.swapItemsAt(i, random.bounded(int(i + 1)));
    // Includes codes with trailing or leading spaces, a code no product has, an empty code and one
    // made only of spaces.
    const QStringList items{QStringLiteral("P0"), QStringLiteral("P1"),  QStringLiteral("P1  "), QStringLiteral(" P2"),
                            QStringLiteral("P2"), QStringLiteral("XX"), QString(),             QStringLiteral("  ")};
    {
        // One unit of work holds all 902 inserts, and the commit makes them visible before the
        // lists are read.
        UnitOfWork unit(mainDb());
        for (int id : ids) {
            // bounded(65) gives 0 to 64, so the clients are 1 to 65. It never gives 66, which
            // keeps client 66 to its three fixed movements.
            const int client = 1 + random.bounded(65); // 61 to 65 are on no client
            if (id == std::numeric_limits<int>::max() || id == std::numeric_limits<int>::min()) {
                // ID max gets P1 and ID min gets P2, both on day 120.
                move(id, 66, base.addDays(120), id > 0 ? QStringLiteral("P1") : QStringLiteral("P2"));
                continue;
            }
            // Dates fall on the base plus a multiple of 10 days, up to day 590, so many clients
            // share days and some dates lie after `today`. About one row in four has saida 0.
            move(id, client, base.addDays(random.bounded(60) * 10), items.at(random.bounded(items.size())),
                 random.bounded(4) == 0 ? 0 : 1, QStringLiteral("LINHA %1").arg(id));
        }
        unit.commit();
    }
    // Day 400: the lists look at movements from `from` up to here.
    const QDate today = base.addDays(400);
    const struct {
        int from, to;
    } periods[] = {{0, 200}, {100, 300}, {300, 300}, {250, 100}, {0, 500}, {390, 410}, {450, 500}};
    for (const auto &p : periods) {
        SCOPED_TRACE(p.from);
        SCOPED_TRACE(p.to);
        const QList<LostClient> expected = LostClientsOneByOne(mainDb(), base.addDays(p.from), base.addDays(p.to), today);
        ExpectSameLists(LostClients(mainDb(), base.addDays(p.from), base.addDays(p.to), today), expected);
        // For days 100 to 300, client 66's newest visit between days 100 and 400 is day 120, which
        // holds the largest and the smallest int IDs. The smaller ID, with code P2, names the
        // service.
        if (p.from == 100) {
            EXPECT_GT(expected.size(), 5); // the case is not empty by accident
            const auto extremes = std::find_if(expected.begin(), expected.end(),
                                               [](const LostClient &c) { return c.code == 66; });
            ASSERT_NE(extremes, expected.end());
            EXPECT_EQ(extremes->lastService, QStringLiteral("PRODUTO 2")); // ID -2147483648 was recorded first
        }
    }
}

// --- Client list -----------------------------------------------------------------------------

TEST_F(FollowUp, ClientListHasThreeLinesPerClientByCodeOrByName)
{
    // ZÉLIA has every address field; the other two clients have only a code and a name.
    addClient(3, QStringLiteral("ZÉLIA"), {{"ENDERECO", QStringLiteral("RUA A, 1")}, {"CIDADE", QStringLiteral("SANTOS")},
                                          {"ESTADO", QStringLiteral("SP")}, {"CEP", QStringLiteral("11000-000")},
                                          {"CNPJ", QStringLiteral("123.456.789-00")}, {"ESTADUAL", QStringLiteral("12.345")},
                                          {"FAX", QStringLiteral("(13) 9999-0000")}, {"FONE", QStringLiteral("(13) 3333-0000")}});
    addClient(7, QStringLiteral("ÁUREA"));
    addClient(12, QStringLiteral("BETE"));
    // Each client takes three report lines: code, name and address; then city, state, CEP, CNPJ
    // and state registration; then the two phones. Three clients give 9 rows.
    const QList<QStringList> byCode = ClientList(mainDb(), company, ClientOrder::Code).report->detailTexts();
    ASSERT_EQ(byCode.size(), 9);
    EXPECT_EQ(byCode.at(0), (QStringList{QStringLiteral("3"), QStringLiteral("ZÉLIA"), QStringLiteral("RUA A, 1")}));
    EXPECT_EQ(byCode.at(1), (QStringList{QStringLiteral("SANTOS"), QStringLiteral("SP"), QStringLiteral("11000-000"),
                                         QStringLiteral("123.456.789-00"), QStringLiteral("12.345")}));
    // Under "TELEFONE" the main phone (FAX), under "FAX" the other one.
    EXPECT_EQ(byCode.at(2), (QStringList{QStringLiteral("(13) 9999-0000"), QStringLiteral("(13) 3333-0000")}));
    // Rows 3 and 6 start the second and third clients, which in code order are 7 and 12.
    EXPECT_EQ(byCode.at(3).value(0), QStringLiteral("7"));
    EXPECT_EQ(byCode.at(6).value(0), QStringLiteral("12"));

    // The table has one row per client. By name, ÁUREA, BETE and ZÉLIA give the codes 7, 12 and 3.
    const report::Output byName = ClientList(mainDb(), company, ClientOrder::Name);
    QStringList codes;
    for (const QStringList &row : byName.table.rows)
        codes << row.value(0);
    EXPECT_EQ(codes, (QStringList{QStringLiteral("7"), QStringLiteral("12"), QStringLiteral("3")}));
    EXPECT_EQ(byName.table.headers.value(8), QStringLiteral("TELEFONE"));
    const QString text = pdfText(*byName.report);
    for (const char *expected : {"Listegem de Clientes", "EMPRESA", "DATA", "CODIGO", "NOME DO CLIENTE", "ENDEREÇO",
                                 "CIDADE", "ESTADO", "CEP", "CNPJ", "I.ESTADUAL", "TELEFONE", "FAX", "ZÉLIA"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

TEST_F(FollowUp, AnEmptyRegistryPrintsListsWithTheirHeadersOnly)
{
    // Each of the three printed lists, built on a database with no clients, still gives a report
    // whose header shows the company name but that has no detail lines.
    for (const report::Output &out :
         {BirthdayList(mainDb(), company, QStringLiteral("1")), LostClientList(mainDb(), company, d(2024, 1, 1), d(2024, 2, 1), d(2024, 3, 1)),
          ClientList(mainDb(), company, ClientOrder::Name)}) {
        ASSERT_TRUE(out.report);
        EXPECT_TRUE(out.report->detailTexts().isEmpty());
        EXPECT_TRUE(pdfText(*out.report).contains(QStringLiteral("STUDIO BELLA")));
    }
    // The e-mail lists give text, not reports.
    const report::Output emails = AllEmails(mainDb());
    EXPECT_FALSE(emails.text.isNull()); // a text output, with nothing in it
    EXPECT_TRUE(emails.text.isEmpty());
    // With no services, the due list's text is empty too.
    EXPECT_TRUE(DueEmails(mainDb(), dbs().connections().db(Db::History), d(2024, 1, 1), d(2024, 12, 31)).text.isEmpty());
}

// --- E-mail addresses ------------------------------------------------------------------------

TEST_F(FollowUp, EveryAddressOnALineOfItsOwnAndTheDueOnesOnOneLine)
{
    // ANA's address has spaces around it. Clients 2, 3 and 4 have an empty, a blank and an absent
    // address.
    addClient(1, QStringLiteral("ANA"), {{"EMAIL", QStringLiteral("  ana@exemplo.com  ")}});
    addClient(2, QStringLiteral("SEM EMAIL"), {{"EMAIL", QString()}});
    addClient(3, QStringLiteral("BRANCO"), {{"EMAIL", QStringLiteral("   ")}});
    addClient(4, QStringLiteral("NULO"));
    addClient(5, QStringLiteral("BIA"), {{"EMAIL", QStringLiteral("bia@exemplo.com")}});
    // Only addresses with text left after trimming are kept. Each is followed by a comma and sits
    // on its own line, with no newline after the last one.
    EXPECT_EQ(AllEmails(mainDb()).text, QStringLiteral("ana@exemplo.com,\nbia@exemplo.com,"));

    // Services are picked when VALIDADE lies between 1 May and 31 May, both ends included.
    addService(1, 5, d(2024, 5, 1));  // first day of the period
    addService(2, 2, d(2024, 5, 10)); // empty address: a lone ";"
    addService(3, 99, d(2024, 5, 11)); // no such client: nothing
    addService(4, 5, d(2024, 5, 31)); // last day, the same client again
    addService(5, 1, d(2024, 6, 1));  // after the period
    addService(6, 4, d(2024, 4, 30)); // before it
    const QSqlDatabase history = dbs().connections().db(Db::History);
    // Each service in the period gives its client's address followed by ";". Here that is bia on 1
    // May, the empty address on 10 May and bia again on 31 May. Repeats are kept, and the service
    // of client 99 adds nothing.
    EXPECT_EQ(DueEmails(mainDb(), history, d(2024, 5, 1), d(2024, 5, 31)).text,
              QStringLiteral("bia@exemplo.com;;bia@exemplo.com;"));
    // A start after the end gives empty text.
    EXPECT_EQ(DueEmails(mainDb(), history, d(2024, 5, 31), d(2024, 5, 1)).text, QString());
}

// --- Screens ---------------------------------------------------------------------------------

class FollowUpScreens : public FollowUp {
protected:
    void SetUp() override
    {
        FollowUp::SetUp();
        // The screens reach the databases and the company values only through this Session.
        session.connections = &conns();
        session.company = company;
    }
    Session session;
};


TEST_F(FollowUpScreens, TheMonthTypedAndEnterPreviewTheBirthdaysAndTheScreenStays)
{
    addClient(1, QStringLiteral("CARLA"), {{"DEPEN3", QStringLiteral("05")}, {"DEPEN4", QStringLiteral("03")}});
    BirthdayListScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // The field opens with month 1 and has focus, so a month can be typed at once.
    EXPECT_EQ(screen.monthField()->text(), QStringLiteral("1"));
    EXPECT_EQ(screen.focusWidget(), screen.monthField());
    TypeInto(screen.monthField(), QStringLiteral("3"));
    PreviewWatch preview;
    // Enter in the month field previews straight away, with no confirm button. PreviewWatch
    // records the title and page count of the preview shown.
    QTest::keyClick(screen.monthField(), Qt::Key_Return);
    EXPECT_EQ(preview.title, QStringLiteral("Listagem Aniversariantes do mês"));
    EXPECT_EQ(preview.pages, 1);
    // The screen stays open after the preview, ready for another month.
    EXPECT_TRUE(screen.isVisible());
    // The field keeps two characters only, so the third digit is dropped.
    TypeInto(screen.monthField(), QStringLiteral("123"));
    EXPECT_EQ(screen.monthField()->text(), QStringLiteral("12")); // two digits
}

TEST_F(FollowUpScreens, LostClientsRefuseADateThatIsNoDateAndCloseAfterThePreview)
{
    addClient(1, QStringLiteral("BRUNA"));
    // A visit 40 days ago lies inside a period from 60 days back to today, so the valid second try
    // finds one client and prints one page.
    move(1, 1, QDate::currentDate().addDays(-40), QStringLiteral("CORTE"));
    LostClientsScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    EXPECT_EQ(screen.focusWidget(), screen.fromField());
    MessageBoxes boxes;
    PreviewWatch preview;
    // Enter moves from the start date to the end date and then to the confirm button. The date is
    // checked at confirm, not when leaving the field.
    TypeInto(screen.fromField(), QStringLiteral("310224")); // 31 February
    QTest::keyClick(screen.fromField(), Qt::Key_Return);
    TypeInto(screen.toField(), ShortDateText(QDate::currentDate()));
    QTest::keyClick(screen.toField(), Qt::Key_Return);
    EXPECT_EQ(screen.focusWidget(), screen.confirmButton());
    QTest::keyClick(screen.confirmButton(), Qt::Key_Return);
    // The check shows a single message box with this text, sends focus back to the start date and
    // runs no preview.
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("|        Data Incorreta....       |")});
    EXPECT_EQ(screen.window()->focusWidget(), screen.fromField());
    EXPECT_EQ(preview.pages, -1);

    // A start date without slashes (ddMMyy) is accepted too, and here a mouse click confirms.
    TypeInto(screen.fromField(), ShortDateText(QDate::currentDate().addDays(-60)).remove(QLatin1Char('/')));
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    EXPECT_EQ(preview.title, QStringLiteral("Listegem Retorno de Clientes"));
    EXPECT_EQ(preview.pages, 1);
    // Unlike the birthday screen, this one closes with Accepted once the preview is done, and no
    // second message box appears.
    EXPECT_EQ(screen.result(), QDialog::Accepted);
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(boxes.texts.size(), 1);
}

TEST_F(FollowUpScreens, TheClientListPrintsInTheChosenOrder)
{
    addClient(1, QStringLiteral("ZILDA"));
    ClientListScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // Code order is preselected. Down on the radio button moves the check to name order.
    EXPECT_TRUE(screen.codeOrder()->isChecked());
    QTest::keyClick(screen.codeOrder(), Qt::Key_Down);
    EXPECT_TRUE(screen.nameOrder()->isChecked());
    PreviewWatch preview;
    // Enter on the radio button prints at once and accepts the dialog.
    QTest::keyClick(screen.nameOrder(), Qt::Key_Return);
    EXPECT_EQ(preview.title, QStringLiteral("Listegem de Clientes"));
    EXPECT_EQ(screen.result(), QDialog::Accepted);
}

TEST_F(FollowUpScreens, TheAddressesFillTheTextBoxToBeCopied)
{
    addClient(1, QStringLiteral("ANA"), {{"EMAIL", QStringLiteral("ana@exemplo.com")}});
    // BIA's empty address only matters for the due list below.
    addClient(2, QStringLiteral("BIA"), {{"EMAIL", QString()}});
    addService(1, 2, d(2024, 5, 2));
    addService(2, 1, d(2024, 5, 3));
    {
        EmailListScreen screen(session);
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        MessageBoxes boxes;
        // Generate writes AllEmails' text into the box and then shows the end-of-report message.
        QTest::keyClick(screen.generateButton(), Qt::Key_Return);
        EXPECT_EQ(screen.textBox()->toPlainText(), QStringLiteral("ana@exemplo.com,"));
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral(" Final do relatório....  ")});
    }
    DueEmailsScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    MessageBoxes boxes;
    TypeInto(screen.fromField(), QStringLiteral("010524"));
    QTest::keyClick(screen.fromField(), Qt::Key_Return);
    // Enter in the empty end field is let through; the missing date is only refused at confirm,
    // and the box stays empty.
    QTest::keyClick(screen.toField(), Qt::Key_Return); // the end left empty
    QTest::keyClick(screen.confirmButton(), Qt::Key_Return);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("|        Data Incorreta....       |")});
    EXPECT_TRUE(screen.textBox()->toPlainText().isEmpty());
    TypeInto(screen.toField(), QStringLiteral("310524"));
    QTest::keyClick(screen.toField(), Qt::Key_Return);
    QTest::keyClick(screen.confirmButton(), Qt::Key_Return);
    // The service valid on 2 May (BIA, empty address) gives a lone ";", and the one on 3 May gives
    // ANA's address and ";".
    EXPECT_EQ(screen.textBox()->toPlainText(), QStringLiteral(";ana@exemplo.com;"));
}

// --- Older databases: wider columns ----------------------------------------------------------

class FollowUpWideColumns : public FollowUp {};

TEST_F(FollowUpWideColumns, ALongNameIsCutWhereTheListSaysAndPrintsWithoutBreakingThePage)
{
    // Installations made by older versions may have wider columns than the program's own.
    RunSql(mainDb(), QStringLiteral("ALTER TABLE CLIENTES ALTER NOME TYPE VARCHAR(1000)"));
    RunSql(mainDb(), QStringLiteral("ALTER TABLE ESTFIC ALTER CODIGO TYPE VARCHAR(30)"));
    // Comes after both ALTER statements and before any row is written, so the calls below work
    // with the widened columns.
    ForgetCatalog(mainDb());
    // 21 characters with quotes, an apostrophe and an accent, plus 979 X's, make 1000: exactly the
    // new width.
    const QString longName = QStringLiteral("MARIA \"MARI\" D'ÁVILA ") + QString(979, QLatin1Char('X'));
    addClient(1, longName, {{"DEPEN3", QStringLiteral("01")}, {"DEPEN4", QStringLiteral("01")}});
    move(1, 1, d(2024, 1, 10), QStringLiteral("CODIGO-LONGO-DEMAIS-20")); // wider than any product code
    // The birthday list cuts the name to its first 25 characters, as the lost-client list does
    // below.
    EXPECT_EQ(BirthdayList(mainDb(), company, QStringLiteral("1")).table.rows.at(0).value(1), longName.left(25));
    const QList<LostClient> lost = LostClients(mainDb(), d(2024, 1, 1), d(2024, 1, 31), d(2024, 2, 1));
    ASSERT_EQ(lost.size(), 1);
    EXPECT_EQ(lost.at(0).name, longName.left(25));
    // No product has the 22-character code, so the service is empty.
    EXPECT_EQ(lost.at(0).lastService, QString());
    const report::Output list = ClientList(mainDb(), company, ClientOrder::Name);
    EXPECT_EQ(list.table.rows.at(0).value(1), longName); // the spreadsheet keeps it whole
    const QString text = pdfText(*list.report);
    // The PDF must still contain the start of the name, with its quotes intact; on failure the
    // whole text is printed.
    EXPECT_TRUE(text.contains(QStringLiteral("MARIA \"MARI\" D'ÁVILA"))) << text.toStdString();
}

// --- orlena-admin ----------------------------------------------------------------------------


TEST(FollowUpAdmin, TheListsFromTheCommandLine)
{
    // Makes a folder with its own databases, which the admin runs below reach through --folder.
    AdminInstallation dir;
    ASSERT_TRUE(dir.made());
    {
        // Rows go in through a connection opened here and closed before any run, so each admin
        // process opens the databases itself.
        Connections &c = dir.open();
        // Twenty days back lies inside the 30-day window of the lost-clients run.
        const QDate recent = QDate::currentDate().addDays(-20);
        InsertRow(c.db(Db::Main), QStringLiteral("CLIENTES"),
                  {{"ID", 1}, {"CODIGO", 1}, {"NOME", QStringLiteral("ZÉLIA; \"Z\"")}, {"EMAIL", QStringLiteral("z@x.br")},
                   {"DEPEN3", QStringLiteral("09")}, {"DEPEN4", QStringLiteral("03")}});
        InsertRow(c.db(Db::Main), QStringLiteral("CLIENTES"),
                  {{"ID", 2}, {"CODIGO", 2}, {"NOME", QStringLiteral("ANA")}, {"EMAIL", QStringLiteral("a@x.br")}});
        InsertRow(c.db(Db::Main), QStringLiteral("ESTFIC"),
                  {{"ID", 1}, {"CLIENTE", 2}, {"DATA", recent}, {"CODIGO", QString()}, {"SAIDA", 1},
                   {"HISTORICO", QStringLiteral("MANICURE")}});
        // VALIDADE 5 May lies inside the May period of the due-emails run.
        InsertRow(c.db(Db::History), QStringLiteral("HISTORICO"),
                  {{"ID", 1}, {"CLIENTE", 2}, {"VALIDADE", QDate(2024, 5, 5)}});
        dir.close();
    }
    const QString folder = dir.folder();
    const QString csv = dir.filePath(QStringLiteral("r.csv"));
    // Rereads the CSV on every call, since each run overwrites the same file. A file that cannot
    // be opened gives an empty string.
    const auto csvText = [&csv] {
        QFile f(csv);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };

    AdminRun r = RunAdmin({QStringLiteral("report"), QStringLiteral("birthdays"), QStringLiteral("--month"),
                        QStringLiteral("3"), QStringLiteral("--folder"), folder, QStringLiteral("--csv"), csv});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Fields are separated by ";". A field holding ";" or quotes is quoted, with the inner quotes
    // doubled. The empty field is the phone.
    EXPECT_TRUE(csvText().contains(QStringLiteral("1;\"ZÉLIA; \"\"Z\"\"\";;Dia:09 Mes: 03"))) << csvText().toStdString();

    r = RunAdmin({QStringLiteral("report"), QStringLiteral("clients"), QStringLiteral("--order"), QStringLiteral("name"),
               QStringLiteral("--folder"), folder, QStringLiteral("--csv"), csv});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(csvText().section(QLatin1Char('\n'), 1, 1).startsWith(QStringLiteral("2;ANA;"))) << csvText().toStdString();

    const QString from = ShortDateText(QDate::currentDate().addDays(-30));
    const QString pdf = dir.filePath(QStringLiteral("sumidos.pdf"));
    // One lost-clients run writes both a PDF and a CSV.
    r = RunAdmin({QStringLiteral("report"), QStringLiteral("lost-clients"), QStringLiteral("--from"), from,
               QStringLiteral("--to"), ShortDateText(QDate::currentDate()), QStringLiteral("--folder"), folder,
               QStringLiteral("--pdf"), pdf, QStringLiteral("--csv"), csv});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
    // ANA's row: the date, then the name, an empty phone, the free-line text as the service, and
    // the e-mail.
    EXPECT_TRUE(csvText().contains(QStringLiteral(";ANA;;MANICURE;a@x.br"))) << csvText().toStdString();

    r = RunAdmin({QStringLiteral("report"), QStringLiteral("emails"), QStringLiteral("--folder"), folder});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Same format as AllEmails, with a final newline added to the program's output.
    EXPECT_EQ(r.out, QStringLiteral("z@x.br,\na@x.br,\n"));
    r = RunAdmin({QStringLiteral("report"), QStringLiteral("due-emails"), QStringLiteral("--from"), QStringLiteral("01/05/24"),
               QStringLiteral("--to"), QStringLiteral("31/05/24"), QStringLiteral("--folder"), folder});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Only ANA's service falls in May.
    EXPECT_EQ(r.out, QStringLiteral("a@x.br;\n"));

    // Wrong options: said plainly, exit code 1, nothing written.
    const struct {
        QStringList args;
        const char *message;
    } wrong[] = {
        {{QStringLiteral("due-emails"), QStringLiteral("--from"), QStringLiteral("31/02/24"), QStringLiteral("--to"),
          QStringLiteral("31/05/24")},
         "Data incorreta em --from"},
        {{QStringLiteral("lost-clients"), QStringLiteral("--from"), QStringLiteral("01/05/24")}, "--from e --to"},
        {{QStringLiteral("birthdays"), QStringLiteral("--month"), QStringLiteral("mar")}, "--month"},
        {{QStringLiteral("clients"), QStringLiteral("--order"), QStringLiteral("cep")}, "--order"},
    };
    // Every wrong run must exit with code 1, name the bad option on stderr and print nothing on
    // stdout.
    for (const auto &w : wrong) {
        r = RunAdmin(QStringList{QStringLiteral("report")} + w.args + QStringList{QStringLiteral("--folder"), folder});
        EXPECT_EQ(r.code, 1) << w.message;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(w.message))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // The help text must mention every subcommand and the two options.
    const AdminRun help = RunAdmin({QStringLiteral("report"), QStringLiteral("--help")});
    for (const char *name : {"birthdays", "lost-clients", "clients", "emails", "due-emails", "--month", "--order"})
        EXPECT_TRUE(help.out.contains(QLatin1String(name))) << name;
}

} // namespace
