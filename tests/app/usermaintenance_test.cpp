// The user maintenance screen, worked as the salon's manager does.
#include "accountscreens.h"
#include "app/usermaintenance.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// ------------------------------------------------------------------------------------------
// User maintenance

class UserMaintenance : public AccountScreens {
protected:
    // Waits until the window is exposed because the clicks below go to on-screen positions inside
    // the list's viewport.
    std::unique_ptr<UserMaintenanceDialog> open()
    {
        auto d = std::make_unique<UserMaintenanceDialog>(session);
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        return d;
    }
    // Box i stands for bit 2^i of the rights value: 18 = 2 + 16 ticks boxes 1 and 4, and 33 = 1 +
    // 32 ticks boxes 0 and 5.
    static QList<bool> ticks(UserMaintenanceDialog *d)
    {
        QList<bool> t;
        for (QCheckBox *b : d->rightBoxes())
            t << b->isChecked();
        return t;
    }
    // On an unknown caption it records a failure but still returns the first box, so the caller
    // gets a usable pointer and the test goes on.
    static QCheckBox *box(UserMaintenanceDialog *d, const QString &caption)
    {
        for (QCheckBox *b : d->rightBoxes())
            if (b->text() == caption)
                return b;
        ADD_FAILURE() << "no check box " << caption.toStdString();
        return d->rightBoxes().first();
    }
    // Clicks the centre of the row's first cell in viewport coordinates; with twice set it sends a
    // double click instead.
    static void clickRow(QTableWidget *list, int row, bool twice = false)
    {
        const QPoint at = list->visualItemRect(list->item(row, 0)).center();
        if (twice)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // Only the ID is bound; the column name is pasted into the SQL text. A missing row gives an
    // invalid QVariant, which DeleteAsksFirst uses to tell that an account is gone.
    static QVariant column(const QString &col, int id)
    {
        return SqlValue(mainDb(), QStringLiteral("SELECT %1 FROM ZENTARO WHERE ID = ?").arg(col), {id}).value_or(QVariant());
    }
};

TEST_F(UserMaintenance, CurrentRowFillsTheFieldsAndTicksItsRights)
{
    addAccount({QStringLiteral("ANA"), QStringLiteral("A1"), QStringLiteral("N"), 0});
    addAccount({QStringLiteral("BIA"), QStringLiteral("B1"), QStringLiteral("N"), 18});
    addAccount({QStringLiteral("CLEO"), QStringLiteral("C1"), QStringLiteral("G"), 33});
    auto d = open();
    QTableWidget *list = d->accountList();
    // Four rows: the three added here plus the starting ADMIN account, which is current on
    // opening.
    ASSERT_EQ(list->rowCount(), 4);

    struct Row {
        const char *how;
        std::function<void()> move;
        QString name, profile, rights;
        QList<bool> ticked;
    };
    // Each move starts where the previous one left the list: Down from ADMIN lands on ANA in row
    // 1, then the click picks BIA in row 2 and the double click CLEO in row 3.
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
        // After every move the password field is blank: a stored password is never shown again.
        EXPECT_TRUE(d->passwordEdit()->text().isEmpty());
        EXPECT_EQ(ticks(d.get()), r.ticked);
    }

    // Ticks not confirmed are thrown away by a click on the same row.
    QTest::keyClick(d->rightBoxes().at(3), Qt::Key_Space);
    // Space ticked box 3 on CLEO; clicking the same row reloads the stored rights 33, so box 3 is
    // clear again.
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
    // The ticked captions add up to 18 and 32 (box 2^i per caption). The typed "nova2" is expected
    // to work as "NOVA2", and an empty Senha is expected to keep "ANA1".
    const std::vector<Case> cases = {
        {"two rights ticked, Senha left empty",
         {QStringLiteral("Imprimir Caixa"), QStringLiteral("Acessar Contas a Pagar")}, QString(), 18,
         QStringLiteral("ANA1"), QStringLiteral("")},
        {"a new password typed", {QStringLiteral("Movimentar Estoque (entrada/Saida)")}, QStringLiteral("nova2"), 32,
         QStringLiteral("NOVA2"), QStringLiteral("ANA1")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from emptied tables, so ANA is again the account just below the
        // starting one.
        dbs().emptyTables();
        const int id = addAccount({QStringLiteral("ANA"), QStringLiteral("ANA1"), QStringLiteral("N"), 0});
        auto d = open();
        QTest::keyClick(d->accountList(), Qt::Key_Down);
        ASSERT_EQ(d->nameEdit()->text(), QStringLiteral("ANA"));
        for (const QString &caption : c.tick)
            QTest::keyClick(box(d.get(), caption), Qt::Key_Space);
        d->passwordEdit()->setFocus();
        type(d.get(), c.typedPassword);
        // Confirm stores the rights and, only if one was typed, the new password; the name and
        // MASTER must stay as they were.
        QTest::mouseClick(d->confirmButton(), Qt::LeftButton);

        EXPECT_EQ(column(QStringLiteral("CHAVE"), id).toInt(), c.rights);
        EXPECT_EQ(column(QStringLiteral("NOME"), id).toString(), QStringLiteral("ANA"));
        EXPECT_EQ(column(QStringLiteral("MASTER"), id).toString(), QStringLiteral("N"));
        EXPECT_TRUE(FindAccount(conns(), QStringLiteral("ana"), c.works).has_value());
        EXPECT_FALSE(FindAccount(conns(), QStringLiteral("ana"), c.fails).has_value());
        // The list is read again and the first account is current.
        EXPECT_EQ(d->accountList()->currentRow(), 0);
        // After the list is read again, row 1 is ANA once more and its rights column shows the
        // stored value.
        EXPECT_EQ(d->accountList()->item(1, 2)->text(), QString::number(c.rights));
        EXPECT_EQ(d->nameEdit()->text(), QStringLiteral("ADMIN"));
        EXPECT_EQ(ticks(d.get()), QList<bool>({true, true, true, true, true, true}));
        EXPECT_TRUE(errors().isEmpty());
    }
}

TEST_F(UserMaintenance, NewAccountIsStoredWithAHashOnly)
{
    struct Case {
        QString name, password;
    };
    // The second case has no password at all; the account must still be stored and be found with
    // an empty password.
    for (const Case &c : {Case{QStringLiteral("carla"), QStringLiteral("abc12")}, Case{QStringLiteral("dani"), QString()}}) {
        SCOPED_TRACE(c.name.toStdString());
        dbs().emptyTables();
        auto d = open();
        QTest::mouseClick(d->newButton(), Qt::LeftButton);
        // New clears the fields and every box and puts the cursor on the name; Enter then moves it
        // to the password and then to the profile.
        EXPECT_EQ(d->focusWidget(), d->nameEdit());
        EXPECT_TRUE(d->nameEdit()->text().isEmpty());
        EXPECT_EQ(ticks(d.get()), QList<bool>(6, false));

        type(d.get(), c.name);
        enter(d.get());
        EXPECT_EQ(d->focusWidget(), d->passwordEdit());
        type(d.get(), c.password);
        enter(d.get());
        EXPECT_EQ(d->focusWidget(), d->profileEdit());
        // A lowercase "n" is typed but MASTER is expected to hold "N"; the name "carla" is
        // likewise looked up as "CARLA".
        type(d.get(), QStringLiteral("n"));
        QTest::keyClick(box(d.get(), QStringLiteral("Fechar/Abrir Caixa")), Qt::Key_Space);
        QTest::mouseClick(d->confirmButton(), Qt::LeftButton);

        const QString upper = c.name.toUpper();
        const int id = ValueOf(mainDb(), QStringLiteral("SELECT ID FROM ZENTARO WHERE NOME = ?"), {upper}).toInt();
        ASSERT_GT(id, 0);
        EXPECT_EQ(column(QStringLiteral("MASTER"), id).toString(), QStringLiteral("N"));
        // Only "Fechar/Abrir Caixa" is ticked and CHAVE is 1, so that caption belongs to box 0.
        EXPECT_EQ(column(QStringLiteral("CHAVE"), id).toInt(), 1);
        // The hash is expected in SENHAHASH while SENHA holds a value older versions refuse, and
        // the hash must not contain the password text.
        EXPECT_TRUE(OlderVersionsRefuse(column(QStringLiteral("SENHA"), id).toString()));
        const QString hash = column(QStringLiteral("SENHAHASH"), id).toString();
        EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2"))) << hash.toStdString();
        if (!c.password.isEmpty()) {
            EXPECT_FALSE(hash.contains(c.password, Qt::CaseInsensitive));
        }
        const auto found = FindAccount(conns(), c.name, c.password);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->id, id);
        // Two rows: the new account and the starting one, with the first row current again.
        EXPECT_EQ(d->accountList()->rowCount(), 2);
        EXPECT_EQ(d->accountList()->currentRow(), 0);
    }
}

TEST_F(UserMaintenance, DeleteAsksFirst)
{
    // Each answer is queued before the dialog opens: "N" must keep ANA, "S" must delete it.
    for (const QString &answer : {QStringLiteral("N"), QStringLiteral("S")}) {
        SCOPED_TRACE(answer.toStdString());
        dbs().emptyTables();
        const int ana = addAccount({QStringLiteral("ANA"), QStringLiteral("A1"), QStringLiteral("N"), 0});
        addAccount({QStringLiteral("BIA"), QStringLiteral("B1"), QStringLiteral("N"), 18});
        boxes->clear();
        boxes->answers = {answer};
        auto d = open();
        // Row 1 is ANA, just below the starting account in row 0.
        clickRow(d->accountList(), 1);
        QTest::mouseClick(d->deleteButton(), Qt::LeftButton);

        EXPECT_EQ(notices(), QStringList({QStringLiteral("Excluir Usuario?")}));
        const bool kept = answer == QLatin1String("N");
        EXPECT_EQ(column(QStringLiteral("NOME"), ana).isValid(), kept);
        // Three rows when kept (starting account, ANA, BIA) and two after deleting; row 1 stays
        // current, so it shows either ANA or BIA, whose rights 18 tick boxes 1 and 4.
        EXPECT_EQ(d->accountList()->rowCount(), kept ? 3 : 2);
        // Whatever is current now is what the fields and boxes show.
        EXPECT_EQ(d->accountList()->currentRow(), 1);
        EXPECT_EQ(d->nameEdit()->text(), kept ? QStringLiteral("ANA") : QStringLiteral("BIA"));
        EXPECT_EQ(ticks(d.get()), kept ? QList<bool>(6, false) : QList<bool>({false, true, false, false, true, false}));
    }
}

TEST_F(UserMaintenance, AnAccountDeletedAtAnotherDeskIsNotReportedAsStored)
{
    addAccount({QStringLiteral("ANA"), QStringLiteral("ANA1"), QStringLiteral("N"), 0});
    auto d = open();
    QTest::keyClick(d->accountList(), Qt::Key_Down);
    ASSERT_EQ(d->nameEdit()->text(), QStringLiteral("ANA"));
    // The row is removed behind the open dialog, which still shows ANA as current.
    RunSql(mainDb(), QStringLiteral("DELETE FROM ZENTARO WHERE NOME = 'ANA'")); // the other desk
    QTest::keyClick(box(d.get(), QStringLiteral("Imprimir Caixa")), Qt::Key_Space);
    QTest::mouseClick(d->confirmButton(), Qt::LeftButton);

    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors().first().contains(QStringLiteral("ANA foi excluído em outra estação"))) << errors().first().toStdString();
    EXPECT_EQ(d->nameEdit()->text(), QStringLiteral("ANA")); // kept on the screen
    // Only the starting account remains: the confirm did not insert ANA again.
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT COUNT(*) FROM ZENTARO")).toInt(), 1);
}

TEST_F(UserMaintenance, StoreFailureShowsTheServersText)
{
    // A rule the server enforces and the screen does not know about.
    RunSql(mainDb(), QStringLiteral("ALTER TABLE ZENTARO ADD CONSTRAINT CK_TESTE_CHAVE CHECK (CHAVE < 60)"));
    // The destructor also runs after an ASSERT returns early, so later tests get the table without
    // the constraint; a failed drop is recorded instead of thrown from the destructor.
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
    // ADMIN holds rights 63, and the server rule CHAVE < 60 makes storing that value fail.
    ASSERT_EQ(d->nameEdit()->text(), QStringLiteral("ADMIN")); // 63: every box ticked
    // Renaming with every box still ticked sends CHAVE 63 on confirm, which the new constraint
    // rejects.
    TypeInto(d->nameEdit(), QStringLiteral("admin2"));
    QTest::mouseClick(d->confirmButton(), Qt::LeftButton);

    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors().first().contains(QStringLiteral("CK_TESTE_CHAVE"))) << errors().first().toStdString();
    EXPECT_EQ(d->nameEdit()->text(), QStringLiteral("ADMIN2")); // kept for correcting
    // The rejected store left the original ADMIN row exactly as it was.
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT COUNT(*) FROM ZENTARO WHERE NOME = 'ADMIN'")).toInt(), 1);
}

} // namespace
