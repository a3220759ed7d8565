// Payment methods and the administrative fee file: the rules on a real database and a real
// workstation folder, and the screen worked as the reception does.
#include "counter/paymethodscreen.h"
#include "dbfixture.h"
#include "modal.h"
#include "platform/sql.h"
#include "platform/workstation.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

class PaymentMethodsTest : public LocalDbTest {
protected:
    // The base setup runs before `session.connections` takes the address of `conns()`, so every
    // screen opened from `session` works on the fixture's database and is signed by operator
    // ADMIN.
    void SetUp() override
    {
        LocalDbTest::SetUp();
        session.connections = &conns();
        session.OperatorName = QStringLiteral("ADMIN");
    }
    // Methods 02 .. `last` besides 01 DINHEIRO, which every installation has.
    static void addUpTo(int last)
    {
        // The arrays are indexed by code; entries 0 and 1 stay empty because the loop starts at 2
        // and 01 is already on file. `last` must stay within 2..6, so callers pass 3, 4 or 6,
        // which gives 3, 4 or 6 rows in FORMAPAGA.
        const char *names[] = {"", "", "CARTAO DEBITO", "CARTAO CREDITO", "CONTA CORRENTE", "CHEQUE", "TICKET"};
        const char *kinds[] = {"", "", "C", "C", "N", "S", "S"};
        for (int code = 2; code <= last; ++code)
            CreatePaymentMethod(conns(), {code, QString::fromUtf8(names[code]), QString::fromUtf8(kinds[code])});
    }
    // `value_or(QVariant())` turns "no such row" into an invalid QVariant, so `isValid()` false is
    // how the tests tell that a code is not on file. `col` is spliced into the SQL text, so only
    // literal column names are passed.
    static QVariant column(int code, const char *col)
    {
        return SqlValue(mainDb(), QStringLiteral("SELECT %1 FROM FORMAPAGA WHERE CD = ?").arg(QLatin1String(col)), {code})
            .value_or(QVariant());
    }
    // The row's record version changes whenever the row is written, so an equal value before and
    // after a Confirme proves that no UPDATE was issued.
    static qint64 version(int code)
    {
        return ValueOf(mainDb(), QStringLiteral("SELECT RDB$RECORD_VERSION FROM FORMAPAGA WHERE CD = ?"), {code})
            .toLongLong();
    }
    Session session;
};

// The methods are created as 4, 2, 3 but are expected back sorted by code, with 01 DINHEIRO
// already present, giving 4 rows.
TEST_F(PaymentMethodsTest, TheClosingGetsTheMethodsInCodeOrder)
{
    CreatePaymentMethod(conns(), {4, QStringLiteral("CONTA CORRENTE"), QStringLiteral("N")});
    CreatePaymentMethod(conns(), {2, QStringLiteral("CARTAO DEBITO"), QStringLiteral("C")});
    CreatePaymentMethod(conns(), {3, QStringLiteral("CARTAO CREDITO"), QStringLiteral("C")});
    const QList<PaymentMethod> methods = PaymentMethods(mainDb());
    ASSERT_EQ(methods.size(), 4);
    const struct {
        int code;
        const char *name;
        const char *kind;
    } expected[] = {{1, "DINHEIRO", "S"}, {2, "CARTAO DEBITO", "C"}, {3, "CARTAO CREDITO", "C"}, {4, "CONTA CORRENTE", "N"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(methods[i].code, expected[i].code);
        EXPECT_EQ(methods[i].name, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(methods[i].kind, QString::fromUtf8(expected[i].kind));
    }
    // A later method gets a higher ID than 01, and VALOR starts at 0.
    EXPECT_GT(column(4, "ID").toInt(), column(1, "ID").toInt());
    EXPECT_EQ(column(4, "VALOR").toDouble(), 0.0);

    // A duplicate code throws CodeTaken, and kind X is refused by the database as a DbError.
    // Neither adds a row, so the count stays at 4.
    EXPECT_THROW(CreatePaymentMethod(conns(), {2, QStringLiteral("OUTRO"), QStringLiteral("S")}), CodeTaken);
    EXPECT_THROW(CreatePaymentMethod(conns(), {9, QStringLiteral("OUTRO"), QStringLiteral("X")}), DbError);
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("FORMAPAGA")), 4);
}

// The cases run in order against the same table, so `rows` is cumulative. It starts at 3 after
// `addUpTo(3)`, and only "a new code" raises it to 4. The outcome is decided before any write:
// code 0 gives NoCode, a kind other than a known letter gives BadKind, and loaded equal to edited
// gives Unchanged.
TEST_F(PaymentMethodsTest, SavingStoresOnlyAWholeCodeAKnownKindAndWhatChanged)
{
    addUpTo(3);
    const ColumnValues shown3{{"NOME", QStringLiteral("CARTAO CREDITO")}, {"BX", QStringLiteral("C")}};
    const struct {
        const char *what;
        int code;
        ColumnValues loaded;
        ColumnValues edited;
        PaymentSave outcome;
        int rows;
    } cases[] = {
        {"code 0", 0, {}, {{"NOME", QStringLiteral("PIX")}, {"BX", QStringLiteral("S")}}, PaymentSave::NoCode, 3},
        {"BX X", 8, {}, {{"NOME", QStringLiteral("PIX")}, {"BX", QStringLiteral("X")}}, PaymentSave::BadKind, 3},
        {"BX empty", 8, {}, {{"NOME", QStringLiteral("PIX")}, {"BX", QString()}}, PaymentSave::BadKind, 3},
        {"a new code", 8, {}, {{"NOME", QStringLiteral("PIX")}, {"BX", QStringLiteral("S")}}, PaymentSave::Created, 4},
        {"shown and confirmed as it was", 3, shown3, shown3, PaymentSave::Unchanged, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SavePaymentMethod(conns(), c.code, c.loaded, c.edited), c.outcome);
        EXPECT_EQ(CountRows(mainDb(), QStringLiteral("FORMAPAGA")), c.rows);
    }
    EXPECT_EQ(column(8, "NOME").toString(), QStringLiteral("PIX"));
    EXPECT_GT(column(8, "ID").toInt(), 0);

    // Another desk changes the kind of 03 while this one changes its name: both stay.
    RunSql(mainDb(), QStringLiteral("UPDATE FORMAPAGA SET BX = 'S' WHERE CD = 3"));
    // Only the columns that differ between loaded and edited are written. NOME changes to CREDITO,
    // while the BX that was set to S behind the screen's back is not overwritten with the shown C.
    EXPECT_EQ(SavePaymentMethod(conns(), 3, shown3,
                                {{"NOME", QStringLiteral("CREDITO")}, {"BX", QStringLiteral("C")}}),
              PaymentSave::Updated);
    EXPECT_EQ(column(3, "NOME").toString(), QStringLiteral("CREDITO"));
    EXPECT_EQ(column(3, "BX").toString(), QStringLiteral("S"));

    // A code the screen showed nothing for, which is on file after all: every field is stored.
    EXPECT_EQ(SavePaymentMethod(conns(), 2, {}, {{"NOME", QStringLiteral("DEBITO")}, {"BX", QStringLiteral("C")}}),
              PaymentSave::Updated);
    EXPECT_EQ(column(2, "NOME").toString(), QStringLiteral("DEBITO"));
    // PaymentCodeOf trims spaces and maps a negative or non-numeric text to 0, the "no code"
    // value. PaymentCodeText pads to two digits, so 7 becomes "07".
    EXPECT_EQ(PaymentCodeOf(QStringLiteral(" 7 ")), 7);
    EXPECT_EQ(PaymentCodeOf(QStringLiteral("-2")), 0);
    EXPECT_EQ(PaymentCodeOf(QStringLiteral("x")), 0);
    EXPECT_EQ(PaymentCodeText(7), QStringLiteral("07"));
}

TEST(AdministrativeFee, ReadFromAndWrittenToTheWorkstationFolder)
{
    QTemporaryDir dir;
    const QByteArray old = qgetenv("ZENTARO_HOME");
    // The workstation folder comes from ZENTARO_HOME, pointed here at a temporary folder and
    // restored at the end, so no real fee file is read or touched.
    qputenv("ZENTARO_HOME", QFile::encodeName(dir.path()));
    // WriteOnly truncates the file, so each case reads only the line it wrote.
    const auto writeLine = [](const QByteArray &line) {
        QFile f(AdministrativeFeePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(line);
    };
    EXPECT_EQ(AdministrativeFeePath(), WorkstationFile(QStringLiteral("taxaadm.INI")));
    EXPECT_EQ(ReadAdministrativeFee(), 0.0); // no file
    const struct {
        const char *line;
        double fee;
    } cases[] = {{"3,5\r\n", 3.5}, {"10", 10.0}, {"abc\r\n", 0.0}, {"", 0.0}, {" 2,25 \r\nlixo\r\n", 2.25}};
    for (const auto &c : cases) {
        writeLine(c.line);
        EXPECT_EQ(ReadAdministrativeFee(), c.fee) << c.line;
    }

    // "abc" reads as 0; the field then shows 0, and leaving it writes what it shows.
    writeLine("abc\r\n");
    const QString shown = AdministrativeFeeText(ReadAdministrativeFee());
    EXPECT_EQ(shown, QStringLiteral("0"));
    ASSERT_TRUE(WriteAdministrativeFee(shown));
    QFile f(AdministrativeFeePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is rewritten as the shown text followed by CRLF.
    EXPECT_EQ(f.readAll(), QByteArray("0\r\n"));
    f.close();
    ASSERT_TRUE(WriteAdministrativeFee(QStringLiteral("3,5")));
    EXPECT_EQ(ReadAdministrativeFee(), 3.5);
    // The text form keeps the comma decimal and drops a zero fraction, as 0.0 showed as "0".
    EXPECT_EQ(AdministrativeFeeText(3.5), QStringLiteral("3,5"));
    qputenv("ZENTARO_HOME", old);
}

// This is the same fixture under its own name, so the screen tests group apart from the rule
// tests.
class PaymentScreen : public PaymentMethodsTest {};

TEST_F(PaymentScreen, NovoProposesTheNextCodeAndTypedCodesShowTheirMethod)
{
    // Six methods (01..06) are on file, so Novo below proposes the highest code plus one, 07, and
    // clears the other fields.
    addUpTo(6);
    PaymentMethodScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // The first method on opening, and the grid in code order.
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("01"));
    EXPECT_EQ(screen.nameField()->text(), QStringLiteral("DINHEIRO"));
    EXPECT_EQ(screen.kindField()->text(), QStringLiteral("S"));
    const QAbstractItemModel *grid = screen.grid()->model();
    ASSERT_EQ(grid->rowCount(), 6);
    EXPECT_EQ(grid->headerData(2, Qt::Horizontal).toString(), QStringLiteral("BX"));
    EXPECT_EQ(grid->index(5, 1).data().toString(), QStringLiteral("TICKET"));

    QTest::mouseClick(screen.button(QStringLiteral("Novo")), Qt::LeftButton);
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("07"));
    EXPECT_TRUE(screen.nameField()->text().isEmpty());
    EXPECT_EQ(screen.focusWidget(), screen.codeField());

    // Typed 3 and left with Enter: "03" and method 03; Enter goes on to Nome.
    TypeInto(screen.codeField(), QStringLiteral("3"));
    QTest::keyClick(screen.codeField(), Qt::Key_Return);
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("03"));
    EXPECT_EQ(screen.nameField()->text(), QStringLiteral("CARTAO CREDITO"));
    EXPECT_EQ(screen.kindField()->text(), QStringLiteral("C"));
    EXPECT_EQ(screen.focusWidget(), screen.nameField());
    // Row 2 is the third row in code order, which is method 03, so the grid follows the typed
    // code.
    EXPECT_EQ(screen.grid()->currentIndex().row(), 2);

    // A code not on file, a letter, 0: the fields are emptied and nothing is asked.
    MessageBoxes boxes;
    const struct {
        const char *typed;
        const char *shown;
    } cases[] = {{"9", "09"}, {"x", "X"}, {"0", "00"}};
    for (const auto &c : cases) {
        TypeInto(screen.codeField(), QString::fromUtf8(c.typed));
        QTest::keyClick(screen.codeField(), Qt::Key_Tab);
        EXPECT_EQ(screen.codeField()->text(), QString::fromUtf8(c.shown));
        EXPECT_TRUE(screen.nameField()->text().isEmpty()) << c.typed;
        EXPECT_TRUE(screen.kindField()->text().isEmpty()) << c.typed;
    }
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(PaymentScreen, ConfirmeStoresNewAndChangedMethodsAndRefusesAnUnknownKind)
{
    addUpTo(3);
    PaymentMethodScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    MessageBoxes boxes;
    QPushButton *confirm = screen.button(QStringLiteral("Confirme"));

    // A new method typed from the keyboard: Codigo → Nome → BX → Confirme, in capitals.
    TypeInto(screen.codeField(), QStringLiteral("8"));
    QTest::keyClick(screen.codeField(), Qt::Key_Return);
    TypeInto(screen.nameField(), QStringLiteral("pix d'hoje; já"));
    QTest::keyClick(screen.nameField(), Qt::Key_Return);
    EXPECT_EQ(screen.focusWidget(), screen.kindField());
    // An unknown kind is not refused on leaving the field. It is refused only on Confirme, with
    // one box, after which focus goes back to BX.
    TypeInto(screen.kindField(), QStringLiteral("x"));
    QTest::keyClick(screen.kindField(), Qt::Key_Return);
    EXPECT_EQ(screen.focusWidget(), confirm);
    QTest::keyClick(confirm, Qt::Key_Return);
    ASSERT_EQ(boxes.texts.size(), 1);
    // The stored message uses CRLF line breaks while the recorded box text has LF, hence the
    // replace before comparing.
    EXPECT_EQ(boxes.texts[0], SettlementKindMessage().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_EQ(screen.focusWidget(), screen.kindField());
    // The screen is active again once the box is gone (the offscreen platform does not do it).
    QApplication::setActiveWindow(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // The refused confirm stored nothing for 08.
    EXPECT_FALSE(column(8, "NOME").isValid());

    TypeInto(screen.kindField(), QStringLiteral("s"));
    QTest::keyClick(screen.kindField(), Qt::Key_Return);
    QTest::keyClick(confirm, Qt::Key_Return);
    // The second Confirme raised no new box and stored the name in capitals. The new method
    // becomes the fourth grid row (index 3) and is selected.
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(column(8, "NOME").toString(), QStringLiteral("PIX D'HOJE; JÁ"));
    EXPECT_EQ(column(8, "BX").toString(), QStringLiteral("S"));
    EXPECT_EQ(screen.grid()->model()->rowCount(), 4);
    EXPECT_EQ(screen.grid()->currentIndex().row(), 3);

    // Shown and confirmed unchanged: not written at all; a changed name is.
    const qint64 before = version(8);
    QTest::mouseClick(confirm, Qt::LeftButton);
    EXPECT_EQ(version(8), before);
    TypeInto(screen.nameField(), QStringLiteral("pix"));
    QTest::mouseClick(confirm, Qt::LeftButton);
    EXPECT_EQ(column(8, "NOME").toString(), QStringLiteral("PIX"));

    // A code that is no number, or 0, stores nothing.
    const struct {
        const char *typed;
        const char *after;
    } codes[] = {{"ab", "0"}, {"0", "00"}};
    for (const auto &c : codes) {
        TypeInto(screen.codeField(), QString::fromUtf8(c.typed));
        TypeInto(screen.nameField(), QStringLiteral("NADA"));
        TypeInto(screen.kindField(), QStringLiteral("S"));
        QTest::mouseClick(confirm, Qt::LeftButton);
        EXPECT_EQ(screen.codeField()->text(), QString::fromUtf8(c.after));
    }
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("FORMAPAGA")), 4);
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT COUNT(*) FROM FORMAPAGA WHERE NOME = 'NADA'")).toInt(), 0);
    EXPECT_EQ(boxes.texts.size(), 1);
}

TEST_F(PaymentScreen, NavigationTheGridAndExcluir)
{
    addUpTo(4);
    PaymentMethodScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // Last shows 04 CONTA CORRENTE with kind N, and Previous steps back to 03.
    QTest::mouseClick(screen.navigation()->button(Move::Last), Qt::LeftButton);
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("04"));
    EXPECT_EQ(screen.kindField()->text(), QStringLiteral("N"));
    QTest::mouseClick(screen.navigation()->button(Move::Previous), Qt::LeftButton);
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("03"));

    // Moving on drops what was typed; nothing is stored by moving.
    TypeInto(screen.nameField(), QStringLiteral("NAO GRAVAR"));
    QTest::mouseClick(screen.navigation()->button(Move::First), Qt::LeftButton);
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("01"));
    EXPECT_EQ(column(3, "NOME").toString(), QStringLiteral("CARTAO CREDITO"));
    QTest::mouseClick(screen.navigation()->button(Move::Next), Qt::LeftButton);
    EXPECT_EQ(screen.nameField()->text(), QStringLiteral("CARTAO DEBITO"));

    // The grid: a click or a key shows the row under the cursor.
    const QRect row4 = screen.grid()->visualRect(screen.grid()->model()->index(3, 1));
    // A click is aimed at the centre of row 3, column 1, which is method 04. Key_Up from there
    // moves to 03.
    QTest::mouseClick(screen.grid()->viewport(), Qt::LeftButton, {}, row4.center());
    EXPECT_EQ(screen.nameField()->text(), QStringLiteral("CONTA CORRENTE"));
    screen.grid()->setFocus();
    QTest::keyClick(screen.grid(), Qt::Key_Up);
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("03"));

    // Excluir asks first; "Não" keeps it, "Sim" deletes it and the next method takes its place.
    MessageBoxes boxes({QStringLiteral("N"), QStringLiteral("S")});
    QTest::mouseClick(screen.button(QStringLiteral("Excluir")), Qt::LeftButton);
    EXPECT_TRUE(column(3, "NOME").isValid());
    QTest::mouseClick(screen.button(QStringLiteral("Excluir")), Qt::LeftButton);
    EXPECT_EQ(boxes.texts, (QStringList{QStringLiteral("Deseja Excluir Este Registro ?"),
                                        QStringLiteral("Deseja Excluir Este Registro ?")}));
    EXPECT_FALSE(column(3, "NOME").isValid());
    // After the delete, the next method in code order, 04, is shown, and the grid drops to three
    // rows (01, 02, 04).
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("04"));
    EXPECT_EQ(screen.grid()->model()->rowCount(), 3);

    // After "Novo" no method is shown, and Excluir deletes nothing.
    boxes.clear();
    QTest::mouseClick(screen.button(QStringLiteral("Novo")), Qt::LeftButton);
    // The highest remaining code is 04, so Novo proposes 05. With no method shown, Excluir asks
    // nothing and the count stays at 3.
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("05"));
    QTest::mouseClick(screen.button(QStringLiteral("Excluir")), Qt::LeftButton);
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("FORMAPAGA")), 3);
}

// The help text is compared character for character, spelling included, so any edit to the
// screen's text must be matched here.
TEST_F(PaymentScreen, TheHelpTextBesideTheGrid)
{
    PaymentMethodScreen screen(session);
    const QString expected = QStringLiteral(
        "======   Considerações: ============\n"
        "- Nunca mude o codigo 01 - Dinheiro, \n"
        "pois o sistema reservou esse codigo para \n"
        "essa forma de pagamento\n"
        "- BX - Marcar S para os tipos como \n"
        "cartão e outras formas de pagamenos, \n"
        "assim o sistema lanca um debito e um \n"
        "credito ao mesmo tempo na conta do \n"
        "cliente\n"
        "- BX - Marcar N para os casos como \n"
        "conta corrente, assim o valor fica em \n"
        "aberto na conta do cliente\n"
        "- BX - Marcar C para os Cartões Credido \n"
        "ou debito (com taxas)");
    EXPECT_EQ(screen.helpText()->text(), expected);
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Cadastro de forma Pagamento"));
    EXPECT_TRUE(LabelsText(&screen).contains(QStringLiteral("Cadastro de forma Pagamento")));
    // Nome takes at most 20 characters and BX takes 1, the single kind letter.
    EXPECT_EQ(screen.nameField()->maxLength(), 20);
    EXPECT_EQ(screen.kindField()->maxLength(), 1);
}

} // namespace
