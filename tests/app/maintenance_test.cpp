// Company data and the file clean-up, on real databases and through the real screens.
#include "app/maintenance.h"
#include "app/maintenancescreens.h"
#include "data/identity.h"
#include "data/schema.h"
#include "dbfixture.h"
#include "modal.h"
#include "platform/sql.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <set>
#include <vector>

// Table names, not UTF-16 bytes, when a comparison of counts fails.

using namespace orlena;
using namespace orlena::test;

namespace {

using Counts = std::map<QString, int>;

// A row in every table of the five databases, so that a table that ought to keep its rows shows
// it by its count. The tables an installation seeds (company, cash control, payment method 01,
// master user) keep their one row; the others get one with every column but the blobs filled.
void FillEveryTable(Connections &c)
{
    // Checking the count first leaves the seeded tables at one row each, so the test can call this
    // right after emptyTables and still find exactly one company row and one cash control row.
    // Every other table gets one INSERT, built from its column definitions.
    for (const TableDef &t : SchemaTables()) {
        if (CountRows(c.db(t.db), QLatin1String(t.name)) > 0)
            continue;
        // columns, marks and values grow in step: the i-th column name pairs with the i-th "?" and
        // the i-th bound value.
        QStringList columns, marks;
        QVariantList values;
        for (const ColumnDef &col : t.columns) {
            QVariant v;
            switch (col.type) {
            case ColumnType::Integer:
                // An ID column takes whatever AllocateId returns for this table; every other
                // integer column gets 2.
                v = qstrcmp(col.name, "ID") == 0 ? AllocateId(c, QLatin1String(t.name)) : 2;
                break;
            case ColumnType::BigInt: v = 2; break;
            case ColumnType::Timestamp: v = QDateTime(QDate(2024, 3, 15), QTime(10, 30)); break;
            case ColumnType::Text: v = QStringLiteral("X"); break;
            case ColumnType::Date: v = QDate(2024, 3, 15); break;
            case ColumnType::Double:
            case ColumnType::Single: v = 2.5; break;
            case ColumnType::TextBlob:
            // This continue skips to the next column of the for loop, not just out of the switch,
            // so blob columns are not named in the INSERT at all.
            case ColumnType::BinaryBlob: continue;
            }
            columns << QLatin1String(col.name);
            marks << QStringLiteral("?");
            values << v;
        }
        // The values are bound to the "?" marks, not spliced into the text. The table and column
        // names come from the schema definition.
        RunSql(c.db(t.db),
               QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(QLatin1String(t.name), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
               values);
    }
    // An open cash session with numbers already given out, so that a reset shows.
    RunSql(c.db(Db::Main), QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 7, NUMEDADOR = 9"));
}

// A map from table name to row count over every schema table, so one EXPECT_EQ compares all five
// databases at once.
Counts CountEveryTable(Connections &c)
{
    Counts counts;
    for (const TableDef &t : SchemaTables())
        counts[QLatin1String(t.name)] = CountRows(c.db(t.db), QLatin1String(t.name));
    return counts;
}

// What each group promises to empty.
QStringList GroupTables(CleanupGroup g)
{
    // ESTFIC is in both Products and StockCard, so emptying products also empties the stock card.
    // The return after the switch covers a value outside the enum.
    switch (g) {
    case CleanupGroup::Products:
        return {QStringLiteral("PRODUTOS"), QStringLiteral("ESTFIC"), QStringLiteral("TIPBAIXA"),
                QStringLiteral("KITMASTER"), QStringLiteral("KITPROD")};
    // The counts show only ESTFIC emptied. The group's other effect, zeroing PRODUTOS.ESTGERAL, is
    // checked separately by the test.
    case CleanupGroup::StockCard: return {QStringLiteral("ESTFIC")};
    case CleanupGroup::Receivables: return {QStringLiteral("RECARQ"), QStringLiteral("RECFIC")};
    case CleanupGroup::Payables: return {QStringLiteral("PAGARQ"), QStringLiteral("PAGFIC")};
    case CleanupGroup::CashAndSales:
        return {QStringLiteral("DESPLOJA"), QStringLiteral("FATURA"), QStringLiteral("VALES"),
                QStringLiteral("CONTDATA"), QStringLiteral("CONTCAIXA")};
    case CleanupGroup::Services: return {QStringLiteral("SERVICO")};
    }
    return {};
}

// The counts after emptying `groups`: their tables empty, the cash control row back as one row,
// one more row of the audit trail for each group, every other table of the five databases as it
// was.
Counts Expected(Counts counts, const std::vector<CleanupGroup> &groups)
{
    // Overlapping tables are set to 0 again, with no other effect. For example, {Products,
    // StockCard} leaves the five product tables at 0 and AUDITORIA at its old count plus 2.
    for (CleanupGroup g : groups) {
        for (const QString &t : GroupTables(g))
            counts[t] = 0;
        // CONTCAIXA is first zeroed as one of the group's tables, then put back to 1, because the
        // group leaves one fresh control row behind.
        if (g == CleanupGroup::CashAndSales)
            counts[QStringLiteral("CONTCAIXA")] = 1;
        // The audit trail grows by one per group, however many tables the group lists.
        ++counts[QStringLiteral("AUDITORIA")];
    }
    return counts;
}

bool Contains(const std::vector<CleanupGroup> &groups, CleanupGroup g)
{
    return std::find(groups.begin(), groups.end(), g) != groups.end();
}

// Makes one kind of write to a table fail on the server while it lives: the way a constraint or
// a server fault stops a statement in the middle of a group.
class FailingWrites {
public:
    // A BEFORE trigger on the given table and event raises the exception on every such statement.
    // The trigger and exception names are fixed, so only one FailingWrites can exist on a database
    // at a time.
    FailingWrites(QSqlDatabase db, const char *table, const char *event) : m_db(std::move(db))
    {
        RunSql(m_db, QStringLiteral("CREATE EXCEPTION TESTE_RECUSA 'escrita recusada pelo teste'"));
        RunSql(m_db, QStringLiteral("CREATE TRIGGER TR_TESTE_RECUSA FOR %1 BEFORE %2 AS BEGIN EXCEPTION TESTE_RECUSA; END")
                         .arg(QLatin1String(table), QLatin1String(event)));
    }
    // The destructor drops the trigger even when an ASSERT leaves the test early.
    ~FailingWrites() { lift(); }
    void lift()
    {
        // m_lifted lets a test lift early and keep the object alive. The destructor then does
        // nothing instead of dropping objects that are already gone.
        if (m_lifted)
            return;
        m_lifted = true;
        RunSql(m_db, QStringLiteral("DROP TRIGGER TR_TESTE_RECUSA"));
        RunSql(m_db, QStringLiteral("DROP EXCEPTION TESTE_RECUSA"));
    }
    // This must match the message in the CREATE EXCEPTION statement. Tests look for it inside the
    // error text the code passes on.
    static QString text() { return QStringLiteral("escrita recusada pelo teste"); }

private:
    QSqlDatabase m_db;
    bool m_lifted = false;
};

// These are compared whole, spacing and spelling included, against the texts the message box hook
// records.
const QString ProductsQuestion = QStringLiteral("Tem Certeza que deseja Excluir cadastro de Produtos ?");
const QString DoneNotice = QStringLiteral("|       Processo Concluindo       |");

class MaintenanceTest : public orlena::test::LocalDbTest {
protected:
    // The base SetUp runs first, so conns() and mainDb() exist before the session points at them
    // and reads the company row.
    void SetUp() override
    {
        LocalDbTest::SetUp();
        session.connections = &conns();
        session.company = LoadCompanyValues(mainDb());
    }
    // The screens under test read and refresh this session. Tests check session.company after a
    // store.
    Session session;
};

// ---- clean-up logic --------------------------------------------------------------------------

TEST_F(MaintenanceTest, EachGroupEmptiesItsTablesAndNothingElse)
{
    // Each group starts from freshly filled databases, so one group's emptying cannot hide or fake
    // another's.
    for (CleanupGroup g : {CleanupGroup::Products, CleanupGroup::StockCard, CleanupGroup::Receivables,
                           CleanupGroup::Payables, CleanupGroup::CashAndSales, CleanupGroup::Services}) {
        SCOPED_TRACE(GroupTables(g).join(QLatin1Char(' ')).toStdString());
        dbs().emptyTables();
        FillEveryTable(conns());
        // Kept to prove that the CONTCAIXA row left afterwards is a new one, with a larger ID.
        const int oldControlId = ValueOf(mainDb(), QStringLiteral("SELECT MAX(ID) FROM CONTCAIXA")).toInt();
        const Counts before = CountEveryTable(conns());

        EmptyGroup(conns(), g);

        EXPECT_EQ(CountEveryTable(conns()), Expected(before, {g}));
        // FillEveryTable gives every product a non-zero ESTGERAL. After StockCard no row may keep
        // one. After Products there are no rows, so productsLeft is 0. After any other group,
        // every row keeps its balance.
        const int nonZeroBalances =
            ValueOf(mainDb(), QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE ESTGERAL <> 0")).toInt();
        const int productsLeft = Expected(before, {g}).at(QStringLiteral("PRODUTOS"));
        EXPECT_EQ(nonZeroBalances, g == CleanupGroup::StockCard ? 0 : productsLeft);
        if (g == CleanupGroup::CashAndSales) {
            // The cash session that FillEveryTable left open (CAIXA 7, NUMEDADOR 9) must come back
            // closed, with both numbers at 0 and FECHATEMPO "N".
            SqlRows q = RunSql(mainDb(), QStringLiteral("SELECT ID, CAIXA, NUMEDADOR, FECHATEMPO FROM CONTCAIXA"));
            ASSERT_TRUE(q.next());
            EXPECT_GT(q.at(0).toInt(), oldControlId); // a new row, not an old one left over
            EXPECT_EQ(q.at(1).toInt(), 0);
            EXPECT_EQ(q.at(2).toInt(), 0);
            EXPECT_EQ(q.at(3).toString(), QStringLiteral("N"));
        }
    }
}

TEST_F(MaintenanceTest, AGroupThatFailsHalfWayIsLeftWhole)
{
    // The statement made to fail is the group's last one, so everything before it had run.
    struct Case {
        CleanupGroup group;
        const char *table;
        const char *event;
    };
    const Case cases[] = {{CleanupGroup::Products, "KITPROD", "DELETE"},
                          {CleanupGroup::StockCard, "PRODUTOS", "UPDATE"},
                          {CleanupGroup::Receivables, "RECFIC", "DELETE"},
                          {CleanupGroup::Payables, "PAGFIC", "DELETE"},
                          {CleanupGroup::CashAndSales, "CONTCAIXA", "INSERT"}};
    // Services has no case here; each of the other groups has its last statement refused.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        dbs().emptyTables();
        FillEveryTable(conns());
        const Counts before = CountEveryTable(conns());
        {
            // Scoped so the trigger is dropped before the counts are taken and before the next
            // pass's emptyTables. Otherwise the DELETE cases would hit it there.
            FailingWrites failing(mainDb(), c.table, c.event);
            try {
                EmptyGroup(conns(), c.group);
                // Reaching this line means EmptyGroup returned normally despite the refused
                // statement.
                ADD_FAILURE() << "the group was emptied although a statement failed";
            } catch (const DbError &e) {
                EXPECT_TRUE(e.text().contains(FailingWrites::text())) << e.text().toStdString();
            }
        }
        // Equal counts alone could hide an UPDATE that stayed, so the stock balances and the open
        // cash session (CAIXA 7) are checked too: none of the group's earlier statements may
        // remain.
        EXPECT_EQ(CountEveryTable(conns()), before);
        EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE ESTGERAL = 0")).toInt(), 0);
        EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT COUNT(*) FROM CONTCAIXA WHERE CAIXA = 7")).toInt(), 1);
    }
}

// ---- clean-up screen -------------------------------------------------------------------------

TEST_F(MaintenanceTest, CleanupScreenEmptiesTheMarkedGroups)
{
    // These values are the screen's field indexes for groupField, in the screen's order.
    enum { Products, StockCard, Receivables, Payables, Cash, Services };
    struct Case {
        const char *name;
        std::map<int, QString> marks;
        bool answerYes;
        std::vector<CleanupGroup> emptied;
        bool asked;
    };
    const std::map<int, QString> allMarked{{Products, QStringLiteral("S")}, {StockCard, QStringLiteral("S")},
                                           {Receivables, QStringLiteral("S")}, {Payables, QStringLiteral("S")},
                                           {Cash, QStringLiteral("S")}, {Services, QStringLiteral("S")}};
    // The same six marks in small letters, which Confirmar must treat as unmarked.
    std::map<int, QString> allSmall = allMarked;
    for (auto &m : allSmall)
        m.second = QStringLiteral("s");
    // The products question is asked only when Products is marked. Refusing it skips that group
    // while the other marked groups are still emptied.
    const Case cases[] = {
        {"receivables only", {{Receivables, QStringLiteral("S")}}, true, {CleanupGroup::Receivables}, false},
        {"products refused, payables still emptied",
         {{Products, QStringLiteral("S")}, {Payables, QStringLiteral("S")}},
         false,
         {CleanupGroup::Payables},
         true},
        {"everything",
         allMarked,
         true,
         {CleanupGroup::Products, CleanupGroup::StockCard, CleanupGroup::Receivables, CleanupGroup::Payables,
          CleanupGroup::CashAndSales, CleanupGroup::Services},
         true},
        {"small letters do nothing", allSmall, true, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dbs().emptyTables();
        FillEveryTable(conns());
        const Counts before = CountEveryTable(conns());

        CleanupDialog dialog(session);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        for (const auto &[field, text] : c.marks)
            TypeInto(dialog.groupField(field), text);
        // The answers go to the boxes in order. "N" refuses the products question; the empty list
        // is used in the cases where every box is accepted.
        MessageBoxes answerer(c.answerYes ? QStringList() : QStringList{QStringLiteral("N")});
        QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);

        // The done notice shows in every case, even when nothing was marked. The question comes
        // before it only when Products was marked.
        const QStringList boxes = c.asked ? QStringList{ProductsQuestion, DoneNotice} : QStringList{DoneNotice};
        EXPECT_EQ(answerer.texts, boxes);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(CountEveryTable(conns()), Expected(before, c.emptied));
        // After CashAndSales, the one control row must be a closed session.
        if (Contains(c.emptied, CleanupGroup::CashAndSales)) {
            const QString closed = QStringLiteral("SELECT COUNT(*) FROM CONTCAIXA WHERE CAIXA = 0 AND NUMEDADOR = 0");
            EXPECT_EQ(ValueOf(mainDb(), closed).toInt(), 1);
        }
    }
}

TEST_F(MaintenanceTest, CleanupFieldsWalkWithEnterAndPutNBackOverAnythingElse)
{
    FillEveryTable(conns());
    const Counts before = CountEveryTable(conns());
    CleanupDialog dialog(session);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Reorganiza todos os Arquivos"));
    const QString labels = LabelsText(&dialog);
    for (const char *text : {"Inicializa Arquivos", "Marque  S para os arquivos que deseja zerar", "Arquivo de Produtos",
                             "Ficha de Movimento do estoque", "Contas a Receber", "Contas a Pagar",
                             "Controle de Caixa/Faturamento", "Arquivo de serviços"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;

    // From the first field, each Enter leaves the field for the next one and the last for Confirmar.
    // The first five fields put "N" back over what they were left holding; the services field
    // keeps it, and Confirmar ignores anything but "S" there.
    EXPECT_EQ(QApplication::focusWidget(), dialog.groupField(0));
    // Focus must already be on field i when the loop reaches it, which proves that the previous
    // Enter moved it there.
    for (int i = 0; i < CleanupDialog::FieldCount; ++i) {
        QLineEdit *field = dialog.groupField(i);
        EXPECT_EQ(field->text(), QStringLiteral("N"));
        EXPECT_EQ(QApplication::focusWidget(), field) << i;
        QTest::keyClicks(field, QStringLiteral("X"));
        EXPECT_EQ(field->text(), QStringLiteral("X")) << i; // typing replaced the N
        QTest::keyClick(field, Qt::Key_Return);
        // Fields 0 to 4 hold "N" again after Enter. Field 5, services, keeps the "X".
        EXPECT_EQ(field->text(), i < 5 ? QStringLiteral("N") : QStringLiteral("X")) << i;
    }
    EXPECT_EQ(QApplication::focusWidget(), dialog.confirmButton());

    // Retornar leaves without touching anything, marks or not.
    TypeInto(dialog.groupField(2), QStringLiteral("S"));
    // Field 2 was marked "S", yet Retornar must leave every count unchanged.
    QTest::mouseClick(dialog.returnButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(CountEveryTable(conns()), before);
}

TEST_F(MaintenanceTest, CleanupStopsAtADatabaseErrorAndShowsTheServersText)
{
    FillEveryTable(conns());
    const Counts before = CountEveryTable(conns());
    // PAGFIC DELETE is the payables group's last statement, as in the case table above.
    FailingWrites failing(mainDb(), "PAGFIC", "DELETE");

    CleanupDialog dialog(session);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // These are the field indexes for the groups named. Groups are emptied in field order, so
    // receivables runs before the failure and services never runs.
    for (int field : {2, 3, 5}) // receivables, payables, services
        TypeInto(dialog.groupField(field), QStringLiteral("S"));
    MessageBoxes answerer;
    QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);

    // Only the error box appears, so the done notice is never shown after a failure.
    ASSERT_EQ(answerer.texts.size(), 1); // the error, and no "concluded" notice
    EXPECT_TRUE(answerer.texts.first().contains(FailingWrites::text())) << answerer.texts.first().toStdString();
    EXPECT_FALSE(dialog.isVisible());
    // Dropped here; the destructor at the end then finds m_lifted set and does nothing.
    failing.lift();
    // Receivables had been emptied; payables are whole and services were never reached.
    EXPECT_EQ(CountEveryTable(conns()), Expected(before, {CleanupGroup::Receivables}));
}

// ---- company screen --------------------------------------------------------------------------

QStringList StoredCompany(const QSqlDatabase &db)
{
    // The columns are read in the dialog's field order, the same order SessionCompany uses, so the
    // two lists compare directly. With no row the list is empty.
    SqlRows q = RunSql(db, QStringLiteral("SELECT EMPRESA, ENDERECO, CIDADE, ESTADO, CNPJ, IESTADUAL, FAX FROM EMPRESA"));
    QStringList values;
    if (q.next())
        for (int i = 0; i < 7; ++i)
            values << q.at(i).toString();
    return values;
}

QStringList SessionCompany(const Session &s)
{
    const CompanyValues &c = s.company;
    // The FAX column pairs with CompanyPhone here, matching the last column read by StoredCompany.
    return {c.CompanyName, c.CompanyAddress,           c.CompanyCity, c.CompanyState,
            c.CompanyCnpj, c.CompanyStateRegistration, c.CompanyPhone};
}

TEST_F(MaintenanceTest, ADatabaseWithoutItsCompanyRowGetsItBack)
{
    RunSql(mainDb(), QStringLiteral("DELETE FROM EMPRESA"));
    const CompanyValues none = LoadCompanyValues(mainDb());
    EXPECT_FALSE(none.stored);
    EXPECT_TRUE(none.CompanyName.isEmpty());

    CompanyValues typed;
    typed.CompanyName = QStringLiteral("STUDIO BELLA");
    typed.CompanyCnpj = QStringLiteral("12.345.678/0001-90");
    // The previous values passed are `none`, whose stored flag is false. The save therefore
    // creates the row, and NUMERADOR starts at 0.
    EXPECT_TRUE(SaveCompanyValues(mainDb(), none, typed));
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("EMPRESA")), 1);
    const CompanyValues stored = LoadCompanyValues(mainDb());
    EXPECT_TRUE(stored.stored);
    EXPECT_EQ(stored.CompanyName, QStringLiteral("STUDIO BELLA"));
    EXPECT_EQ(stored.CompanyCnpj, QStringLiteral("12.345.678/0001-90"));
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT NUMERADOR FROM EMPRESA")).toInt(), 0);

    typed.CompanyPhone = QStringLiteral("3333-4444"); // a second store updates the one row
    EXPECT_TRUE(SaveCompanyValues(mainDb(), stored, typed));
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("EMPRESA")), 1);
    EXPECT_EQ(LoadCompanyValues(mainDb()).CompanyPhone, QStringLiteral("3333-4444"));
}

// The session is pointed at broken's connections and set back at the end. `broken` is destroyed
// when the test ends, and the fixture's session must not outlive it pointing there.
TEST_F(MaintenanceTest, ACompanyRowThatCannotBeReadIsNeverOverwritten)
{
    auto broken = TestDatabases::local(QStringLiteral("company-broken/"));
    BreakReads(broken->main(), QStringLiteral("EMPRESA"));
    session.connections = &broken->connections();
    CompanyDialog dialog(session);
    MessageBoxes boxes;
    // Both are disabled before exec, so the unread row cannot be stored over.
    EXPECT_FALSE(dialog.field(CompanyDialog::Name)->isEnabled());
    EXPECT_FALSE(dialog.returnButton()->isEnabled());
    dialog.exec();
    ASSERT_EQ(boxes.failures().size(), 1);
    EXPECT_TRUE(boxes.failures().first().contains(BrokenReadText));
    session.connections = &conns();
}

TEST_F(MaintenanceTest, CompanyScreenStoresWhatIsTypedInCapitalsAndRefreshesTheSession)
{
    CompanyDialog dialog(session);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Cadastro da Empresa"));
    // "SALÃO TESTE" is the company row the fixture stores.
    EXPECT_EQ(dialog.field(CompanyDialog::Name)->text(), QStringLiteral("SALÃO TESTE")); // the row as stored
    EXPECT_EQ(dialog.returnButton()->toolTip(), QStringLiteral("Confirma e retornar ao menu principal"));

    // Enter from the telephone goes to Retornar.
    TypeInto(dialog.field(CompanyDialog::Phone), QStringLiteral("(11) 3333-4444"));
    QTest::keyClick(dialog.field(CompanyDialog::Phone), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog.returnButton());

    // Enter walks from the name to the state registration, and from there to Retornar.
    const QStringList typed{QStringLiteral("salão da ana"), QStringLiteral("rua das flores, 10"),
                            QStringLiteral("são paulo"),    QStringLiteral("sp"),
                            QStringLiteral("12.345.678/0001-90"), QStringLiteral("isento")};
    // The loop covers the six fields before Phone, in enum order. Each Enter must land focus on
    // the next field, and the sixth Enter must land it on Retornar.
    dialog.field(CompanyDialog::Name)->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < typed.size(); ++i) {
        QLineEdit *field = dialog.field(static_cast<CompanyDialog::Field>(i));
        ASSERT_EQ(QApplication::focusWidget(), field) << i;
        // selectAll lets the typing replace the stored text instead of adding to it.
        field->selectAll();
        TypeInto(field, typed[i]);
        QTest::keyClick(field, Qt::Key_Return);
    }
    ASSERT_EQ(QApplication::focusWidget(), dialog.returnButton());
    QTest::keyClick(dialog.returnButton(), Qt::Key_Return);

    EXPECT_FALSE(dialog.isVisible());
    // Every field is stored in capitals, accents included. The phone is the text typed earlier.
    const QStringList expected{QStringLiteral("SALÃO DA ANA"), QStringLiteral("RUA DAS FLORES, 10"),
                               QStringLiteral("SÃO PAULO"),    QStringLiteral("SP"),
                               QStringLiteral("12.345.678/0001-90"), QStringLiteral("ISENTO"),
                               QStringLiteral("(11) 3333-4444")};
    EXPECT_EQ(StoredCompany(mainDb()), expected);
    EXPECT_EQ(SessionCompany(session), expected); // without a new login
}

TEST_F(MaintenanceTest, EveryWayOutOfTheCompanyScreenStoresTheCnpj)
{
    struct Case {
        const char *way;
        QString cnpj;
        std::function<void(CompanyDialog &)> leave;
    };
    // Three different exits, each with its own CNPJ, so each check proves its own store and not a
    // leftover from the case before.
    const Case cases[] = {
        {"Retornar", QStringLiteral("11.111.111/0001-11"),
         [](CompanyDialog &d) { QTest::mouseClick(d.returnButton(), Qt::LeftButton); }},
        {"Escape", QStringLiteral("22.222.222/0001-22"),
         [](CompanyDialog &d) { QTest::keyClick(d.field(CompanyDialog::Cnpj), Qt::Key_Escape); }},
        {"close box", QStringLiteral("33.333.333/0001-33"), [](CompanyDialog &d) { d.close(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.way);
        CompanyDialog dialog(session);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        TypeInto(dialog.field(CompanyDialog::Cnpj), c.cnpj);
        c.leave(dialog);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT CNPJ FROM EMPRESA")).toString(), c.cnpj);
        EXPECT_EQ(session.company.CompanyCnpj, c.cnpj);
    }
}

TEST_F(MaintenanceTest, CompanyFieldsRefuseTextLongerThanTheirColumns)
{
    CompanyDialog dialog(session);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Typing 50 small letters must leave exactly the column's width, in capitals.
    const int widths[] = {40, 40, 20, 2, 20, 20, 20}; // EMPRESA, ENDERECO, CIDADE, ESTADO, CNPJ, IESTADUAL, FAX
    for (int i = 0; i < CompanyDialog::FieldCount; ++i) {
        QLineEdit *field = dialog.field(static_cast<CompanyDialog::Field>(i));
        TypeInto(field, QString(50, QLatin1Char('a')));
        EXPECT_EQ(field->text(), QString(widths[i], QLatin1Char('A'))) << i;
    }
    // Full fields fit their columns: the store succeeds.
    QTest::mouseClick(dialog.returnButton(), Qt::LeftButton);
    // A full-width name must store and reach the session unchanged.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(session.company.CompanyName, QString(40, QLatin1Char('A')));
}

TEST_F(MaintenanceTest, ACompanyRowTheServerRefusesKeepsTheScreenAndTheTyping)
{
    // Kept to show that a refused store leaves the session as it was.
    const QString before = session.company.CompanyCnpj;
    CompanyDialog dialog(session);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    TypeInto(dialog.field(CompanyDialog::Cnpj), QStringLiteral("44.444.444/0001-44"));
    {
        // The trigger lives only for the first click; the block's end drops it.
        FailingWrites failing(mainDb(), "EMPRESA", "UPDATE");
        MessageBoxes answerer;
        QTest::mouseClick(dialog.returnButton(), Qt::LeftButton);
        ASSERT_EQ(answerer.texts.size(), 1);
        EXPECT_TRUE(answerer.texts.first().contains(FailingWrites::text())) << answerer.texts.first().toStdString();
    }
    // After the refusal the screen stays open, keeps the typed CNPJ, and the session is unchanged.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.field(CompanyDialog::Cnpj)->text(), QStringLiteral("44.444.444/0001-44"));
    EXPECT_EQ(session.company.CompanyCnpj, before);

    // The trigger is gone, so the same click now stores the CNPJ and closes the screen.
    QTest::mouseClick(dialog.returnButton(), Qt::LeftButton); // the server accepts it now
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(session.company.CompanyCnpj, QStringLiteral("44.444.444/0001-44"));
}

} // namespace
