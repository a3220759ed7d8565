// Professionals: the registry's rules, the lookups other screens choose from and the
// photographs, on real databases and worked from the keyboard as the reception does.
#include "dbfixture.h"
#include "modal.h"
#include "platform/sql.h"
#include "screenshot.h"
#include "staff/photos.h"
#include "staff/staffscreens.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// A picture in a single colour, so any one pixel tells which picture it came from.
QImage Solid(const QColor &colour, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// JPEG changes colours a little: near enough is the same colour.
bool Near(const QColor &a, const QColor &b)
{
    // Each channel must be within 39. That lets JPEG's small shifts through, while red and blue,
    // 255 apart in two channels, never match.
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

QColor Centre(const QImage &image)
{
    // The centre pixel falls inside the picture whatever fitting the frame applies, so one sample
    // gives its colour.
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

class Staff : public LocalDbTest {
protected:
    void SetUp() override
    {
        // The base SetUp has to run first, because conns() and mainDb() use the databases it
        // prepares.
        LocalDbTest::SetUp();
        session.connections = &conns();
        session.OperatorName = QStringLiteral("ADMIN");
        session.OperatorProfile = QStringLiteral("S");
    }
    // Files a professional with only a name through CreateStaffMember, so the same creation rules
    // apply as anywhere else.
    static void add(int code, const QString &name)
    {
        StaffValues v;
        v.name = name;
        CreateStaffMember(conns(), code, v);
    }
    // The column name is pasted into the SQL and the code is bound. With no row, value_or gives an
    // invalid QVariant. So isValid() tells a missing professional apart, while isNull() checks a
    // stored NULL.
    static QVariant column(int code, const char *col)
    {
        return SqlValue(mainDb(), QStringLiteral("SELECT %1 FROM VENDEDOR WHERE CODIGO = ?").arg(QLatin1String(col)), {code})
            .value_or(QVariant());
    }
    // Firebird's RDB$RECORD_VERSION changes when the row is rewritten, so an unchanged value shows
    // that nothing was written.
    static qint64 version(int code)
    {
        return ValueOf(mainDb(), QStringLiteral("SELECT RDB$RECORD_VERSION FROM VENDEDOR WHERE CODIGO = ?"), {code})
            .toLongLong();
    }
    // Counts the photographs under one key in the photos database.
    static int photoRows(qint64 key)
    {
        return ValueOf(conns().db(Db::Photos), QStringLiteral("SELECT COUNT(*) FROM FOTOS WHERE CODIGO = ?"), {key}).toInt();
    }
    static QImage shownPhoto(const StaffRegistry &screen)
    {
        // The picture the registry shows, as an image for pixel checks.
        return screen.photo()->pixmap().toImage();
    }
    Session session;
};

TEST_F(Staff, CreatingStoresNamesInCapitalsAndRefusesATakenCodeOrAnOverlongText)
{
    StaffValues v;
    // The quotes, apostrophe and semicolon must come back as typed, only in capitals.
    v.name = QStringLiteral("joana d'arc; \"jô\"");
    v.city = QStringLiteral("são paulo");
    v.cpf = QStringLiteral("123.456.789-00");
    v.admission = QDate(2023, 2, 1);
    v.salary = 1500.5;
    v.materials = QStringLiteral("2 secadores\n1 cadeira");
    CreateStaffMember(conns(), 3, v);
    EXPECT_EQ(column(3, "NOME").toString(), QStringLiteral("JOANA D'ARC; \"JÔ\""));
    EXPECT_EQ(column(3, "CIDADE").toString(), QStringLiteral("SÃO PAULO"));
    // The CPF is kept as typed, points and dash included.
    EXPECT_EQ(column(3, "CNPJ").toString(), QStringLiteral("123.456.789-00"));
    EXPECT_EQ(column(3, "ADMISSAO").toDate(), QDate(2023, 2, 1));
    EXPECT_DOUBLE_EQ(column(3, "SALARIO").toDouble(), 1500.5);
    // A rent that was never set is stored as NULL, not 0.
    EXPECT_TRUE(column(3, "ALUGUEL").isNull());
    // MATERIAIS comes back as bytes; decoded as UTF-8 it keeps the line break.
    EXPECT_EQ(QString::fromUtf8(column(3, "MATERIAIS").toByteArray()), QStringLiteral("2 secadores\n1 cadeira"));

    try {
        CreateStaffMember(conns(), 3, StaffValues{});
        FAIL() << "a second professional with code 3 was stored";
    } catch (const CodeTaken &taken) {
        // Only code 3 is filed, and nextFree is 4, one above the highest code, not the lowest free
        // code 1.
        EXPECT_EQ(taken.nextFree, 4);
    }
    StaffValues tooLong;
    // 31 characters, one past NOME's width: the text is refused, not cut.
    tooLong.name = QString(31, QLatin1Char('A')); // NOME takes 30
    EXPECT_THROW(CreateStaffMember(conns(), 9, tooLong), ValueTooLong);
    // Only the first professional was stored; neither refusal left a row.
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("VENDEDOR")), 1);
}

TEST_F(Staff, ThePhotoKeyIsOneMillionAndTheCode)
{
    // 1000000 plus the code, here 5.
    EXPECT_EQ(StaffPhotoKey(5), 1000005);
    EXPECT_EQ(QString::number(StaffPhotoKey(5)), QStringLiteral("1000005"));
    // The largest six-digit code still gives a key of seven digits.
    EXPECT_EQ(StaffPhotoKey(999999), 1999999);
}

TEST_F(Staff, TheSearchFindsTheTextAnywhereInTheName)
{
    const QStringList names{QStringLiteral("ANA MARIA"), QStringLiteral("JULIANA"), QStringLiteral("SUSANA"),
                            QStringLiteral("MARIANA"),   QStringLiteral("BRUNO"),   QStringLiteral("100% CABELO"),
                            QStringLiteral("ANA_PAULA"), QStringLiteral("ADRIANE")};
    // Eight named professionals and thirty "PROF nn", 38 rows in all.
    int code = 0;
    for (const QString &n : names)
        add(++code, n);
    for (int i = 1; i <= 30; ++i)
        add(++code, QStringLiteral("PROF %1").arg(i, 2, 10, QLatin1Char('0')));

    // An empty text and "PROF" each give 25 rows, though 38 and 30 match, so the search stops at
    // 25. "%" and "_" match only themselves, not as SQL wildcards. Typed SQL finds nothing and
    // deletes nothing, as the row count after the loop shows. 31 A's, longer than any name, find
    // nothing.
    const struct {
        QString typed;
        QStringList found; // empty with `count` set: only the number of rows is checked
        int count;
    } cases[] = {
        {QString(), {}, 25},
        {QStringLiteral("ana"), {QStringLiteral("ANA MARIA"), QStringLiteral("JULIANA"), QStringLiteral("SUSANA"),
                                 QStringLiteral("MARIANA"), QStringLiteral("ANA_PAULA")}, 5},
        {QStringLiteral("%"), {QStringLiteral("100% CABELO")}, 1},
        {QStringLiteral("_"), {QStringLiteral("ANA_PAULA")}, 1},
        {QStringLiteral("PROF"), {}, 25},
        {QStringLiteral("ZZZ"), {}, 0},
        {QStringLiteral("'; DELETE FROM VENDEDOR; --"), {}, 0},
        {QString(31, QLatin1Char('A')), {}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QStringList found;
        for (const StaffRow &r : StaffNamesContaining(mainDb(), c.typed))
            found << r.name;
        // The count is checked for every case, including those that give no names.
        EXPECT_EQ(found.size(), c.count);
        // Names are compared sorted, so the search's own order is not checked here.
        if (!c.found.isEmpty()) {
            found.sort();
            QStringList expected = c.found;
            expected.sort();
            EXPECT_EQ(found, expected);
        }
    }
    // All 38 rows are still there after every search.
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("VENDEDOR")), 38);

    // Ordered by name: "100% CABELO" comes before "ADRIANE" because the digit sorts before the
    // letters.
    const QList<StaffRow> first = FirstStaffByName(mainDb(), 20);
    ASSERT_EQ(first.size(), 20);
    EXPECT_EQ(first.first().name, QStringLiteral("100% CABELO"));
    EXPECT_EQ(first.at(1).name, QStringLiteral("ADRIANE"));
    // AllStaff has no limit: all 38 rows.
    EXPECT_EQ(AllStaff(mainDb()).size(), 38);
}

// Opens the lookup as another screen does, with `action` working it, and hands back its choice.
template <class Lookup>
QString Work(const QSqlDatabase &main, const std::function<void(Lookup *)> &action)
{
    // The watch is set up before choose opens the lookup modally, so action runs inside the
    // lookup's event loop.
    ModalWatch watch(Lookup::staticMetaObject.className(), [&](QWidget *w) { action(static_cast<Lookup *>(w)); });
    // choose returns only once the lookup has closed, and hands back its choice as text.
    const QString chosen = Lookup::choose(main);
    EXPECT_EQ(watch.seen(), 1);
    // The action must close the lookup itself; if it does not, the choice is printed with the
    // failure.
    EXPECT_FALSE(watch.leftOpen()) << chosen.toStdString();
    return chosen;
}

TEST_F(Staff, TheSearchDialogListsChoosesAndHandsBackZeroWhenEmpty)
{
    add(1, QStringLiteral("BRUNO"));
    add(2, QStringLiteral("JULIANA"));
    add(3, QStringLiteral("ANA MARIA"));
    add(4, QStringLiteral("MARIANA"));

    // Opening: everyone by name. Typing narrows, Enter goes to the grid, Enter there chooses.
    QStringList opening, found;
    QString tip;
    bool gridHadFocus = false;
    const QString chosen = Work<StaffSearch>(mainDb(), [&](StaffSearch *s) {
        tip = s->searchEdit()->toolTip();
        for (int r = 0; r < s->rows()->rowCount(); ++r)
            opening << s->rows()->cell(r, 1);
        TypeInto(s->searchEdit(), QStringLiteral("ana"));
        // The search field puts the typed text in capitals.
        EXPECT_EQ(s->searchEdit()->text(), QStringLiteral("ANA"));
        for (int r = 0; r < s->rows()->rowCount(); ++r)
            found << s->rows()->cell(r, 0);
        QTest::keyClick(s->searchEdit(), Qt::Key_Return);
        // The focus is read before the next keys, to show Enter moved it to the grid.
        gridHadFocus = s->focusWidget() == s->grid();
        QTest::keyClick(s->grid(), Qt::Key_Down);
        // Down moves to the second match and Enter chooses it, so the choice is found.at(1).
        QTest::keyClick(s->grid(), Qt::Key_Return);
    });
    EXPECT_EQ(opening, (QStringList{QStringLiteral("ANA MARIA"), QStringLiteral("BRUNO"), QStringLiteral("JULIANA"),
                                    QStringLiteral("MARIANA")}));
    EXPECT_EQ(tip, QStringLiteral("Digite o nome ou somente parte dele"));
    ASSERT_EQ(found.size(), 3);
    EXPECT_TRUE(gridHadFocus);
    EXPECT_EQ(chosen, found.at(1)); // the row the cursor was moved to

    // A double click chooses too.
    EXPECT_EQ(Work<StaffSearch>(mainDb(),
                                [](StaffSearch *s) {
                                    TypeInto(s->searchEdit(), QStringLiteral("bru"));
                                    // The cell of the only match, row 0 and column 1, is hit at
                                    // its centre.
                                    const QRect cell = s->grid()->visualRect(s->rows()->index(0, 1));
                                    // A double click is a press and a release, then the second press.
                                    QTest::mouseClick(s->grid()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
                                    QTest::mouseDClick(s->grid()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
                                }),
              QStringLiteral("1"));

    // Nothing matches: closing hands back "0", never an empty text.
    EXPECT_EQ(Work<StaffSearch>(mainDb(),
                                [](StaffSearch *s) {
                                    TypeInto(s->searchEdit(), QStringLiteral("zzz"));
                                    QTest::keyClick(s->searchEdit(), Qt::Key_Escape);
                                }),
              QStringLiteral("0"));
}

TEST_F(Staff, TheStaffListHandsBackTheChosenCode)
{
    // With nobody filed, Enter on the empty grid gives "0".
    const auto enter = [](StaffList *l) { QTest::keyClick(l->grid(), Qt::Key_Return); };
    EXPECT_EQ(Work<StaffList>(mainDb(), enter), QStringLiteral("0"));

    // The codes run against alphabetical order, so the shown order tells whether the list sorts by
    // name or by code.
    add(7, QStringLiteral("ZULEICA"));
    add(8, QStringLiteral("BEATRIZ"));
    add(9, QStringLiteral("MARCOS"));
    QStringList shown;
    QString caption;
    EXPECT_EQ(Work<StaffList>(mainDb(),
                              [&](StaffList *l) {
                                  caption = l->windowTitle();
                                  for (int r = 0; r < l->rows()->rowCount(); ++r)
                                      shown << l->rows()->cell(r, 0) + QLatin1Char(' ') + l->rows()->cell(r, 1);
                                  // Down moves from BEATRIZ (8) to MARCOS (9).
                                  QTest::keyClick(l->grid(), Qt::Key_Down);
                                  QTest::keyClick(l->grid(), Qt::Key_Return);
                              }),
              QStringLiteral("9"));
    // The caption ends with a space.
    EXPECT_EQ(caption, QStringLiteral("Atendentes "));
    // Each line is code and name, ordered by name and not by code.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("8 BEATRIZ"), QStringLiteral("9 MARCOS"), QStringLiteral("7 ZULEICA")}));
}

TEST_F(Staff, NovoPutsTheCursorInTheNameAndConfirmCreatesTheProfessionalWithWhatWasTyped)
{
    StaffRegistry screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral(".: Cadastro de atendentes/profissionais :."));
    EXPECT_TRUE(screen.codeField()->text().isEmpty());
    // The name field is disabled while no professional is on the screen.
    EXPECT_FALSE(screen.field(QStringLiteral("NOME"))->isEnabled()); // nobody to type for yet
    EXPECT_TRUE(screen.photo()->isHidden());

    // "Novo": the next code is there and the cursor is in "Profissional"; the name is typed at
    // once, into whatever has the cursor, and no question takes its letters.
    MessageBoxes boxes;
    QTest::mouseClick(screen.button(QStringLiteral("Novo")), Qt::LeftButton);
    EXPECT_TRUE(screen.isVisible());
    // The next code, six digits with leading zeros.
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000001"));
    // The focus has to be in the name at once, since the name is typed into whatever holds the
    // focus.
    ASSERT_EQ(QApplication::focusWidget(), screen.field(QStringLiteral("NOME")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Nadia"));
    // The name field puts the typed letters in capitals.
    EXPECT_EQ(screen.field(QStringLiteral("NOME"))->text(), QStringLiteral("NADIA"));
    KeepScreenshot(&screen, "atendentes-novo");
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000001"));
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_FALSE(screen.photoButton()->isEnabled()); // a photograph once the professional is on file
    // Nothing is written until the professional is confirmed.
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("VENDEDOR")), 0); // made when it is confirmed

    // Enter walks the fields in order; a "." in an amount becomes the decimal comma.
    const struct {
        const char *column;
        const char *typed;
        const char *shown;
    } typing[] = {{"NOME", "ana d'ávila; \"bia\"", "ANA D'ÁVILA; \"BIA\""},
                  {"ENDERECO", "rua das flores, 10", "RUA DAS FLORES, 10"},
                  {"CIDADE", "são paulo", "SÃO PAULO"},
                  {"ESTADO", "sp", "SP"},
                  {"CEP", "01000-000", "01000-000"},
                  {"CNPJ", "123.456.789-00", "123.456.789-00"},
                  {"ESTADUAL", "12.345.678-x", "12.345.678-x"},
                  {"FONE", "(11) 5555-0000", "(11) 5555-0000"},
                  {"ADMISSAO", "150324", "15/03/24"},
                  {"SALARIO", "1500.5", "1500,5"}};
    for (const auto &t : typing) {
        SCOPED_TRACE(t.column);
        QLineEdit *field = screen.field(QLatin1String(t.column));
        // Each field must hold the focus in turn, so the table's order is the order Enter walks.
        EXPECT_EQ(screen.focusWidget(), field);
        TypeInto(field, QString::fromUtf8(t.typed));
        EXPECT_EQ(field->text(), QString::fromUtf8(t.shown));
        QTest::keyClick(field, Qt::Key_Return);
    }
    // The materials are a list: Shift+Enter breaks the line, Enter moves on.
    ASSERT_EQ(screen.focusWidget(), screen.materials());
    QTest::keyClicks(screen.materials(), QStringLiteral("2 secadores"));
    // Shift+Enter breaks the line without leaving the field.
    QTest::keyClick(screen.materials(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(screen.materials(), QStringLiteral("1 cadeira"));
    QTest::keyClick(screen.materials(), Qt::Key_Return);
    QLineEdit *rent = screen.field(QStringLiteral("ALUGUEL"));
    ASSERT_EQ(screen.focusWidget(), rent);
    TypeInto(rent, QStringLiteral("120.75"));
    EXPECT_EQ(rent->text(), QStringLiteral("120,75"));
    // Enter on the last field confirms instead of moving on.
    QTest::keyClick(rent, Qt::Key_Return); // confirms

    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("   Arquivo Atualizado...     ")});
    EXPECT_EQ(screen.focusWidget(), screen.codeField());
    EXPECT_EQ(column(1, "NOME").toString(), QStringLiteral("ANA D'ÁVILA; \"BIA\""));
    EXPECT_EQ(column(1, "ENDERECO").toString(), QStringLiteral("RUA DAS FLORES, 10"));
    EXPECT_EQ(column(1, "CIDADE").toString(), QStringLiteral("SÃO PAULO"));
    EXPECT_EQ(column(1, "ESTADO").toString(), QStringLiteral("SP"));
    EXPECT_EQ(column(1, "ESTADUAL").toString(), QStringLiteral("12.345.678-x"));
    // 15/03/24 is stored as 15 March 2024.
    EXPECT_EQ(column(1, "ADMISSAO").toDate(), QDate(2024, 3, 15));
    EXPECT_DOUBLE_EQ(column(1, "SALARIO").toDouble(), 1500.5);
    EXPECT_DOUBLE_EQ(column(1, "ALUGUEL").toDouble(), 120.75);
    EXPECT_EQ(QString::fromUtf8(column(1, "MATERIAIS").toByteArray()), QStringLiteral("2 secadores\n1 cadeira"));
    // VALOR was never typed, so it stays NULL.
    EXPECT_TRUE(column(1, "VALOR").isNull());

    // Confirming again with nothing changed writes nothing.
    const qint64 before = version(1);
    boxes.clear();
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("   Arquivo Atualizado...     ")});
    EXPECT_EQ(version(1), before);

    // Only the changed column is stored: another desk's change to another column survives.
    RunSql(mainDb(), QStringLiteral("UPDATE VENDEDOR SET FONE = '(11) 4444-0000' WHERE CODIGO = 1"));
    TypeInto(screen.field(QStringLiteral("CIDADE")), QStringLiteral("santos"));
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    EXPECT_EQ(column(1, "CIDADE").toString(), QStringLiteral("SANTOS"));
    // Only CIDADE was written, so the other desk's FONE survives.
    EXPECT_EQ(column(1, "FONE").toString(), QStringLiteral("(11) 4444-0000"));
}

TEST_F(Staff, AnUnknownCodeIsAskedAboutAndLettersTypedIntoTheQuestionNeverAnswerIt)
{
    add(1, QStringLiteral("ANA"));
    StaffRegistry screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    QStringList questions;
    bool openAfterTyping = false;
    // Each question box that opens is read and worked from inside its own loop.
    ModalWatch box("orlena::MessageBoxDialog", [&](QWidget *w) {
        auto *b = static_cast<MessageBoxDialog *>(w);
        questions << b->messageLabel()->text();
        // The receptionist goes on typing the name: "NOVA ATENDENTE" answers nothing.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("NOVA ATENDENTE"));
        // The box is still open after the letters: no letter picked an answer.
        openAfterTyping = b->isVisible();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // on "Sim", which has the focus
    });
    TypeInto(screen.codeField(), QStringLiteral("7"));
    QTest::keyClick(screen.codeField(), Qt::Key_Return);
    EXPECT_EQ(questions, QStringList{QStringLiteral("Não cadastrado - Deseja cadastrar ?")});
    EXPECT_TRUE(openAfterTyping);
    // ANA and the new professional 7.
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("VENDEDOR")), 2);
    EXPECT_EQ(screen.currentCode().toInt(), 7);
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000007"));
    EXPECT_EQ(screen.focusWidget(), screen.field(QStringLiteral("NOME")));
    // The name is empty: the letters went to the question, not to the name field.
    EXPECT_TRUE(screen.field(QStringLiteral("NOME"))->text().isEmpty());
}

TEST_F(Staff, NegativeSalariesAndDeductionsAreRefused)
{
    add(4, QStringLiteral("BIA"));
    StaffRegistry screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // Both amount fields are tried, each with the caption its message uses.
    for (const auto &[name, caption] : {std::pair{"SALARIO", "Salario"}, std::pair{"ALUGUEL", "Total Materiais"}}) {
        SCOPED_TRACE(name);
        QLineEdit *amount = screen.field(QLatin1String(name));
        TypeInto(amount, QStringLiteral("-1500.5"));
        MessageBoxes boxes;
        QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
        // The message quotes the field's caption and the value as read, with two decimals and a
        // comma.
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("O campo \"%1\" não aceita valor negativo (foi digitado -1500,50).")
                                               .arg(QString::fromUtf8(caption))});
        EXPECT_EQ(screen.focusWidget(), amount);
        // Still NULL: add() set no amounts and nothing was stored.
        EXPECT_TRUE(column(4, name).isNull());
        // Reset to 0 so that the next round has only its own field negative.
        TypeInto(amount, QStringLiteral("0"));
    }
    MessageBoxes boxes;
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("   Arquivo Atualizado...     ")});
    // Zero is accepted and stored.
    EXPECT_DOUBLE_EQ(column(4, "SALARIO").toDouble(), 0.0);
    // The same rule for a professional made by other tools.
    StaffValues v;
    v.name = QStringLiteral("CAIO");
    v.salary = -10;
    // CreateStaffMember applies the same rule and throws InputRefused.
    EXPECT_THROW(CreateStaffMember(conns(), 9, v), InputRefused);
    // No row: the refused creation wrote nothing.
    EXPECT_FALSE(column(9, "NOME").isValid());
}

TEST_F(Staff, UnreadableDatesAndAmountsAreRefusedWithAMessageAndNothingIsStored)
{
    StaffValues v;
    v.name = QStringLiteral("BIA");
    v.admission = QDate(2020, 1, 2);
    v.salary = 1000;
    v.rent = 50;
    CreateStaffMember(conns(), 4, v);
    StaffRegistry screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // The admission date is shown as dd/MM/yy.
    ASSERT_EQ(screen.field(QStringLiteral("ADMISSAO"))->text(), QStringLiteral("02/01/20"));

    // The message must start with the text given. A typed point shows as a comma, so "1.2.3" is
    // quoted as 1,2,3. A short date is quoted with underscores where digits are missing.
    const struct {
        const char *column;
        const char *typed;
        const char *message;
    } cases[] = {{"SALARIO", "abc", "Valor inválido em \"Salario\": abc"},
                 {"SALARIO", "12,5x", "Valor inválido em \"Salario\": 12,5x"},
                 {"ALUGUEL", "1.2.3", "Valor inválido em \"Total Materiais\": 1,2,3"},
                 {"ADMISSAO", "400124", "Data inválida em \"Data da admissão\": 40/01/24"},
                 {"ADMISSAO", "011324", "Data inválida em \"Data da admissão\": 01/13/24"},
                 {"ADMISSAO", "1503", "Data inválida em \"Data da admissão\": 15/03/__"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // showCode reloads the stored values each round, so only this case's field is wrong.
        screen.showCode(4);
        QLineEdit *field = screen.field(QLatin1String(c.column));
        TypeInto(field, QString::fromUtf8(c.typed));
        MessageBoxes boxes;
        QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
        ASSERT_EQ(boxes.texts.size(), 1);
        // Only the start is compared, and the whole message is printed on failure.
        EXPECT_TRUE(boxes.texts.first().startsWith(QString::fromUtf8(c.message))) << boxes.texts.first().toStdString();
        EXPECT_EQ(screen.focusWidget(), field);
        // Leaving the screen keeps it open on the field too, rather than storing a NULL.
        boxes.clear();
        // Retornar checks the fields too, and refuses with the same message.
        QTest::mouseClick(screen.button(QStringLiteral("Retornar")), Qt::LeftButton);
        EXPECT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(screen.isVisible());
        // None of the stored values changed.
        EXPECT_DOUBLE_EQ(column(4, "SALARIO").toDouble(), 1000);
        EXPECT_DOUBLE_EQ(column(4, "ALUGUEL").toDouble(), 50);
        EXPECT_EQ(column(4, "ADMISSAO").toDate(), QDate(2020, 1, 2));
    }

    // An emptied date and amount are stored as none.
    screen.showCode(4);
    // Both the date and the salary are emptied before confirming.
    TypeInto(screen.field(QStringLiteral("ADMISSAO")), QString());
    QTest::keyClick(screen.field(QStringLiteral("ADMISSAO")), Qt::Key_Delete);
    TypeInto(screen.field(QStringLiteral("SALARIO")), QString());
    QTest::keyClick(screen.field(QStringLiteral("SALARIO")), Qt::Key_Delete);
    MessageBoxes boxes;
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("   Arquivo Atualizado...     ")});
    EXPECT_TRUE(column(4, "ADMISSAO").isNull());
    EXPECT_TRUE(column(4, "SALARIO").isNull());
}

TEST_F(Staff, APasteLongerThanTheNameKeepsWhatFitsAndNothingBreaks)
{
    add(2, QStringLiteral("CAIO"));
    StaffRegistry screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    QLineEdit *name = screen.field(QStringLiteral("NOME"));
    name->setFocus();
    name->selectAll();
    // A thousand characters, far past NOME's 30.
    QApplication::clipboard()->setText(QString(1000, QLatin1Char('m')));
    // Ctrl+V pastes over the selected name.
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(name->text().size(), 30); // NOME's width in the database
    MessageBoxes boxes;
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("   Arquivo Atualizado...     ")});
    // The 30 characters that fit are stored.
    EXPECT_EQ(column(2, "NOME").toString().size(), 30);
}

TEST_F(Staff, TheCodeFieldMovesDeletesSearchesAndClosesOnLetters)
{
    add(1, QStringLiteral("ANA"));
    add(2, QStringLiteral("BRUNO"));
    add(5, QStringLiteral("DORA"));
    // Only professional 2 has a photograph.
    StorePhoto(conns(), StaffPhotoKey(2), Solid(Qt::red, 40, 40));
    StaffRegistry screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // The registry opens on the lowest code.
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000001"));
    EXPECT_TRUE(screen.photo()->isHidden());

    QTest::mouseClick(screen.button(QStringLiteral("Proximo")), Qt::LeftButton);
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000002"));
    EXPECT_FALSE(screen.photo()->isHidden());
    // Professional 2's red photograph is shown.
    EXPECT_TRUE(Near(Centre(shownPhoto(screen)), Qt::red));
    QTest::mouseClick(screen.button(QStringLiteral("Proximo")), Qt::LeftButton);
    // Proximo skips the missing codes 3 and 4 and goes to 5.
    EXPECT_EQ(screen.field(QStringLiteral("NOME"))->text(), QStringLiteral("DORA"));
    // DORA has no photograph, so the frame is hidden.
    EXPECT_TRUE(screen.photo()->isHidden());
    QTest::mouseClick(screen.button(QStringLiteral("Anterior")), Qt::LeftButton);
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000002"));

    // Excluir asks; the next professional takes the place; the photograph goes with the professional.
    MessageBoxes boxes({QStringLiteral("N"), QStringLiteral("S")});
    QTest::mouseClick(screen.button(QStringLiteral("Excluir")), Qt::LeftButton);
    // The first question was answered "N", so professional 2 is still filed.
    EXPECT_TRUE(column(2, "NOME").isValid());
    QTest::mouseClick(screen.button(QStringLiteral("Excluir")), Qt::LeftButton);
    EXPECT_EQ(boxes.texts, QStringList(2, QStringLiteral("Deseja Excluir Este Registro ?")));
    EXPECT_FALSE(column(2, "NOME").isValid());
    // The next professional, 5, takes the deleted one's place.
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000005"));
    EXPECT_EQ(photoRows(StaffPhotoKey(2)), 0);
    boxes.clear();

    // Pesquisa: the chosen professional is brought up.
    ModalWatch searching("orlena::StaffSearch", [](QWidget *w) {
        auto *s = static_cast<StaffSearch *>(w);
        // With BRUNO deleted, only ANA contains "AN"; Enter goes to the grid and Enter there
        // chooses.
        TypeInto(s->searchEdit(), QStringLiteral("an"));
        QTest::keyClick(s->searchEdit(), Qt::Key_Return);
        QTest::keyClick(s->grid(), Qt::Key_Return);
    });
    QTest::mouseClick(screen.button(QStringLiteral("Pesquisa")), Qt::LeftButton);
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000001"));
    EXPECT_EQ(screen.field(QStringLiteral("NOME"))->text(), QStringLiteral("ANA"));

    // An emptied code field keeps the professional; 0 is said to be no code; letters close.
    TypeInto(screen.codeField(), QString());
    QTest::keyClick(screen.codeField(), Qt::Key_Delete);
    // An empty code with Enter keeps professional 1 and leaves the screen open.
    QTest::keyClick(screen.codeField(), Qt::Key_Return);
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000001"));
    TypeInto(screen.codeField(), QStringLiteral("0"));
    QTest::keyClick(screen.codeField(), Qt::Key_Return);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("O código deve ser um número maior que zero.")});
    EXPECT_TRUE(screen.isVisible());
    // After the message the code field shows 000001 again.
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000001"));
    TypeInto(screen.codeField(), QStringLiteral("5"));
    QTest::keyClick(screen.codeField(), Qt::Key_Return);
    EXPECT_EQ(screen.field(QStringLiteral("NOME"))->text(), QStringLiteral("DORA"));
    // A known code brings the professional up with the cursor in the name.
    EXPECT_EQ(screen.focusWidget(), screen.field(QStringLiteral("NOME")));
    EXPECT_EQ(screen.currentCode().toInt(), 5); // what a caller reads once the screen closes
    TypeInto(screen.codeField(), QStringLiteral("abc"));
    QTest::keyClick(screen.codeField(), Qt::Key_Return);
    EXPECT_FALSE(screen.isVisible());
    // Letters close the screen as rejected.
    EXPECT_EQ(screen.result(), QDialog::Rejected);
}

TEST_F(Staff, AStoreOnAProfessionalAnotherDeskDeletedIsAFailureNotAnUpdate)
{
    add(3, QStringLiteral("EVA"));
    StaffRegistry screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // Another desk deletes the professional under the open screen.
    RunSql(mainDb(), QStringLiteral("DELETE FROM VENDEDOR WHERE CODIGO = 3"));
    TypeInto(screen.field(QStringLiteral("NOME")), QStringLiteral("EVA LIMA"));
    MessageBoxes boxes;
    // The store finds no row to update and reports a failure.
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    ASSERT_EQ(boxes.failures().size(), 1);
    EXPECT_TRUE(boxes.failures().first().contains(QStringLiteral("não está mais cadastrado")));
    EXPECT_FALSE(boxes.texts.contains(QStringLiteral("   Arquivo Atualizado...     ")));
    // Still no row: the store did not turn into an insert.
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("VENDEDOR")), 0);
    // The professional is off the screen, so leaving it is not refused again and again.
    EXPECT_FALSE(screen.currentCode().isValid());
    EXPECT_FALSE(screen.field(QStringLiteral("NOME"))->isEnabled());
    QTest::mouseClick(screen.button(QStringLiteral("Retornar")), Qt::LeftButton);
    // Retornar now closes without refusing.
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("VENDEDOR")), 0);
}

TEST_F(Staff, AFramedPhotoIsThePictureFittedAndCentredOnWhite)
{
    // The inside points lie just within the fitted picture's edges and the outside points just
    // beyond them, as the case comments place it.
    const struct {
        QSize size;
        QColor colour;
        QList<QPoint> inside;
        QList<QPoint> outside;
    } cases[] = {
        // portrait: 82 × 165 from x 47
        {{100, 200}, Qt::red, {{88, 82}, {48, 1}, {127, 163}}, {{45, 82}, {130, 82}, {180, 82}}},
        // landscape: 177 × 44 from y 60
        {{400, 100}, Qt::blue, {{1, 61}, {175, 102}}, {{88, 58}, {88, 105}, {179, 82}}},
        // small: enlarged to 165 × 165 from x 6
        {{10, 10}, Qt::darkGreen, {{88, 82}, {8, 2}, {169, 163}}, {{3, 82}, {173, 82}, {181, 82}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size.width());
        const QImage framed = FramedPhoto(Solid(c.colour, c.size.width(), c.size.height()));
        // Every framed photo is 183 × 165, whether the picture was shrunk or enlarged.
        EXPECT_EQ(framed.size(), QSize(183, 165));
        for (const QPoint &p : c.inside)
            EXPECT_EQ(framed.pixelColor(p), c.colour) << p.x() << "," << p.y();
        for (const QPoint &p : c.outside)
            EXPECT_EQ(framed.pixelColor(p), QColor(Qt::white)) << p.x() << "," << p.y();
    }
}

TEST_F(Staff, APhotoIsStoredAsABmpUnderItsKeyWithAnIdFromTheGenerator)
{
    StorePhoto(conns(), StaffPhotoKey(5), Solid(Qt::red, 60, 60));
    // A second store under the same key replaces the first one.
    StorePhoto(conns(), StaffPhotoKey(5), Solid(Qt::blue, 60, 60)); // replaces
    EXPECT_EQ(photoRows(1000005), 1);
    const QSqlDatabase photos = conns().db(Db::Photos);
    const QByteArray bmp = ValueOf(photos, QStringLiteral("SELECT FOTO FROM FOTOS WHERE CODIGO = 1000005")).toByteArray();
    // Stored as BMP, which starts with the bytes "BM".
    EXPECT_TRUE(bmp.startsWith("BM"));
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(bmp, "BMP"));
    // The framed picture is stored, 183 × 165, not the 60 × 60 one given.
    EXPECT_EQ(decoded.size(), QSize(183, 165));
    // The centre is blue, so the second picture replaced the first.
    EXPECT_EQ(decoded.pixelColor(88, 82), QColor(Qt::blue));
    // The ID is the last value the FOTOS generator of the main database gave.
    EXPECT_EQ(ValueOf(photos, QStringLiteral("SELECT ID FROM FOTOS")).toLongLong(),
              ValueOf(mainDb(), QStringLiteral("SELECT GEN_ID(FOTOS, 0) FROM RDB$DATABASE")).toLongLong());
    EXPECT_EQ(LoadPhoto(conns(), StaffPhotoKey(5)).pixelColor(88, 82), QColor(Qt::blue));
    // No photograph under a key gives a null image.
    EXPECT_TRUE(LoadPhoto(conns(), StaffPhotoKey(6)).isNull());
}

TEST_F(Staff, ThePhotographIsReplacedOnlyOnceANewPictureIsConfirmed)
{
    add(5, QStringLiteral("DORA"));
    StorePhoto(conns(), StaffPhotoKey(5), Solid(Qt::red, 40, 40));
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("azul.jpg"));
    // A real blue JPEG.
    ASSERT_TRUE(Solid(Qt::blue, 300, 200).save(picture, "JPG"));
    const QString notAPicture = dir.filePath(QStringLiteral("lista.jpg"));
    {
        // A file named .jpg that holds plain text, not a picture.
        QFile f(notAPicture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("isto não é uma imagem");
    }

    StaffRegistry screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    ASSERT_FALSE(screen.photo()->isHidden());
    // The stored bytes, kept to show that refused rounds change nothing.
    const QByteArray stored = ValueOf(conns().db(Db::Photos), QStringLiteral("SELECT FOTO FROM FOTOS")).toByteArray();

    // Each round: "Localiza imagem", a file chosen in the file dialog, then the given button.
    const auto round = [&](const QString &file, const QString &finally, bool *confirmable) {
        ModalWatch capture("orlena::PhotoCapture", [&](QWidget *w) {
            auto *dlg = static_cast<PhotoCapture *>(w);
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Captura Imagem"));
            ModalWatch files("QFileDialog", [&](QWidget *f) {
                // A file dialog opened by "Localiza imagem" is filled in and accepted from inside
                // its own loop.
                auto *fd = static_cast<QFileDialog *>(f);
                EXPECT_EQ(fd->nameFilters(), (QStringList{QStringLiteral("JPG (*.jpg *.jpeg)"), QStringLiteral("BMP (*.bmp)")}));
                // The whole path in the file name field, then "Open".
                auto *name = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                ASSERT_TRUE(name);
                name->setText(file);
                static_cast<QDialog *>(fd)->accept();
            });
            QTest::mouseClick(dlg->button(QStringLiteral("Localiza imagem")), Qt::LeftButton);
            *confirmable = dlg->button(QStringLiteral("Confirmar"))->isEnabled();
            QTest::mouseClick(dlg->button(finally), Qt::LeftButton);
        });
        QTest::mouseClick(screen.photoButton(), Qt::LeftButton);
        EXPECT_EQ(capture.seen(), 1);
        // The final button must close the dialog.
        EXPECT_FALSE(capture.leftOpen());
    };

    bool confirmable = false;
    round(picture, QStringLiteral("Fechar"), &confirmable);
    EXPECT_TRUE(confirmable);
    // "Fechar" stores nothing, and the red photograph is still shown.
    EXPECT_EQ(ValueOf(conns().db(Db::Photos), QStringLiteral("SELECT FOTO FROM FOTOS")).toByteArray(), stored);
    EXPECT_TRUE(Near(Centre(shownPhoto(screen)), Qt::red));

    MessageBoxes boxes;
    round(notAPicture, QStringLiteral("Fechar"), &confirmable);
    // A file that is no picture leaves "Confirmar" disabled and shows a message.
    EXPECT_FALSE(confirmable);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.first().startsWith(QStringLiteral("O arquivo escolhido não é uma imagem JPG ou BMP")));
    EXPECT_EQ(ValueOf(conns().db(Db::Photos), QStringLiteral("SELECT FOTO FROM FOTOS")).toByteArray(), stored);

    round(picture, QStringLiteral("Confirmar"), &confirmable);
    // "Confirmar" replaces the photograph, leaving one row under the key.
    EXPECT_EQ(photoRows(1000005), 1);
    // The registry shows the new blue picture without being reopened.
    EXPECT_TRUE(Near(Centre(shownPhoto(screen)), Qt::blue));
    EXPECT_EQ(shownPhoto(screen).size(), QSize(183, 165));
    EXPECT_FALSE(screen.photo()->isHidden());
}

TEST_F(Staff, ThePhotographIsRemovedWhenTheRemovalIsConfirmed)
{
    add(5, QStringLiteral("DORA"));
    StorePhoto(conns(), StaffPhotoKey(5), Solid(Qt::red, 40, 40));
    StaffRegistry screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    ASSERT_FALSE(screen.photo()->isHidden());

    // Each round: "Localiza imagem", the file dialog cancelled, the question answered, then the
    // given button.
    const auto round = [&](const QString &answer, const QString &finally) {
        QStringList asked;
        bool confirmable = false;
        bool frameEmpty = false;
        ModalWatch capture("orlena::PhotoCapture", [&](QWidget *w) {
            auto *dlg = static_cast<PhotoCapture *>(w);
            // The file dialog is cancelled, which brings up the question about removing the
            // photograph.
            ModalWatch files("QFileDialog", [](QWidget *f) { static_cast<QDialog *>(f)->reject(); });
            ModalWatch box("orlena::MessageBoxDialog", [&](QWidget *b) {
                auto *question = static_cast<MessageBoxDialog *>(b);
                asked << question->messageLabel()->text();
                KeepScreenshot(question, "atendentes-remover-foto");
                // "S" presses the right button and any other answer the left one.
                QTest::mouseClick(answer == QLatin1String("S") ? question->rightButton() : question->leftButton(),
                                  Qt::LeftButton);
            });
            QTest::mouseClick(dlg->button(QStringLiteral("Localiza imagem")), Qt::LeftButton);
            KeepScreenshot(dlg, "atendentes-foto-a-remover");
            confirmable = dlg->button(QStringLiteral("Confirmar"))->isEnabled();
            // An empty frame is a null pixmap in the dialog's "imagem" label.
            frameEmpty = dlg->findChild<QLabel *>(QStringLiteral("imagem"))->pixmap().isNull();
            QTest::mouseClick(dlg->button(finally), Qt::LeftButton);
        });
        QTest::mouseClick(screen.photoButton(), Qt::LeftButton);
        EXPECT_EQ(capture.seen(), 1);
        EXPECT_FALSE(capture.leftOpen());
        EXPECT_EQ(asked.size(), 1);
        if (!asked.isEmpty()) {
            EXPECT_TRUE(asked.first().contains(QStringLiteral("Deseja remover a foto atual?"))) << asked.first().toStdString();
        }
        return std::pair{confirmable, frameEmpty};
    };

    // "Não": nothing to confirm, the photograph stays.
    EXPECT_EQ(round(QStringLiteral("N"), QStringLiteral("Fechar")), std::pair(false, false));
    EXPECT_EQ(photoRows(StaffPhotoKey(5)), 1);
    // "Sim" and then "Fechar": the frame was emptied, nothing was removed.
    EXPECT_EQ(round(QStringLiteral("S"), QStringLiteral("Fechar")), std::pair(true, true));
    EXPECT_EQ(photoRows(StaffPhotoKey(5)), 1);
    // The registry still shows the photograph.
    EXPECT_FALSE(screen.photo()->isHidden());
    // "Sim" and "Confirmar": removed, and the registry shows none.
    EXPECT_EQ(round(QStringLiteral("S"), QStringLiteral("Confirmar")), std::pair(true, true));
    EXPECT_EQ(photoRows(StaffPhotoKey(5)), 0);
    // The registry hides the frame once the photograph is removed.
    EXPECT_TRUE(screen.photo()->isHidden());
}

TEST_F(Staff, AProfessionalsPhotographGoesWithTheProfessionalAndNeverShowsOnTheNextHolderOfTheCode)
{
    add(5, QStringLiteral("DORA"));
    add(6, QStringLiteral("EVA"));
    StorePhoto(conns(), StaffPhotoKey(5), Solid(Qt::red, 40, 40));
    StorePhoto(conns(), StaffPhotoKey(6), Solid(Qt::green, 40, 40));
    // A photograph an older program left behind when it deleted professional 8.
    StorePhoto(conns(), StaffPhotoKey(8), Solid(Qt::blue, 40, 40));
    StaffRegistry screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // The registry opens on 5, the lowest code.
    ASSERT_EQ(screen.currentCode().toInt(), 5);
    {
        // "S" to the deletion question; the boxes object ends with the braces.
        MessageBoxes boxes({QStringLiteral("S")});
        QTest::mouseClick(screen.button(QStringLiteral("Excluir")), Qt::LeftButton);
    }
    EXPECT_FALSE(column(5, "NOME").isValid());
    // Deleting 5 removes its photograph and leaves 6's alone.
    EXPECT_EQ(photoRows(StaffPhotoKey(5)), 0);
    EXPECT_EQ(photoRows(StaffPhotoKey(6)), 1);
    // The next professional, 6, takes the deleted one's place.
    EXPECT_EQ(screen.currentCode().toInt(), 6);

    // Code 5 given again, and code 8: the new professionals have no photograph.
    for (int code : {5, 8}) {
        SCOPED_TRACE(code);
        // "S" to the question that offers to file the unknown code.
        MessageBoxes boxes({QStringLiteral("S")});
        TypeInto(screen.codeField(), QString::number(code));
        QTest::keyClick(screen.codeField(), Qt::Key_Return);
        EXPECT_EQ(screen.currentCode().toInt(), code);
        EXPECT_TRUE(screen.photo()->isHidden());
        // No photograph under the key after creating: 8's leftover was removed when the new
        // professional was made.
        EXPECT_EQ(photoRows(StaffPhotoKey(code)), 0);
    }
    // A creation refused (the code is taken) leaves that professional's photograph alone.
    EXPECT_THROW(CreateStaffMember(conns(), 6, StaffValues{}), CodeTaken);
    EXPECT_EQ(photoRows(StaffPhotoKey(6)), 1);
}

// Databases whose writes the server refuses, to see failures reported as the server words them.
TEST(StaffFailures, ARefusedStoreOrPhotoIsReportedAndTheOldDataStays)
{
    // Separate databases, so that the triggers below reach no other test.
    auto dbs = TestDatabases::local(QStringLiteral("recusa/"));
    Connections &c = dbs->connections();
    StaffValues v;
    v.name = QStringLiteral("CARLA");
    // The professional and photograph are stored before the triggers exist.
    CreateStaffMember(c, 1, v);
    StorePhoto(c, StaffPhotoKey(1), Solid(Qt::red, 40, 40));
    // The exception is created in both databases, because each trigger raises it in its own
    // database.
    for (Db db : {Db::Main, Db::Photos})
        RunSql(c.db(db), QStringLiteral("CREATE EXCEPTION TESTE_GRAVACAO 'gravacao recusada pelo teste'"));
    // Every update of VENDEDOR is refused.
    RunSql(c.db(Db::Main),
           QStringLiteral("CREATE TRIGGER T_VENDEDOR FOR VENDEDOR BEFORE UPDATE AS BEGIN EXCEPTION TESTE_GRAVACAO; END"));
    // Every new photograph row is refused, including the one that replaces the old photograph.
    RunSql(c.db(Db::Photos),
           QStringLiteral("CREATE TRIGGER T_FOTOS FOR FOTOS BEFORE INSERT AS BEGIN EXCEPTION TESTE_GRAVACAO; END"));

    // The old photograph goes only with the new one stored.
    EXPECT_THROW(StorePhoto(c, StaffPhotoKey(1), Solid(Qt::blue, 40, 40)), DbError);
    // The red photograph is still loaded after the refused store.
    EXPECT_EQ(LoadPhoto(c, StaffPhotoKey(1)).pixelColor(88, 82), QColor(Qt::red));

    Session session;
    session.connections = &c;
    StaffRegistry screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    TypeInto(screen.field(QStringLiteral("NOME")), QStringLiteral("CARLA SOUZA"));
    MessageBoxes boxes;
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    ASSERT_EQ(boxes.failures().size(), 1);
    // The message carries the server's own text.
    EXPECT_TRUE(boxes.failures().first().contains(QStringLiteral("gravacao recusada pelo teste")));
    EXPECT_FALSE(boxes.texts.contains(QStringLiteral("   Arquivo Atualizado...     ")));
    // The name is still CARLA.
    EXPECT_EQ(ValueOf(c.db(Db::Main), QStringLiteral("SELECT NOME FROM VENDEDOR")).toString(), QStringLiteral("CARLA"));

    // The photo dialog says so too, and stays open for another try or "Fechar".
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("azul.bmp"));
    ASSERT_TRUE(Solid(Qt::blue, 50, 50).save(picture, "BMP"));
    bool stayedOpen = false;
    ModalWatch capture("orlena::PhotoCapture", [&](QWidget *w) {
        auto *dlg = static_cast<PhotoCapture *>(w);
        // loadPicture reads the file directly, without the file dialog.
        EXPECT_TRUE(dlg->loadPicture(picture));
        QTest::mouseClick(dlg->button(QStringLiteral("Confirmar")), Qt::LeftButton);
        // Read right after the refused store, before "Fechar" closes the dialog.
        stayedOpen = dlg->isVisible();
        QTest::mouseClick(dlg->button(QStringLiteral("Fechar")), Qt::LeftButton);
    });
    boxes.clear();
    // The dialog is opened directly under professional 1's key, and exec runs the watch.
    PhotoCapture dialog(c, StaffPhotoKey(1));
    dialog.exec();
    EXPECT_TRUE(stayedOpen);
    // stored() reports that no photograph was written.
    EXPECT_FALSE(dialog.stored());
    ASSERT_EQ(boxes.failures().size(), 1);
    EXPECT_TRUE(boxes.failures().first().contains(QStringLiteral("gravacao recusada pelo teste")));
    // The old red photograph is still in place.
    EXPECT_EQ(LoadPhoto(c, StaffPhotoKey(1)).pixelColor(88, 82), QColor(Qt::red));
}

} // namespace
