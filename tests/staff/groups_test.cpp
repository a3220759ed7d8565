// Groups of products and services: Confirme creates or renames by the code typed, Novo offers
// the next free code, Excluir asks; worked from the keyboard as the reception does.
#include "dbfixture.h"
#include "modal.h"
#include "data/tablewrite.h"
#include "platform/sql.h"
#include "staff/groupscreen.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// Exercises group saving and deletion, both through SaveGroup and DeleteGroup directly and through
// GroupScreen driven by mouse and keyboard. The fixture gives the screen a Session bound to the
// test connections, with operator ADMIN and profile S. name() and groups() read TIPOS directly, so
// each check looks at what was stored rather than at the screen. Codes are typed as text and read
// as a positive whole number, and names are stored upper-cased. A code offered as new is checked
// again when saved, so another desk taking it first is reported along with the next free code.
class Groups : public LocalDbTest {
protected:
    void SetUp() override
    {
        LocalDbTest::SetUp();
        session.connections = &conns();
        session.OperatorName = QStringLiteral("ADMIN");
        session.OperatorProfile = QStringLiteral("S");
    }
    // Yields a null QVariant when no group has that code, which is how deletions are checked.
    static QVariant name(int code)
    {
        return SqlValue(mainDb(), QStringLiteral("SELECT NOME FROM TIPOS WHERE CODIGO = ?"), {code}).value_or(QVariant());
    }
    static int groups() { return CountRows(mainDb(), QStringLiteral("TIPOS")); }
    Session session;
};

TEST_F(Groups, ConfirmeCreatesANewCodeRenamesAnExistingOneAndIgnoresNoCode)
{
    // Group 3 is created first, so the cases below can rename it, leave it unchanged and add
    // beside it.
    ASSERT_EQ(SaveGroup(conns(), QStringLiteral("3"), QStringLiteral("cortes")), GroupSaved::Created);
    // Leading zeros ("000003") and spaces (" 3 ") still read as code 3; names are compared
    // upper-cased, so the same name in capitals is Unchanged; 0, empty, letters and negatives
    // store nothing and leave the count alone.
    const struct {
        const char *code;
        const char *name;
        GroupSaved result;
        int rows;
    } cases[] = {
        {"000003", "cortes e escova", GroupSaved::Renamed, 1},
        {" 3 ", "CORTES E ESCOVA", GroupSaved::Unchanged, 1},
        {"7", "química; \"d'água\"", GroupSaved::Created, 2},
        {"0", "NADA", GroupSaved::Nothing, 2},
        {"", "NADA", GroupSaved::Nothing, 2},
        {"abc", "NADA", GroupSaved::Nothing, 2},
        {"-4", "NADA", GroupSaved::Nothing, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(SaveGroup(conns(), QString::fromUtf8(c.code), QString::fromUtf8(c.name)), c.result);
        EXPECT_EQ(groups(), c.rows);
    }
    EXPECT_EQ(name(3).toString(), QStringLiteral("CORTES E ESCOVA"));
    // Quotes, a semicolon and accents are stored as typed, only upper-cased.
    EXPECT_EQ(name(7).toString(), QStringLiteral("QUÍMICA; \"D'ÁGUA\""));
    // A 21-character name is too long and throws ValueTooLong.
    EXPECT_THROW(SaveGroup(conns(), QStringLiteral("8"), QString(21, QLatin1Char('X'))), ValueTooLong);

    // A code offered as new that another desk took meanwhile is refused, never renamed.
    try {
        // MustBeNew refuses a code that already exists; CodeTaken carries the next free code, 8
        // here.
        SaveGroup(conns(), QStringLiteral("7"), QStringLiteral("MANICURE"), GroupCode::MustBeNew);
        FAIL() << "group 7 was renamed";
    } catch (const CodeTaken &taken) {
        EXPECT_EQ(taken.nextFree, 8);
    }
    EXPECT_EQ(name(7).toString(), QStringLiteral("QUÍMICA; \"D'ÁGUA\""));
    EXPECT_EQ(SaveGroup(conns(), QStringLiteral("8"), QStringLiteral("MANICURE"), GroupCode::MustBeNew), GroupSaved::Created);

    // Deleting a group leaves its products as they were.
    InsertRow(mainDb(), QStringLiteral("PRODUTOS"),
              {{"ID", 1}, {"CODIGO", QStringLiteral("P1")}, {"NOME", QStringLiteral("SHAMPOO")}, {"CLASSE", 7}});
    // DeleteGroup reports whether a row was removed, so a second delete of 7 returns false.
    EXPECT_TRUE(DeleteGroup(mainDb(), 7));
    EXPECT_FALSE(DeleteGroup(mainDb(), 7));
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT CLASSE FROM PRODUTOS WHERE CODIGO = 'P1'")).toInt(), 7);
    // Groups 3 and 8 remain.
    EXPECT_EQ(GroupsByCode(mainDb()).size(), 2);
}

TEST_F(Groups, NovoOnAnEmptyTableOffersTheFirstCodeAndEnterWalksToConfirme)
{
    GroupScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral(".: Grupos / Família :."));
    EXPECT_TRUE(screen.codeField()->text().isEmpty());
    QTest::mouseClick(screen.button(QStringLiteral("Novo")), Qt::LeftButton);
    // On an empty table, Novo offers 000001, zero-padded to six digits, and puts focus in the code
    // field.
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000001"));
    EXPECT_EQ(screen.focusWidget(), screen.codeField());
    // Return moves focus from code to name to Confirme, so a whole entry can be made from the
    // keyboard.
    QTest::keyClick(screen.codeField(), Qt::Key_Return);
    EXPECT_EQ(screen.focusWidget(), screen.nameField());
    TypeInto(screen.nameField(), QStringLiteral("coloração"));
    // The name field upper-cases text as it is typed.
    EXPECT_EQ(screen.nameField()->text(), QStringLiteral("COLORAÇÃO"));
    QTest::keyClick(screen.nameField(), Qt::Key_Return);
    EXPECT_EQ(screen.focusWidget(), screen.button(QStringLiteral("Confirme")));
    QTest::keyClick(screen.button(QStringLiteral("Confirme")), Qt::Key_Return);
    EXPECT_EQ(name(1).toString(), QStringLiteral("COLORAÇÃO"));
    EXPECT_EQ(screen.grid()->model()->rowCount(), 1);
    // After Confirme, the code stays in the field and the grid shows the new group.
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000001"));

    // Novo again; another desk takes that code before Confirme: said, and the next one offered.
    QTest::mouseClick(screen.button(QStringLiteral("Novo")), Qt::LeftButton);
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000002"));
    // Saved directly, as another desk would, taking code 2 while the screen still offers it.
    ASSERT_EQ(SaveGroup(conns(), QStringLiteral("2"), QStringLiteral("ESTÉTICA")), GroupSaved::Created);
    TypeInto(screen.nameField(), QStringLiteral("unhas"));
    MessageBoxes boxes;
    QTest::mouseClick(screen.button(QStringLiteral("Confirme")), Qt::LeftButton);
    // One message names 000003; group 2 keeps the other desk's name, and the field now offers
    // 000003, so the next Confirme stores the retyped name there.
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("000003")));
    EXPECT_EQ(name(2).toString(), QStringLiteral("ESTÉTICA"));
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000003"));
    TypeInto(screen.nameField(), QStringLiteral("unhas"));
    QTest::mouseClick(screen.button(QStringLiteral("Confirme")), Qt::LeftButton);
    EXPECT_EQ(name(3).toString(), QStringLiteral("UNHAS"));

    // No code, or 0: said, nothing stored.
    boxes.clear();
    for (const QString &bad : {QStringLiteral("0"), QString(), QStringLiteral("abc")}) {
        SCOPED_TRACE(bad.toStdString());
        TypeInto(screen.codeField(), bad);
        if (bad.isEmpty())
            QTest::keyClick(screen.codeField(), Qt::Key_Delete);
        TypeInto(screen.nameField(), QStringLiteral("NADA"));
        QTest::mouseClick(screen.button(QStringLiteral("Confirme")), Qt::LeftButton);
        EXPECT_EQ(screen.codeField()->text(), QStringLiteral("0")); // what is no whole number becomes 0
        EXPECT_EQ(screen.focusWidget(), screen.codeField());
    }
    // Each of the three tries shows the same message and stores nothing, so the count stays at the
    // three groups saved above.
    EXPECT_EQ(boxes.texts, QStringList(3, QStringLiteral("O código deve ser um número maior que zero.")));
    EXPECT_EQ(groups(), 3);
}

TEST_F(Groups, MovingShowsTheGroupTypingAnExistingCodeRenamesAndExcluirAsks)
{
    for (const auto &[code, n] : {std::pair{2, "CORTES"}, std::pair{5, "ESCOVA"}, std::pair{9, "UNHAS"}})
        SaveGroup(conns(), QString::number(code), QLatin1String(n));
    InsertRow(mainDb(), QStringLiteral("PRODUTOS"),
              {{"ID", 1}, {"CODIGO", QStringLiteral("S1")}, {"NOME", QStringLiteral("ESCOVA LONGA")}, {"CLASSE", 5}});
    GroupScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // The screen opens on the lowest code, shown zero-padded.
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000002"));
    EXPECT_EQ(screen.nameField()->text(), QStringLiteral("CORTES"));

    // Previous at the first group and Next at the last leave the fields where they were.
    const struct {
        Move move;
        const char *code;
        const char *name;
    } moves[] = {{Move::Last, "000009", "UNHAS"},   {Move::Previous, "000005", "ESCOVA"}, {Move::Next, "000009", "UNHAS"},
                 {Move::Next, "000009", "UNHAS"},   {Move::First, "000002", "CORTES"},   {Move::Previous, "000002", "CORTES"}};
    for (const auto &m : moves) {
        QTest::mouseClick(screen.navigation()->button(m.move), Qt::LeftButton);
        EXPECT_EQ(screen.codeField()->text(), QLatin1String(m.code));
        EXPECT_EQ(screen.nameField()->text(), QLatin1String(m.name));
    }

    // The grid: a click or a key brings its row to the fields, the code without zeros.
    QTableView *grid = screen.grid();
    // Clicking row 1 of the grid picks the second group by code, 5; the grid puts the code in the
    // field without padding.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(grid->model()->index(1, 1)).center());
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("5"));
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("9"));
    EXPECT_EQ(screen.nameField()->text(), QStringLiteral("UNHAS"));

    // Typing an existing code with a new name renames that group.
    TypeInto(screen.codeField(), QStringLiteral("2"));
    TypeInto(screen.nameField(), QStringLiteral("cortes femininos"));
    QTest::mouseClick(screen.button(QStringLiteral("Confirme")), Qt::LeftButton);
    EXPECT_EQ(name(2).toString(), QStringLiteral("CORTES FEMININOS"));
    EXPECT_EQ(groups(), 3);
    // The grid cursor follows the renamed group, which is row 0 for code 2.
    EXPECT_EQ(screen.grid()->currentIndex().row(), 0);

    // Excluir: "Não" keeps it; "Sim" deletes the group under the cursor, its products stay.
    QTest::mouseClick(screen.navigation()->button(Move::Next), Qt::LeftButton);
    // The earlier Next moves from code 2 to group 5, the one Excluir asks about; the queued
    // answers are N to the first question and S to the second.
    MessageBoxes boxes({QStringLiteral("N"), QStringLiteral("S")});
    QTest::mouseClick(screen.button(QStringLiteral("Excluir")), Qt::LeftButton);
    EXPECT_EQ(groups(), 3);
    QTest::mouseClick(screen.button(QStringLiteral("Excluir")), Qt::LeftButton);
    EXPECT_EQ(boxes.texts, QStringList(2, QStringLiteral("Deseja Excluir Este Registro ?")));
    EXPECT_FALSE(name(5).isValid());
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT CLASSE FROM PRODUTOS WHERE CODIGO = 'S1'")).toInt(), 5);
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000009")); // the next took its place
    EXPECT_EQ(screen.grid()->model()->rowCount(), 2);

    // Retornar hides the screen.
    QTest::mouseClick(screen.button(QStringLiteral("Retornar")), Qt::LeftButton);
    EXPECT_FALSE(screen.isVisible());
}

} // namespace
