// The login screen and the access gate, typed at as the reception does, against real databases.
#include "accountscreens.h"
#include "app/login.h"
#include "ui/accessgate.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// ------------------------------------------------------------------------------------------
// Login

struct LoginCase {
    const char *what;
    std::vector<StoredAccount> stored;
    QString typedName;
    QString typedPassword;
    // The case "stored name in small letters with a trailing blank" shows the field content forced
    // to capitals while blanks are kept.
    QString shownName; // what the name field shows once typed (capitals forced)
    // The operator name comes from the stored row, not from the typed text: the case with stored
    // "joana " expects "joana " after "joana" was typed.
    QString operatorName;
    QString profile;
    int rights;
};

// The first case adds no account, because its text marks the "ADMIN" master account as seeded. The
// other cases show that a name or password typed in other letter case, or with blanks around it,
// still matches.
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
        // Every case empties the tables, resets the session and clears the message boxes, so
        // nothing from one case decides the next.
        dbs().emptyTables();
        for (const StoredAccount &a : c.stored)
            addAccount(a);
        session = Session();
        session.connections = &conns();
        boxes->clear();

        QString shown;
        const int result = runLogin([&](LoginDialog *d) {
            type(d, c.typedName);
            // The field is read after the name is typed and before Enter, to see the capitals as
            // the operator sees them.
            shown = d->nameEdit()->text();
            enter(d);
            type(d, c.typedPassword);
            enter(d);
        });
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_TRUE(notices().isEmpty()) << notices().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(shown, c.shownName);
        EXPECT_EQ(session.OperatorName, c.operatorName);
        EXPECT_EQ(session.OperatorProfile, c.profile);
        EXPECT_EQ(session.OperatorRights, c.rights);
        // A login also fills the gate rights with the operator's rights.
        EXPECT_EQ(session.GateRights, c.rights);
        // Every case expects the same company name in the session, whichever account logged in.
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
        // Three kinds of wrong attempt each count as one failure: a wrong password, another
        // account's password and an unknown name.
        signIn(d, QStringLiteral("admin"), QStringLiteral("senha2")); // wrong password
        signIn(d, QStringLiteral("ana"), QStringLiteral("222"));      // another account's password
        signIn(d, QStringLiteral("carla"), QStringLiteral("111"));    // nobody of that name
        openAfterThree = d->isVisible();
        failuresAfterThree = d->failedAttempts();
        // After a failure, focus must be back on the name field, so the next name typed goes
        // there.
        nameFocusedAfterThree = d->focusWidget() == d->nameEdit();
        noticesAfterThree = notices();
        // The fourth attempt, with an empty name and password, matches no stored account. It ends
        // the screen with `AttemptsExhausted` after a fourth "Wrong" notice and the "Exhausted"
        // notice.
        signIn(d, QString(), QString());
    });
    EXPECT_TRUE(openAfterThree);
    EXPECT_EQ(failuresAfterThree, 3);
    EXPECT_TRUE(nameFocusedAfterThree);
    EXPECT_EQ(noticesAfterThree, QStringList({Wrong, Wrong, Wrong}));
    EXPECT_EQ(result, LoginDialog::AttemptsExhausted);
    EXPECT_EQ(notices(), QStringList({Wrong, Wrong, Wrong, Wrong, Exhausted}));
    EXPECT_TRUE(session.OperatorName.isEmpty());
}

TEST_F(AccountScreens, LegacyPlainPasswordLogsInOnceAndIsHashed)
{
    // The legacy account keeps "abc " in plain text in `SENHA`, and the typed "abc" without the
    // blank is accepted.
    const int id = addAccount({QStringLiteral("MARIA"), QStringLiteral("abc "), QStringLiteral("N"), 5, true});
    const auto login = [&] {
        session = Session();
        session.connections = &conns();
        return runLogin([](LoginDialog *d) { signIn(d, QStringLiteral("maria"), QStringLiteral("abc")); });
    };
    ASSERT_EQ(login(), QDialog::Accepted);
    EXPECT_EQ(session.OperatorRights, 5);

    // An older workstation on the same server compares SENHA as typed: it must refuse the account
    // now rather than open it with an empty password.
    EXPECT_TRUE(OlderVersionsRefuse(ValueOf(mainDb(), QStringLiteral("SELECT SENHA FROM ZENTARO WHERE ID = ?"), {id}).toString()));
    const QString hash = ValueOf(mainDb(), QStringLiteral("SELECT SENHAHASH FROM ZENTARO WHERE ID = ?"), {id}).toString();
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2"))) << hash.toStdString();
    EXPECT_FALSE(hash.contains(QStringLiteral("abc"), Qt::CaseInsensitive));

    // The second login can succeed only through `SENHAHASH`.
    EXPECT_EQ(login(), QDialog::Accepted); // now through the hash
    EXPECT_EQ(session.OperatorName, QStringLiteral("MARIA"));
    EXPECT_TRUE(notices().isEmpty());
}

TEST_F(AccountScreens, DatabaseFailureIsShownAndCountsForNothing)
{
    // Another installation whose account table is gone: the server refuses the login's query.
    auto other = orlena::test::TestDatabases::local(QStringLiteral("no-accounts/"));
    // With `ZENTARO` dropped, the login's query fails on the server. That failure is shown as an
    // error and leaves `failedAttempts` at 0.
    RunSql(other->main(), QStringLiteral("DROP TABLE ZENTARO"));
    session.connections = &other->connections();

    int failures = -1;
    bool stillOpen = false;
    const int result = runLogin([&](LoginDialog *d) {
        signIn(d, QStringLiteral("admin"), QStringLiteral("senha1"));
        failures = d->failedAttempts();
        stillOpen = d->isVisible();
        // The quit button closes the screen with `Rejected`, which the test reads as the operator
        // leaving.
        QTest::mouseClick(d->quitButton(), Qt::LeftButton);
    });
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, QDialog::Rejected); // "Sair"
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors().first().contains(QStringLiteral("ZENTARO"))) << errors().first().toStdString();
    EXPECT_TRUE(notices().isEmpty());
    EXPECT_TRUE(session.OperatorName.isEmpty());

    // A connection that never opened: the driver gives no text, the operator still gets one.
    Connections closed(QStringLiteral("never-opened/"));
    // These connections were never opened, so the gate's query fails. An error text must still be
    // shown, and it is the second entry in `errors()`.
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
    ASSERT_EQ(errors().size(), 2);
    EXPECT_FALSE(errors().last().isEmpty());
    EXPECT_TRUE(notices().isEmpty());
}

// ------------------------------------------------------------------------------------------
// Access gate

enum class Check { Master, Right32, OperatorFirst32 };

struct GateCase {
    const char *what;
    // The account that types at the gate, not the operator who is logged in.
    StoredAccount user; // who types at the gate
    Check check;
    int operatorRights;
    bool cancel; // "Cancela" instead of confirming
    bool allowed;
    // False only when the operator's own rights let the check skip the gate.
    bool gateShown;
};

// Rights 32 holds bit 32; 31 lacks it; 63 = 31 | 32 has it. The master gate follows the profile,
// so "VENDAS" with 63 and profile "N" is refused there, while "GERENTE" with profile "S" passes.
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
        boxes->clear();

        ModalWatch gate("orlena::AccessGateDialog", [&](QWidget *w) {
            auto *g = static_cast<AccessGateDialog *>(w);
            if (c.cancel) {
                // For the cancel cases only the name is typed before pressing the cancel button.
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
        // `OperatorFirst32` with operator rights 32 allows without opening the gate, so `seen()`
        // is 0 there.
        EXPECT_EQ(gate.seen(), c.gateShown ? 1 : 0);
        EXPECT_FALSE(gate.leftOpen());
        EXPECT_EQ(notices(), c.allowed ? QStringList() : QStringList({Unauthorized}));
        if (c.allowed && c.gateShown && !c.cancel) {
            // A confirmed gate copies the typed account's rights into `GateRights`, replacing the
            // preset 63.
            EXPECT_EQ(session.GateRights, c.user.rights);
        }
    }
}

TEST_F(AccountScreens, GateStaysOpenAfterAWrongPassword)
{
    // The account has rights 0 but profile "S", and still passes the master gate.
    addAccount({QStringLiteral("GERENTE"), QStringLiteral("G1"), QStringLiteral("S"), 0});
    bool openAfterWrong = false;
    bool nameFocused = false;
    QString echo;
    ModalWatch gate("orlena::AccessGateDialog", [&](QWidget *w) {
        auto *g = static_cast<AccessGateDialog *>(w);
        // A wrong password leaves the gate open with focus back on the name, and shows one "Wrong"
        // notice. The correct password then confirms it.
        signIn(g, QStringLiteral("gerente"), QStringLiteral("g2"));
        openAfterWrong = g->isVisible();
        nameFocused = g->focusWidget() == g->nameEdit();
        signIn(g, QStringLiteral("gerente"), QStringLiteral("g1"));
        // The style's password character for the password field must be '*'.
        echo = QChar(g->passwordEdit()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr,
                                                           g->passwordEdit()));
    });
    EXPECT_TRUE(GateMasterCheck(session, nullptr));
    EXPECT_TRUE(openAfterWrong);
    EXPECT_TRUE(nameFocused);
    EXPECT_EQ(notices(), QStringList({Wrong}));
    EXPECT_EQ(echo, QStringLiteral("*"));
}

} // namespace
