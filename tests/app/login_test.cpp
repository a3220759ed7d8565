// The login screen, the access gate and the user maintenance screen, typed at as the reception
// does, against real databases.
#include "app/login.h"
#include "data/accounts.h"
#include "data/identity.h"
#include "data/passwords.h"
#include "dbfixture.h"
#include "platform/dberror.h"
#include "ui/accessgate.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace orlena;
using orlena::test::LocalDbTest;

namespace {

const QString Wrong = QStringLiteral("Usuário ou Senha -> Está Incorreta");
const QString Exhausted = QStringLiteral("Número de tentativas esgotadas.");
const QString Unauthorized = QStringLiteral("     Usuario não autorizado      ");

// While it lives, hands every modal window of one class to `action` as soon as it is the active
// modal one. A window the action leaves open is rejected (and noted) so that a failing test ends
// instead of hanging.
class ModalWatch {
public:
    ModalWatch(const char *className, std::function<void(QWidget *)> action)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, className, action] {
            if (m_busy)
                return; // the action is itself waiting in a nested window
            QPointer<QWidget> w = QApplication::activeModalWidget();
            if (!w || !w->inherits(className) || !w->isVisible())
                return;
            m_busy = true;
            ++seen;
            action(w);
            if (w && w->isVisible()) {
                leftOpen = true;
                if (auto *d = qobject_cast<QDialog *>(w.data()))
                    d->reject();
            }
            m_busy = false;
        });
        m_timer.start();
    }
    int seen = 0;
    bool leftOpen = false;

private:
    QTimer m_timer;
    bool m_busy = false;
};

// Keys go where the focus is, as on a real keyboard.
QWidget *focusIn(QWidget *window)
{
    return window->focusWidget() ? window->focusWidget() : window;
}
void type(QWidget *window, const QString &text)
{
    QTest::keyClicks(focusIn(window), text);
}
void enter(QWidget *window)
{
    QTest::keyClick(focusIn(window), Qt::Key_Return);
}
// Name, Enter, password, Enter: the way the login and the gate are used.
void signIn(QWidget *window, const QString &name, const QString &password)
{
    type(window, name);
    enter(window);
    type(window, password);
    enter(window);
}

struct StoredAccount {
    QString name;
    QString password;
    QString profile;
    int rights;
    bool legacy = false; // password in SENHA as typed, as in databases from before hashing
};

class AccountScreens : public LocalDbTest {
protected:
    void SetUp() override
    {
        LocalDbTest::SetUp();
        session.connections = &conns();
        m_boxes = std::make_unique<ModalWatch>("orlena::MessageBoxDialog", [this](QWidget *w) {
            auto *box = static_cast<MessageBoxDialog *>(w);
            notices << box->messageLabel()->text();
            const QString answer = answers.isEmpty() ? QStringLiteral("S") : answers.takeFirst();
            QTest::mouseClick(answer == QLatin1String("S") ? box->rightButton() : box->leftButton(), Qt::LeftButton);
        });
        m_errors = std::make_unique<ModalWatch>("QMessageBox", [this](QWidget *w) {
            auto *box = static_cast<QMessageBox *>(w);
            errors << box->text();
            box->accept();
        });
    }

    static int addAccount(const StoredAccount &a)
    {
        const int id = AllocateId(conns(), QStringLiteral("ZENTARO"));
        RunSql(mainDb(),
               QStringLiteral("INSERT INTO ZENTARO (ID, NOME, SENHA, MASTER, CHAVE, SENHAHASH) VALUES (?, ?, ?, ?, ?, ?)"),
               {id, a.name, a.legacy ? a.password : QString(), a.profile, a.rights,
                a.legacy ? QVariant() : QVariant(HashPassword(a.password))});
        return id;
    }

    // Runs the login screen modally; `typing` acts on it while it is open.
    int runLogin(const std::function<void(LoginDialog *)> &typing)
    {
        LoginDialog dialog(session, QPixmap());
        ModalWatch watch("orlena::LoginDialog", [&](QWidget *w) { typing(static_cast<LoginDialog *>(w)); });
        return dialog.exec();
    }

    Session session;
    QStringList notices; // texts of the message boxes, in order
    QStringList answers; // answers to the questions, in order ("S" when none left)
    QStringList errors;  // texts of the error boxes

private:
    std::unique_ptr<ModalWatch> m_boxes;
    std::unique_ptr<ModalWatch> m_errors;
};

// ------------------------------------------------------------------------------------------
// Login

struct LoginCase {
    const char *what;
    std::vector<StoredAccount> stored;
    QString typedName;
    QString typedPassword;
    QString shownName; // what the name field shows once typed (capitals forced)
    QString operatorName;
    QString profile;
    int rights;
};

TEST_F(AccountScreens, LoginFindsTheAccountAndFillsTheSession)
{
    const std::vector<LoginCase> cases = {
        {"seeded master typed in small letters with blanks", {}, QStringLiteral(" admin "),
         QStringLiteral("senha1 "), QStringLiteral(" ADMIN "), QStringLiteral("ADMIN"), QStringLiteral("S"), 63},
        {"stored name in small letters with a trailing blank",
         {{QStringLiteral("joana "), QStringLiteral("X9"), QStringLiteral("N"), 4}}, QStringLiteral("joana"),
         QStringLiteral("x9"), QStringLiteral("JOANA"), QStringLiteral("joana "), QStringLiteral("N"), 4},
        {"empty name and empty password", {{QString(), QString(), QStringLiteral("G"), 0}}, QString(), QString(),
         QString(), QString(), QStringLiteral("G"), 0},
        {"the last matching row wins",
         {{QStringLiteral("CAIXA"), QStringLiteral("123"), QStringLiteral("N"), 2},
          {QStringLiteral("CAIXA"), QStringLiteral("123"), QStringLiteral("S"), 8}},
         QStringLiteral("caixa"), QStringLiteral("123"), QStringLiteral("CAIXA"), QStringLiteral("CAIXA"),
         QStringLiteral("S"), 8},
    };
    for (const LoginCase &c : cases) {
        SCOPED_TRACE(c.what);
        dbs().emptyTables();
        for (const StoredAccount &a : c.stored)
            addAccount(a);
        session = Session();
        session.connections = &conns();
        notices.clear();

        QString shown;
        const int result = runLogin([&](LoginDialog *d) {
            type(d, c.typedName);
            shown = d->nameEdit()->text();
            enter(d);
            type(d, c.typedPassword);
            enter(d);
        });
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(shown, c.shownName);
        EXPECT_EQ(session.OperatorName, c.operatorName);
        EXPECT_EQ(session.OperatorProfile, c.profile);
        EXPECT_EQ(session.OperatorRights, c.rights);
        EXPECT_EQ(session.GateRights, c.rights);
        EXPECT_EQ(session.company.CompanyName, QStringLiteral("SALÃO TESTE"));
    }
}

TEST_F(AccountScreens, FourthWrongLoginEndsTheScreen)
{
    addAccount({QStringLiteral("ANA"), QStringLiteral("111"), QStringLiteral("N"), 1});
    addAccount({QStringLiteral("BIA"), QStringLiteral("222"), QStringLiteral("N"), 2});

    bool openAfterThree = false;
    int failuresAfterThree = -1;
    bool nameFocusedAfterThree = false;
    QStringList noticesAfterThree;
    const int result = runLogin([&](LoginDialog *d) {
        signIn(d, QStringLiteral("admin"), QStringLiteral("senha2")); // wrong password
        signIn(d, QStringLiteral("ana"), QStringLiteral("222"));      // another account's password
        signIn(d, QStringLiteral("carla"), QStringLiteral("111"));    // nobody of that name
        openAfterThree = d->isVisible();
        failuresAfterThree = d->failedAttempts();
        nameFocusedAfterThree = d->focusWidget() == d->nameEdit();
        noticesAfterThree = notices;
        signIn(d, QString(), QString());
    });
    EXPECT_TRUE(openAfterThree);
    EXPECT_EQ(failuresAfterThree, 3);
    EXPECT_TRUE(nameFocusedAfterThree);
    EXPECT_EQ(noticesAfterThree, QStringList({Wrong, Wrong, Wrong}));
    EXPECT_EQ(result, LoginDialog::AttemptsExhausted);
    EXPECT_EQ(notices, QStringList({Wrong, Wrong, Wrong, Wrong, Exhausted}));
    EXPECT_TRUE(session.OperatorName.isEmpty());
}

TEST_F(AccountScreens, LegacyPlainPasswordLogsInOnceAndIsHashed)
{
    const int id = addAccount({QStringLiteral("MARIA"), QStringLiteral("abc "), QStringLiteral("N"), 5, true});
    const auto login = [&] {
        session = Session();
        session.connections = &conns();
        return runLogin([](LoginDialog *d) { signIn(d, QStringLiteral("maria"), QStringLiteral("abc")); });
    };
    ASSERT_EQ(login(), QDialog::Accepted);
    EXPECT_EQ(session.OperatorRights, 5);

    EXPECT_EQ(SqlValue(mainDb(), QStringLiteral("SELECT SENHA FROM ZENTARO WHERE ID = ?"), {id}).toString(), QString());
    const QString hash = SqlValue(mainDb(), QStringLiteral("SELECT SENHAHASH FROM ZENTARO WHERE ID = ?"), {id}).toString();
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2"))) << hash.toStdString();
    EXPECT_FALSE(hash.contains(QStringLiteral("abc"), Qt::CaseInsensitive));

    EXPECT_EQ(login(), QDialog::Accepted); // now through the hash
    EXPECT_EQ(session.OperatorName, QStringLiteral("MARIA"));
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(AccountScreens, DatabaseFailureIsShownAndCountsForNothing)
{
    // Another installation whose account table is gone: the server refuses the login's query.
    auto other = orlena::test::TestDatabases::local(QStringLiteral("no-accounts/"));
    RunSql(other->main(), QStringLiteral("DROP TABLE ZENTARO"));
    session.connections = &other->connections();

    int failures = -1;
    bool stillOpen = false;
    const int result = runLogin([&](LoginDialog *d) {
        signIn(d, QStringLiteral("admin"), QStringLiteral("senha1"));
        failures = d->failedAttempts();
        stillOpen = d->isVisible();
        QTest::mouseClick(d->quitButton(), Qt::LeftButton);
    });
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, QDialog::Rejected); // "Sair"
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("ZENTARO"))) << errors.first().toStdString();
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_TRUE(session.OperatorName.isEmpty());

    // A connection that never opened: the driver gives no text, the operator still gets one.
    Connections closed(QStringLiteral("never-opened/"));
    session.connections = &closed;
    bool gateOpen = false;
    ModalWatch gate("orlena::AccessGateDialog", [&](QWidget *w) {
        auto *g = static_cast<AccessGateDialog *>(w);
        signIn(g, QStringLiteral("admin"), QStringLiteral("senha1"));
        gateOpen = g->isVisible();
        QTest::mouseClick(g->cancelButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(GateMasterCheck(session, nullptr));
    EXPECT_TRUE(gateOpen);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_FALSE(errors.last().isEmpty());
    EXPECT_TRUE(notices.isEmpty());
}

// ------------------------------------------------------------------------------------------
// Access gate

enum class Check { Master, Right32, OperatorFirst32 };

struct GateCase {
    const char *what;
    StoredAccount user; // who types at the gate
    Check check;
    int operatorRights;
    bool cancel; // "Cancela" instead of confirming
    bool allowed;
    bool gateShown;
};

TEST_F(AccountScreens, GatesAllowOnlyWhatTheTypedAccountMay)
{
    const StoredAccount stock{QStringLiteral("ESTOQUE"), QStringLiteral("E1"), QStringLiteral("N"), 32};
    const StoredAccount sales{QStringLiteral("VENDAS"), QStringLiteral("V1"), QStringLiteral("N"), 31};
    const StoredAccount allRights{QStringLiteral("VENDAS"), QStringLiteral("V1"), QStringLiteral("N"), 63};
    const StoredAccount manager{QStringLiteral("GERENTE"), QStringLiteral("G1"), QStringLiteral("S"), 31};
    const std::vector<GateCase> cases = {
        {"restricted user with right 32", stock, Check::Right32, 0, false, true, true},
        {"restricted user without right 32", sales, Check::Right32, 0, false, false, true},
        {"master without right 32: right gates look at the bits only", manager, Check::Right32, 0, false, false, true},
        {"master at the master gate", manager, Check::Master, 0, false, true, true},
        {"restricted user with every right at the master gate", allRights, Check::Master, 63, false, false, true},
        {"Cancela on a right gate", stock, Check::Right32, 0, true, false, true},
        {"Cancela on the master gate", manager, Check::Master, 0, true, false, true},
        {"operator holds the right: no gate", sales, Check::OperatorFirst32, 32, false, true, false},
        {"operator lacks the right, a user with it authorises", stock, Check::OperatorFirst32, 31, false, true, true},
        {"operator lacks the right, so does the user", sales, Check::OperatorFirst32, 0, false, false, true},
    };
    for (const GateCase &c : cases) {
        SCOPED_TRACE(c.what);
        dbs().emptyTables();
        addAccount(c.user);
        session = Session();
        session.connections = &conns();
        session.OperatorRights = c.operatorRights;
        // What an earlier gate left behind must not decide this one.
        session.GateProfile = QStringLiteral("S");
        session.GateRights = 63;
        notices.clear();

        ModalWatch gate("orlena::AccessGateDialog", [&](QWidget *w) {
            auto *g = static_cast<AccessGateDialog *>(w);
            if (c.cancel) {
                type(g, c.user.name.toLower());
                QTest::mouseClick(g->cancelButton(), Qt::LeftButton);
            } else {
                signIn(g, c.user.name.toLower(), c.user.password.toLower());
            }
        });
        bool allowed = false;
        switch (c.check) {
        case Check::Master:
            allowed = GateMasterCheck(session, nullptr);
            break;
        case Check::Right32:
            allowed = GateRightCheck(session, 32, nullptr);
            break;
        case Check::OperatorFirst32:
            allowed = GateOperatorFirstCheck(session, 32, nullptr);
            break;
        }
        if (!allowed)
            ShowUnauthorized(nullptr); // what every caller does with a refusal

        EXPECT_EQ(allowed, c.allowed);
        EXPECT_EQ(gate.seen, c.gateShown ? 1 : 0);
        EXPECT_FALSE(gate.leftOpen);
        EXPECT_EQ(notices, c.allowed ? QStringList() : QStringList({Unauthorized}));
        if (c.allowed && c.gateShown && !c.cancel) {
            EXPECT_EQ(session.GateRights, c.user.rights);
        }
    }
}

TEST_F(AccountScreens, GateStaysOpenAfterAWrongPassword)
{
    addAccount({QStringLiteral("GERENTE"), QStringLiteral("G1"), QStringLiteral("S"), 0});
    bool openAfterWrong = false;
    bool nameFocused = false;
    QString echo;
    ModalWatch gate("orlena::AccessGateDialog", [&](QWidget *w) {
        auto *g = static_cast<AccessGateDialog *>(w);
        signIn(g, QStringLiteral("gerente"), QStringLiteral("g2"));
        openAfterWrong = g->isVisible();
        nameFocused = g->focusWidget() == g->nameEdit();
        signIn(g, QStringLiteral("gerente"), QStringLiteral("g1"));
        echo = QChar(g->passwordEdit()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr,
                                                           g->passwordEdit()));
    });
    EXPECT_TRUE(GateMasterCheck(session, nullptr));
    EXPECT_TRUE(openAfterWrong);
    EXPECT_TRUE(nameFocused);
    EXPECT_EQ(notices, QStringList({Wrong}));
    EXPECT_EQ(echo, QStringLiteral("*"));
}

// ------------------------------------------------------------------------------------------
// User maintenance

class UserMaintenance : public AccountScreens {
protected:
    std::unique_ptr<UserMaintenanceDialog> open()
    {
        auto d = std::make_unique<UserMaintenanceDialog>(session);
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        return d;
    }
    static QList<bool> ticks(UserMaintenanceDialog *d)
    {
        QList<bool> t;
        for (QCheckBox *b : d->rightBoxes())
            t << b->isChecked();
        return t;
    }
    static QCheckBox *box(UserMaintenanceDialog *d, const QString &caption)
    {
        for (QCheckBox *b : d->rightBoxes())
            if (b->text() == caption)
                return b;
        ADD_FAILURE() << "no check box " << caption.toStdString();
        return d->rightBoxes().first();
    }
    static void clickRow(QTableWidget *list, int row, bool twice = false)
    {
        const QPoint at = list->visualItemRect(list->item(row, 0)).center();
        if (twice)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    static QVariant column(const QString &col, int id)
    {
        return SqlValue(mainDb(), QStringLiteral("SELECT %1 FROM ZENTARO WHERE ID = ?").arg(col), {id});
    }
};

TEST_F(UserMaintenance, CurrentRowFillsTheFieldsAndTicksItsRights)
{
    addAccount({QStringLiteral("ANA"), QStringLiteral("A1"), QStringLiteral("N"), 0});
    addAccount({QStringLiteral("BIA"), QStringLiteral("B1"), QStringLiteral("N"), 18});
    addAccount({QStringLiteral("CLEO"), QStringLiteral("C1"), QStringLiteral("G"), 33});
    auto d = open();
    QTableWidget *list = d->accountList();
    ASSERT_EQ(list->rowCount(), 4);

    struct Row {
        const char *how;
        std::function<void()> move;
        QString name, profile, rights;
        QList<bool> ticked;
    };
    const std::vector<Row> rows = {
        {"on opening", [] {}, QStringLiteral("ADMIN"), QStringLiteral("S"), QStringLiteral("63"),
         {true, true, true, true, true, true}},
        {"arrow down", [&] { QTest::keyClick(list, Qt::Key_Down); }, QStringLiteral("ANA"), QStringLiteral("N"),
         QStringLiteral("0"), {false, false, false, false, false, false}},
        {"click", [&] { clickRow(list, 2); }, QStringLiteral("BIA"), QStringLiteral("N"), QStringLiteral("18"),
         {false, true, false, false, true, false}},
        {"double click", [&] { clickRow(list, 3, true); }, QStringLiteral("CLEO"), QStringLiteral("G"),
         QStringLiteral("33"), {true, false, false, false, false, true}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.how);
        r.move();
        const int current = list->currentRow();
        ASSERT_GE(current, 0);
        EXPECT_EQ(list->item(current, 0)->text(), r.name);
        EXPECT_EQ(list->item(current, 1)->text(), r.profile);
        EXPECT_EQ(list->item(current, 2)->text(), r.rights);
        EXPECT_EQ(d->nameEdit()->text(), r.name);
        EXPECT_EQ(d->profileEdit()->text(), r.profile);
        EXPECT_TRUE(d->passwordEdit()->text().isEmpty());
        EXPECT_EQ(ticks(d.get()), r.ticked);
    }

    // Ticks not confirmed are thrown away by a click on the same row.
    QTest::keyClick(d->rightBoxes().at(3), Qt::Key_Space);
    clickRow(list, 3);
    EXPECT_EQ(ticks(d.get()), QList<bool>({true, false, false, false, false, true}));
}

TEST_F(UserMaintenance, ConfirmStoresRightsAndKeepsOrReplacesThePassword)
{
    struct Case {
        const char *what;
        QStringList tick;
        QString typedPassword;
        int rights;
        QString works, fails;
    };
    const std::vector<Case> cases = {
        {"two rights ticked, Senha left empty",
         {QStringLiteral("Imprimir Caixa"), QStringLiteral("Acessar Contas a Pagar")}, QString(), 18,
         QStringLiteral("ANA1"), QStringLiteral("")},
        {"a new password typed", {QStringLiteral("Movimentar Estoque (entrada/Saida)")}, QStringLiteral("nova2"), 32,
         QStringLiteral("NOVA2"), QStringLiteral("ANA1")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dbs().emptyTables();
        const int id = addAccount({QStringLiteral("ANA"), QStringLiteral("ANA1"), QStringLiteral("N"), 0});
        auto d = open();
        QTest::keyClick(d->accountList(), Qt::Key_Down);
        ASSERT_EQ(d->nameEdit()->text(), QStringLiteral("ANA"));
        for (const QString &caption : c.tick)
            QTest::keyClick(box(d.get(), caption), Qt::Key_Space);
        d->passwordEdit()->setFocus();
        type(d.get(), c.typedPassword);
        QTest::mouseClick(d->confirmButton(), Qt::LeftButton);

        EXPECT_EQ(column(QStringLiteral("CHAVE"), id).toInt(), c.rights);
        EXPECT_EQ(column(QStringLiteral("NOME"), id).toString(), QStringLiteral("ANA"));
        EXPECT_EQ(column(QStringLiteral("MASTER"), id).toString(), QStringLiteral("N"));
        EXPECT_TRUE(FindAccount(conns(), QStringLiteral("ana"), c.works).has_value());
        EXPECT_FALSE(FindAccount(conns(), QStringLiteral("ana"), c.fails).has_value());
        // The list is read again and the first account is current.
        EXPECT_EQ(d->accountList()->currentRow(), 0);
        EXPECT_EQ(d->accountList()->item(1, 2)->text(), QString::number(c.rights));
        EXPECT_EQ(d->nameEdit()->text(), QStringLiteral("ADMIN"));
        EXPECT_EQ(ticks(d.get()), QList<bool>({true, true, true, true, true, true}));
        EXPECT_TRUE(errors.isEmpty());
    }
}

TEST_F(UserMaintenance, NewAccountIsStoredWithAHashOnly)
{
    struct Case {
        QString name, password;
    };
    for (const Case &c : {Case{QStringLiteral("carla"), QStringLiteral("abc12")}, Case{QStringLiteral("dani"), QString()}}) {
        SCOPED_TRACE(c.name.toStdString());
        dbs().emptyTables();
        auto d = open();
        QTest::mouseClick(d->newButton(), Qt::LeftButton);
        EXPECT_EQ(d->focusWidget(), d->nameEdit());
        EXPECT_TRUE(d->nameEdit()->text().isEmpty());
        EXPECT_EQ(ticks(d.get()), QList<bool>(6, false));

        type(d.get(), c.name);
        enter(d.get());
        EXPECT_EQ(d->focusWidget(), d->passwordEdit());
        type(d.get(), c.password);
        enter(d.get());
        EXPECT_EQ(d->focusWidget(), d->profileEdit());
        type(d.get(), QStringLiteral("n"));
        QTest::keyClick(box(d.get(), QStringLiteral("Fechar/Abrir Caixa")), Qt::Key_Space);
        QTest::mouseClick(d->confirmButton(), Qt::LeftButton);

        const QString upper = c.name.toUpper();
        const int id = SqlValue(mainDb(), QStringLiteral("SELECT ID FROM ZENTARO WHERE NOME = ?"), {upper}).toInt();
        ASSERT_GT(id, 0);
        EXPECT_EQ(column(QStringLiteral("MASTER"), id).toString(), QStringLiteral("N"));
        EXPECT_EQ(column(QStringLiteral("CHAVE"), id).toInt(), 1);
        EXPECT_EQ(column(QStringLiteral("SENHA"), id).toString(), QString());
        const QString hash = column(QStringLiteral("SENHAHASH"), id).toString();
        EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2"))) << hash.toStdString();
        if (!c.password.isEmpty()) {
            EXPECT_FALSE(hash.contains(c.password, Qt::CaseInsensitive));
        }
        const auto found = FindAccount(conns(), c.name, c.password);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->id, id);
        EXPECT_EQ(d->accountList()->rowCount(), 2);
        EXPECT_EQ(d->accountList()->currentRow(), 0);
    }
}

TEST_F(UserMaintenance, DeleteAsksFirst)
{
    for (const QString &answer : {QStringLiteral("N"), QStringLiteral("S")}) {
        SCOPED_TRACE(answer.toStdString());
        dbs().emptyTables();
        const int ana = addAccount({QStringLiteral("ANA"), QStringLiteral("A1"), QStringLiteral("N"), 0});
        addAccount({QStringLiteral("BIA"), QStringLiteral("B1"), QStringLiteral("N"), 18});
        notices.clear();
        answers = {answer};
        auto d = open();
        clickRow(d->accountList(), 1);
        QTest::mouseClick(d->deleteButton(), Qt::LeftButton);

        EXPECT_EQ(notices, QStringList({QStringLiteral("Excluir Usuario?")}));
        const bool kept = answer == QLatin1String("N");
        EXPECT_EQ(column(QStringLiteral("NOME"), ana).isValid(), kept);
        EXPECT_EQ(d->accountList()->rowCount(), kept ? 3 : 2);
        // Whatever is current now is what the fields and boxes show.
        EXPECT_EQ(d->accountList()->currentRow(), 1);
        EXPECT_EQ(d->nameEdit()->text(), kept ? QStringLiteral("ANA") : QStringLiteral("BIA"));
        EXPECT_EQ(ticks(d.get()), kept ? QList<bool>(6, false) : QList<bool>({false, true, false, false, true, false}));
    }
}

TEST_F(UserMaintenance, StoreFailureShowsTheServersText)
{
    // A rule the server enforces and the screen does not know about.
    RunSql(mainDb(), QStringLiteral("ALTER TABLE ZENTARO ADD CONSTRAINT CK_TESTE_CHAVE CHECK (CHAVE < 60)"));
    struct DropAfter {
        ~DropAfter()
        {
            try {
                RunSql(mainDb(), QStringLiteral("ALTER TABLE ZENTARO DROP CONSTRAINT CK_TESTE_CHAVE"));
            } catch (const DbError &e) {
                ADD_FAILURE() << e.text().toStdString();
            }
        }
    } dropAfter;

    auto d = open();
    ASSERT_EQ(d->nameEdit()->text(), QStringLiteral("ADMIN")); // 63: every box ticked
    d->nameEdit()->setFocus();
    type(d.get(), QStringLiteral("2"));
    QTest::mouseClick(d->confirmButton(), Qt::LeftButton);

    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("CK_TESTE_CHAVE"))) << errors.first().toStdString();
    EXPECT_EQ(d->nameEdit()->text(), QStringLiteral("ADMIN2")); // kept for correcting
    EXPECT_EQ(SqlValue(mainDb(), QStringLiteral("SELECT COUNT(*) FROM ZENTARO WHERE NOME = 'ADMIN'")).toInt(), 1);
}

} // namespace
