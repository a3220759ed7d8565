// Two reception desks on one server working the client registry at the same time: a code both
// desks were offered, and one field both desks change.
#include "clients/clientscreens.h"
#include "data/transaction.h"
#include "dbfixture.h"
#include "modal.h"
#include "platform/sql.h"
#include "screenshot.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// A desk: its own connections to the server, its operator and, when asked, its registry screen.
struct Desk {
    Desk(const ConnectionTarget &target, const QString &name) : connections(name + QLatin1Char('/'))
    {
        connections.setTarget(target);
        if (auto failure = connections.open(StartOrder))
            throw DbError(failure->error);
        session.connections = &connections;
        session.OperatorName = name;
    }
    ~Desk()
    {
        screen.reset();
        connections.closeAll();
    }
    ClientRegistry &open()
    {
        screen = std::make_unique<ClientRegistry>(session);
        screen->show();
        activate();
        return *screen;
    }
    // The desk the receptionist is working at now: its window active, as a click on it makes it.
    void activate()
    {
        QApplication::setActiveWindow(screen.get());
        QTest::qWait(20);
    }
    Connections connections;
    Session session;
    std::unique_ptr<ClientRegistry> screen;
};

class ClientDesks : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousHome = qgetenv("ZENTARO_HOME");
        qputenv("ZENTARO_HOME", m_home.path().toUtf8());
        m_dbs = TestDatabases::onServer(QStringLiteral("srv-client-desks/"));
        if (!m_dbs)
            return;
        m_dbs->emptyTables();
        CreateWithCode(m_dbs->connections(), ClientTable, 1, {{"NOME", QStringLiteral("CLIENTE AVULSO")}});
        CreateWithCode(m_dbs->connections(), ClientTable, 2,
                       {{"NOME", QStringLiteral("MARIA SILVA")}, {"CIDADE", QStringLiteral("SANTOS")},
                        {"FAX", QStringLiteral("11 4444-0000")}});
    }
    void TearDown() override { qputenv("ZENTARO_HOME", m_previousHome); }

    QVariant column(int code, const char *col) const
    {
        return SqlValue(m_dbs->main(), QStringLiteral("SELECT %1 FROM CLIENTES WHERE CODIGO = ?").arg(QLatin1String(col)),
                        {code})
            .value_or(QVariant());
    }
    std::unique_ptr<Desk> desk(const char *name) { return std::make_unique<Desk>(m_dbs->target(), QLatin1String(name)); }

    std::unique_ptr<TestDatabases> m_dbs;
    QTemporaryDir m_home;
    QByteArray m_previousHome;
};

TEST_F(ClientDesks, NovoOnBothDesksNeverLeavesAnotherClientBesideTheNewCode)
{
    ORLENA_REQUIRE_SERVER(m_dbs);
    auto a = desk("DESK A");
    auto b = desk("DESK B");
    ClientRegistry &screenA = a->open();
    ClientRegistry &screenB = b->open();
    ASSERT_EQ(screenB.field(QStringLiteral("NOME"))->text(), QStringLiteral("CLIENTE AVULSO"));

    // Both desks press "Novo": both are offered 000003, beside empty fields.
    for (Desk *d : {a.get(), b.get()}) {
        d->activate();
        QTest::mouseClick(d->screen->button(QStringLiteral("Novo")), Qt::LeftButton);
        EXPECT_EQ(d->screen->codeField()->text(), QStringLiteral("000003"));
        EXPECT_EQ(d->screen->field(QStringLiteral("NOME"))->text(), QString());
        EXPECT_FALSE(d->screen->currentCode().isValid());
        EXPECT_EQ(d->screen->focusWidget(), d->screen->codeField());
    }

    // Desk B: Enter; while its question is open, desk A stores client 3. B's "Sim" is told 3 was
    // just taken and offered 000004, and nothing of another client stands beside it.
    b->activate();
    {
        QStringList texts;
        ModalWatch answers("orlena::MessageBoxDialog", [&](QWidget *w) {
            auto *box = static_cast<MessageBoxDialog *>(w);
            texts << box->messageLabel()->text();
            if (texts.size() == 1)
                CreateClient(a->connections, 3, {{"NOME", QStringLiteral("DA ESTACAO A")}});
            QTest::mouseClick(box->rightButton(), Qt::LeftButton);
        });
        QTest::keyClick(screenB.codeField(), Qt::Key_Return);
        ASSERT_EQ(texts.size(), 2);
        EXPECT_EQ(texts.at(0), QStringLiteral("Cliente Nao Cadastrado"));
        EXPECT_TRUE(texts.at(1).contains(QStringLiteral("O código 3 acabou de ser cadastrado em outra estação")));
    }
    EXPECT_EQ(screenB.codeField()->text(), QStringLiteral("000004"));
    EXPECT_FALSE(screenB.currentCode().isValid());
    for (const char *c : {"NOME", "CIDADE", "OPERADOR"})
        EXPECT_EQ(screenB.field(QLatin1String(c))->text(), QString()) << c;
    EXPECT_TRUE(screenB.memo()->toPlainText().isEmpty());
    KeepScreenshot(&screenB, "clientes-codigo-tomado");
    // Nothing to type into until a client is on screen.
    EXPECT_FALSE(screenB.field(QStringLiteral("NOME"))->isEnabled());

    // Desk A is still on 000003, offered before B took it: its Enter is told so, without a
    // question, and nothing of client 3 is shown as if it were new.
    a->activate();
    {
        MessageBoxes boxes;
        QTest::keyClick(screenA.codeField(), Qt::Key_Return);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("O código 3 acabou de ser cadastrado em outra estação")));
        EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("000004")));
    }
    EXPECT_EQ(screenA.codeField()->text(), QStringLiteral("000004"));
    EXPECT_FALSE(screenA.currentCode().isValid());
    EXPECT_EQ(screenA.field(QStringLiteral("NOME"))->text(), QString());

    // At desk B a click on "Cliente" cannot reach any client; Enter on the offered code and
    // "Sim" make client 4, and what is typed then and confirmed is client 4's.
    b->activate();
    {
        MessageBoxes boxes({QStringLiteral("N")});
        QTest::mouseClick(screenB.field(QStringLiteral("NOME")), Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), screenB.codeField());
        EXPECT_TRUE(boxes.texts.isEmpty());
    }
    {
        MessageBoxes boxes({QStringLiteral("S")});
        QTest::keyClick(screenB.codeField(), Qt::Key_Return);
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Cliente Nao Cadastrado")});
    }
    ASSERT_EQ(screenB.focusWidget(), screenB.field(QStringLiteral("NOME")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("MARIA B"));
    {
        MessageBoxes boxes;
        QTest::mouseClick(screenB.button(QStringLiteral("Confirma / Alterar")), Qt::LeftButton);
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(column(1, "NOME").toString(), QStringLiteral("CLIENTE AVULSO"));
    EXPECT_EQ(column(3, "NOME").toString(), QStringLiteral("DA ESTACAO A"));
    EXPECT_EQ(column(4, "NOME").toString(), QStringLiteral("MARIA B"));
    EXPECT_EQ(column(4, "OPERADOR").toString(), QStringLiteral("DESK B"));

    // The plain path too: "Novo" after a client takes that client off the screen.
    b->activate();
    QTest::mouseClick(screenB.button(QStringLiteral("Novo")), Qt::LeftButton);
    EXPECT_EQ(screenB.codeField()->text(), QStringLiteral("000005"));
    EXPECT_EQ(screenB.field(QStringLiteral("NOME"))->text(), QString());
    EXPECT_FALSE(screenB.field(QStringLiteral("NOME"))->isEnabled());
}

// The store of one desk, as the registry makes it: the values it read, the values typed.
struct Store {
    ColumnValues loaded;
    ColumnValues edited;
};

Store Typed(const QSqlDatabase &db, int code, const ColumnValues &typed)
{
    QStringList columns{QStringLiteral("NOME"), QStringLiteral("CIDADE"), QStringLiteral("FAX")};
    Store s;
    s.loaded = *LoadByCode(db, ClientTable, code, columns);
    s.edited = s.loaded;
    for (const ColumnValue &t : typed)
        for (ColumnValue &e : s.edited)
            if (e.column == t.column)
                e.value = t.value;
    return s;
}

TEST_F(ClientDesks, AFieldAnotherDeskChangedMeanwhileIsNeverOverwrittenUnasked)
{
    ORLENA_REQUIRE_SERVER(m_dbs);
    auto a = desk("DESK A");
    auto b = desk("DESK B");
    const QSqlDatabase mainA = a->connections.db(Db::Main);
    const QSqlDatabase mainB = b->connections.db(Db::Main);

    // Both desks read client 2; A stores its city first.
    Store storeA = Typed(mainA, 2, {{"CIDADE", QStringLiteral("CIDADE A")}});
    Store storeB = Typed(mainB, 2, {{"CIDADE", QStringLiteral("CIDADE B")}, {"FAX", QStringLiteral("11 5555-0000")}});
    EXPECT_EQ(SaveChangesByCode(mainA, ClientTable, 2, storeA.loaded, storeA.edited), 1);
    try {
        SaveChangesByCode(mainB, ClientTable, 2, storeB.loaded, storeB.edited);
        ADD_FAILURE() << "desk B wrote over desk A's city";
    } catch (const ChangedElsewhere &conflict) {
        ASSERT_EQ(conflict.theirs.size(), 1);
        EXPECT_EQ(conflict.theirs.first().column, QStringLiteral("CIDADE"));
        EXPECT_EQ(conflict.theirs.first().value.toString(), QStringLiteral("CIDADE A"));
        EXPECT_EQ(conflict.mine.first().value.toString(), QStringLiteral("CIDADE B"));
        // Nothing of B's was written, the telephone neither.
        EXPECT_EQ(column(2, "FAX").toString(), QStringLiteral("11 4444-0000"));
        // Keeping A's city: B's telephone is stored, the city stays A's.
        Store keep = storeB;
        SettleConflict(conflict, ConflictChoice::KeepTheirs, keep.loaded, keep.edited);
        EXPECT_EQ(SaveChangesByCode(mainB, ClientTable, 2, keep.loaded, keep.edited), 1);
        EXPECT_EQ(column(2, "CIDADE").toString(), QStringLiteral("CIDADE A"));
        EXPECT_EQ(column(2, "FAX").toString(), QStringLiteral("11 5555-0000"));
    }

    // Storing B's city over A's, when the operator chooses so.
    storeA = Typed(mainA, 2, {{"CIDADE", QStringLiteral("CIDADE A2")}});
    storeB = Typed(mainB, 2, {{"CIDADE", QStringLiteral("CIDADE B2")}});
    SaveChangesByCode(mainA, ClientTable, 2, storeA.loaded, storeA.edited);
    try {
        SaveChangesByCode(mainB, ClientTable, 2, storeB.loaded, storeB.edited);
        ADD_FAILURE() << "desk B wrote over desk A's city";
    } catch (const ChangedElsewhere &conflict) {
        SettleConflict(conflict, ConflictChoice::StoreMine, storeB.loaded, storeB.edited);
        EXPECT_EQ(SaveChangesByCode(mainB, ClientTable, 2, storeB.loaded, storeB.edited), 1);
    }
    EXPECT_EQ(column(2, "CIDADE").toString(), QStringLiteral("CIDADE B2"));

    // The same value stored at both desks is no conflict.
    storeA = Typed(mainA, 2, {{"CIDADE", QStringLiteral("SANTOS")}});
    storeB = Typed(mainB, 2, {{"CIDADE", QStringLiteral("SANTOS")}});
    SaveChangesByCode(mainA, ClientTable, 2, storeA.loaded, storeA.edited);
    EXPECT_NO_THROW(SaveChangesByCode(mainB, ClientTable, 2, storeB.loaded, storeB.edited));
}

TEST_F(ClientDesks, AStoreWaitingForAnotherDesksStoreSeesItsChange)
{
    ORLENA_REQUIRE_SERVER(m_dbs);
    auto a = desk("DESK A");
    const Store storeB = Typed(m_dbs->main(), 2, {{"CIDADE", QStringLiteral("CIDADE B")}});
    QString outcome;
    QThread *deskB = nullptr;
    {
        // Desk A has written its city and not committed yet; desk B stores meanwhile and must wait.
        UnitOfWork storing(a->connections.db(Db::Main));
        UpdateRows(storing.db(), QStringLiteral("CLIENTES"), {{"CIDADE", QStringLiteral("CIDADE A")}}, {{"CODIGO", 2}});
        deskB = QThread::create([&] {
            try {
                Connections b(QStringLiteral("desk-b-thread/"));
                b.setTarget(m_dbs->target());
                if (auto f = b.open(StartOrder))
                    throw DbError(f->error);
                SaveChangesByCode(b.db(Db::Main), ClientTable, 2, storeB.loaded, storeB.edited);
                outcome = QStringLiteral("stored");
            } catch (const ChangedElsewhere &e) {
                outcome = QStringLiteral("changed elsewhere: ") + e.theirs.first().value.toString();
            } catch (const std::exception &e) {
                outcome = QStringLiteral("other failure: ") + QString::fromUtf8(e.what());
            }
        });
        deskB->start();
        QThread::msleep(600);
        EXPECT_TRUE(outcome.isEmpty()) << "desk B did not wait: " << outcome.toStdString();
        storing.commit();
    }
    deskB->wait();
    delete deskB;
    EXPECT_EQ(outcome, QStringLiteral("changed elsewhere: CIDADE A"));
    EXPECT_EQ(column(2, "CIDADE").toString(), QStringLiteral("CIDADE A"));
}

TEST_F(ClientDesks, TheRegistryAsksWhoseValueStaysAndShowsWhatIsStored)
{
    ORLENA_REQUIRE_SERVER(m_dbs);
    auto a = desk("DESK A");
    auto b = desk("DESK B");
    ClientRegistry &screenA = a->open();
    ClientRegistry &screenB = b->open();
    for (ClientRegistry *s : {&screenA, &screenB}) {
        QTest::mouseClick(s->navigation()->button(Move::Next), Qt::LeftButton);
        ASSERT_EQ(s->codeField()->text(), QStringLiteral("000002"));
    }
    const auto typeCity = [](Desk &d, const QString &city) {
        d.activate();
        TypeInto(d.screen->field(QStringLiteral("CIDADE")), city);
    };
    const auto confirm = [](Desk &d) { QTest::mouseClick(d.screen->button(QStringLiteral("Confirma / Alterar")), Qt::LeftButton); };

    typeCity(*a, QStringLiteral("CIDADE A"));
    confirm(*a);
    typeCity(*b, QStringLiteral("CIDADE B"));
    {
        QStringList texts;
        ModalWatch answer("orlena::MessageBoxDialog", [&](QWidget *w) {
            auto *box = static_cast<MessageBoxDialog *>(w);
            texts << box->messageLabel()->text();
            KeepScreenshot(box, "clientes-conflito");
            QTest::mouseClick(box->leftButton(), Qt::LeftButton); // "Não"
        });
        confirm(*b);
        ASSERT_EQ(texts.size(), 1);
        EXPECT_TRUE(texts.first().startsWith(QStringLiteral("Outra estação alterou este cadastro")));
        EXPECT_TRUE(texts.first().contains(QStringLiteral("Cidade: na outra estação \"CIDADE A\", nesta \"CIDADE B\"")))
            << texts.first().toStdString();
    }
    EXPECT_EQ(column(2, "CIDADE").toString(), QStringLiteral("CIDADE A"));
    EXPECT_EQ(screenB.field(QStringLiteral("CIDADE"))->text(), QStringLiteral("CIDADE A"));

    // Now B has read A's city: B's next change is stored without a question.
    typeCity(*b, QStringLiteral("CIDADE C"));
    {
        MessageBoxes boxes;
        confirm(*b);
        EXPECT_TRUE(boxes.texts.isEmpty());
    }
    EXPECT_EQ(column(2, "CIDADE").toString(), QStringLiteral("CIDADE C"));

    // A still shows its own city; A's next change of it asks, and "Sim" stores A's.
    EXPECT_EQ(screenA.field(QStringLiteral("CIDADE"))->text(), QStringLiteral("CIDADE A"));
    typeCity(*a, QStringLiteral("CIDADE D"));
    {
        MessageBoxes boxes({QStringLiteral("S")});
        confirm(*a);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("\"CIDADE C\", nesta \"CIDADE D\"")));
    }
    EXPECT_EQ(column(2, "CIDADE").toString(), QStringLiteral("CIDADE D"));
    EXPECT_EQ(column(2, "OPERADOR").toString(), QStringLiteral("DESK A"));
}

} // namespace
