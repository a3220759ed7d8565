// The client registry and the client search, worked from the keyboard and the mouse as the
// reception does.
#include "clients/clientphoto.h"
#include "clients/clientscreens.h"
#include "data/identity.h"
#include "dbfixture.h"
#include "modal.h"
#include "platform/sql.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// Gives the screens a session on the test's connections with the operator RECEPCAO, which the
// saves below write into OPERADOR. ZENTARO_HOME points at a temporary folder, so the photographs
// go there. m_files holds the pictures the tests choose, kept apart from the home folder.
class ClientScreens : public LocalDbTest {
protected:
    void SetUp() override
    {
        LocalDbTest::SetUp();
        session.connections = &conns();
        session.OperatorName = QStringLiteral("RECEPCAO");
        m_previousHome = qgetenv("ZENTARO_HOME");
        qputenv("ZENTARO_HOME", m_home.path().toUtf8());
    }
    void TearDown() override { qputenv("ZENTARO_HOME", m_previousHome); }

    // Stores a client under a chosen code through CreateWithCode, with the columns in more
    // appended after NOME.
    static void add(int code, const QString &name, const ColumnValues &more = {})
    {
        ColumnValues columns{{"NOME", name}};
        columns << more;
        CreateWithCode(conns(), ClientTable, code, columns);
    }
    static QVariant column(int code, const char *col)
    {
        return SqlValue(mainDb(), QStringLiteral("SELECT %1 FROM CLIENTES WHERE CODIGO = ?").arg(QLatin1String(col)), {code})
            .value_or(QVariant());
    }
    // The tests compare this value before and after to tell whether the screen wrote the row.
    static qint64 version(int code)
    {
        return ValueOf(mainDb(), QStringLiteral("SELECT RDB$RECORD_VERSION FROM CLIENTES WHERE CODIGO = ?"), {code}).toLongLong();
    }
    static void enter(QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }
    // Lets events run until `done` holds, for at most two seconds.
    template <class Pred>
    static bool WaitFor(Pred done)
    {
        QElapsedTimer t;
        t.start();
        // qWait lets queued events run meanwhile, such as a message box raised after a paste. The
        // last done() call reports the state when the time ran out.
        while (!done() && t.elapsed() < 2000)
            QTest::qWait(10);
        return done();
    }
    static void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Pictures to choose go into m_files, not the home folder, so the photo folder under home
    // holds only what the screen stores.
    QString picture(const QString &name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkMagenta);
        const QString path = m_files.filePath(name);
        image.save(path, "PNG");
        return path;
    }

    Session session;
    QTemporaryDir m_home;
    QTemporaryDir m_files;
    QByteArray m_previousHome;
};

TEST_F(ClientScreens, NovoOnAnEmptyTableOffers000001AndYesCreatesTheClientWithItsMemo)
{
    // With no clients, the screen opens with an empty code field and the placeholder photograph.
    ClientRegistry screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    EXPECT_TRUE(screen.codeField()->text().isEmpty());
    EXPECT_TRUE(screen.showsPlaceholder());
    EXPECT_EQ(screen.codeField()->toolTip(),
              QStringLiteral("Digite o Codigo  e tecle ENTER, para cadastrar cliente tecle en NOVO"));

    // Novo offers the next free code, 1 on an empty table, padded to six digits, and puts the
    // cursor in the code field.
    click(screen.button(QStringLiteral("Novo")));
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000001"));
    EXPECT_EQ(screen.focusWidget(), screen.codeField());

    // MessageBoxes answers the next box with S. Enter on an unknown code asks whether to register
    // it.
    MessageBoxes boxes({QStringLiteral("S")});
    enter(screen.codeField());
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Cliente Nao Cadastrado")});
    // Yes stores the client at once with the new-client memo, keeps the code on screen and moves
    // the cursor to NOME.
    ASSERT_EQ(CountRows(mainDb(), QStringLiteral("CLIENTES")), 1);
    EXPECT_EQ(QString::fromUtf8(column(1, "MEMO").toByteArray()), NewClientMemo());
    EXPECT_EQ(screen.memo()->toPlainText(), NewClientMemo());
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000001"));
    EXPECT_EQ(screen.focusWidget(), screen.field(QStringLiteral("NOME")));
    EXPECT_TRUE(screen.showsPlaceholder());

    // "Não" stores nothing and leaves the code field empty, with the cursor.
    boxes.clear();
    boxes.answers = {QStringLiteral("N")};
    TypeInto(screen.codeField(), QStringLiteral("5"));
    enter(screen.codeField());
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Cliente Nao Cadastrado")});
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("CLIENTES")), 1);
    EXPECT_TRUE(screen.codeField()->text().isEmpty());
    EXPECT_EQ(screen.focusWidget(), screen.codeField());

    // 0 and below are no codes: said, nothing created, the screen stays.
    for (const QString &bad : {QStringLiteral("0"), QStringLiteral("-4")}) {
        boxes.clear();
        TypeInto(screen.codeField(), bad);
        enter(screen.codeField());
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("O código do cliente deve ser maior que zero.")});
        EXPECT_TRUE(screen.isVisible());
    }
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("CLIENTES")), 1);
}

TEST_F(ClientScreens, ACodeAnotherDeskTookWhileTheQuestionWasOpenIsSaidAndTheNextFreeOneOffered)
{
    add(3, QStringLiteral("ANA"));
    Connections other(QStringLiteral("desk2/"));
    other.setTarget(dbs().target());
    ASSERT_FALSE(other.open(StartOrder).has_value());
    ClientRegistry screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    QStringList texts;
    // ModalWatch runs the lambda on each message box as it opens. The first box is the register
    // question, and while it is up the other desk stores code 7, so the answer collides with it.
    // Each box is closed with its right button.
    ModalWatch answers("orlena::MessageBoxDialog", [&](QWidget *w) {
        auto *box = static_cast<MessageBoxDialog *>(w);
        texts << box->messageLabel()->text();
        // While the operator reads the question, the other desk stores client 7.
        if (texts.size() == 1)
            CreateWithCode(other, ClientTable, 7, {{"NOME", QStringLiteral("DA OUTRA ESTACAO")}});
        QTest::mouseClick(box->rightButton(), Qt::LeftButton);
    });
    TypeInto(screen.codeField(), QStringLiteral("7"));
    enter(screen.codeField());
    // Two boxes: the question, then a notice that another station took the code, offering 000008,
    // one above the highest code now stored.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts.at(0), QStringLiteral("Cliente Nao Cadastrado"));
    EXPECT_TRUE(texts.at(1).contains(QStringLiteral("outra estação"))) << texts.at(1).toStdString();
    EXPECT_TRUE(texts.at(1).contains(QStringLiteral("000008"))) << texts.at(1).toStdString();
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000008"));
    // Only the other desk's row has code 7, so the screen did not store a second one.
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 7")).toInt(), 1);
    EXPECT_EQ(column(7, "NOME").toString(), QStringLiteral("DA OUTRA ESTACAO"));
    other.closeAll();
}

TEST_F(ClientScreens, FieldsFollowTheirRulesAndOnlyWhatChangedIsStoredWithTheOperator)
{
    // OPERADOR starts as OUTRO, so the value read back after saving shows that the screen wrote
    // its own operator.
    add(3, QStringLiteral("ANA"), {{"FONE", QStringLiteral("11 4444-0000")}, {"OPERADOR", QStringLiteral("OUTRO")}});
    // ULTFATURA is set directly. The screen shows it as dd/MM/yy and must not change it when
    // saving.
    RunSql(mainDb(), QStringLiteral("UPDATE CLIENTES SET ULTFATURA = '2024-05-17' WHERE CODIGO = 3"));
    ClientRegistry screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // The only client, 3, is on screen when it opens.
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000003"));
    EXPECT_EQ(screen.field(QStringLiteral("OPERADOR"))->text(), QStringLiteral("OUTRO"));
    EXPECT_EQ(screen.field(QStringLiteral("ULTFATURA"))->text(), QStringLiteral("17/05/24"));
    EXPECT_TRUE(screen.field(QStringLiteral("OPERADOR"))->isReadOnly());

    // Leaving the record untouched, or confirming it unchanged, writes nothing.
    const qint64 untouched = version(3);
    // Confirming without changes leaves the record version the same, and no box is expected.
    MessageBoxes boxes;
    click(screen.button(QStringLiteral("Confirma / Alterar")));
    EXPECT_EQ(version(3), untouched);

    // Enter walks the fields in their order, ending on "Confirma / Alterar".
    const char *order[] = {"NOME", "ENDERECO", "CIDADE", "ESTADO", "CEP", "CNPJ", "ESTADUAL", "FAX",
                           "DEPEN1", "DEPEN2", "VEDEDOR", "DEPEN3", "DEPEN4", "EMAIL"};
    // Each typed value goes into the field at the same index in order.
    const QStringList typed{QString::fromUtf8("d'ávila; souza"), QStringLiteral("rua das flores, 10"),
                            QStringLiteral("santos"), QStringLiteral("sp"), QStringLiteral("11000-000"),
                            QStringLiteral("123.456.789-00"), QStringLiteral("12.345.678-9"), QStringLiteral("(13) 3333-0000"),
                            QStringLiteral("(13) 99999-0000"), QStringLiteral("(13) 3333-0001"), QStringLiteral("7"),
                            QStringLiteral("5"), QStringLiteral("11"), QStringLiteral("Ana.Davila@Exemplo.COM")};
    for (int i = 0; i < int(std::size(order)); ++i) {
        QLineEdit *f = screen.field(QLatin1String(order[i]));
        // For the first field the check compares the focus with itself, so only the fields reached
        // by Enter are checked for the cursor.
        EXPECT_EQ(screen.focusWidget(), i == 0 ? screen.focusWidget() : f) << order[i];
        TypeInto(f, typed.at(i));
        enter(f);
    }
    EXPECT_EQ(screen.focusWidget(), screen.button(QStringLiteral("Confirma / Alterar")));
    // The birthday rule runs when Enter leaves DEPEN3, so 5 already reads 05 on screen.
    EXPECT_EQ(screen.field(QStringLiteral("DEPEN3"))->text(), QStringLiteral("05"));
    enter(screen.focusWidget()); // "Confirma / Alterar"
    // Saving valid values raises no message box.
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();

    // Text columns are stored in upper case except EMAIL, which is lowered. VEDEDOR reads back as
    // the number 7. FONE, never typed into, keeps its old value, and OPERADOR becomes the
    // session's RECEPCAO.
    const struct {
        const char *column;
        QVariant value;
    } stored[] = {{"NOME", QString::fromUtf8("D'ÁVILA; SOUZA")}, {"ENDERECO", QStringLiteral("RUA DAS FLORES, 10")},
                  {"CIDADE", QStringLiteral("SANTOS")},           {"ESTADO", QStringLiteral("SP")},
                  {"CEP", QStringLiteral("11000-000")},          {"CNPJ", QStringLiteral("123.456.789-00")},
                  {"ESTADUAL", QStringLiteral("12.345.678-9")},  {"FAX", QStringLiteral("(13) 3333-0000")},
                  {"DEPEN1", QStringLiteral("(13) 99999-0000")}, {"DEPEN2", QStringLiteral("(13) 3333-0001")},
                  {"VEDEDOR", 7},                                {"DEPEN3", QStringLiteral("05")},
                  {"DEPEN4", QStringLiteral("11")},              {"EMAIL", QStringLiteral("ana.davila@exemplo.com")},
                  {"OPERADOR", QStringLiteral("RECEPCAO")},      {"FONE", QStringLiteral("11 4444-0000")}};
    for (const auto &s : stored)
        EXPECT_EQ(column(3, s.column), s.value) << s.column;
    EXPECT_EQ(column(3, "ULTFATURA").toDate(), QDate(2024, 5, 17));
    EXPECT_EQ(screen.field(QStringLiteral("OPERADOR"))->text(), QStringLiteral("RECEPCAO"));

    // Letters cannot go into the numeric fields.
    TypeInto(screen.field(QStringLiteral("VEDEDOR")), QStringLiteral("x9"));
    // The field refuses the x and keeps only 9.
    EXPECT_EQ(screen.field(QStringLiteral("VEDEDOR"))->text(), QStringLiteral("9"));
}

TEST_F(ClientScreens, ADay40OrAMonth13IsToldAndBecomes00)
{
    add(2, QStringLiteral("BIA"));
    ClientRegistry screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    MessageBoxes boxes;
    // From the code field the cursor goes to the name first, as Enter there takes it.
    enter(screen.codeField());
    EXPECT_EQ(screen.focusWidget(), screen.field(QStringLiteral("NOME")));
    // TypeInto fills DEPEN3, and Enter then runs the day rule.
    TypeInto(screen.field(QStringLiteral("DEPEN3")), QStringLiteral("40"));
    enter(screen.field(QStringLiteral("DEPEN3")));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral(" ultrapassou a quantidade de dia em um mes.. ")});
    EXPECT_EQ(screen.field(QStringLiteral("DEPEN3"))->text(), QStringLiteral("00"));
    screen.activateWindow(); // back from the message, as the window manager does
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // After the warning, the cursor is on the next field, DEPEN4.
    EXPECT_EQ(screen.focusWidget(), screen.field(QStringLiteral("DEPEN4")));
    boxes.clear();
    TypeInto(screen.field(QStringLiteral("DEPEN4")), QStringLiteral("13"));
    enter(screen.field(QStringLiteral("DEPEN4")));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral(" ultrapassou a quantidade de mes em um ano.. ")});
    EXPECT_EQ(screen.field(QStringLiteral("DEPEN4"))->text(), QStringLiteral("00"));
    // The save stores both 00 values.
    click(screen.button(QStringLiteral("Confirma / Alterar")));
    EXPECT_EQ(column(2, "DEPEN3").toString(), QStringLiteral("00"));
    EXPECT_EQ(column(2, "DEPEN4").toString(), QStringLiteral("00"));

    // Typed and left by pressing a button straight away: the rule still runs before storing.
    boxes.clear();
    // 7 is typed and the screen is rejected without Enter. Closing still applies the rule and
    // stores 07.
    TypeInto(screen.field(QStringLiteral("DEPEN3")), QStringLiteral("7"));
    screen.reject();
    EXPECT_EQ(column(2, "DEPEN3").toString(), QStringLiteral("07"));
}

TEST_F(ClientScreens, AThousandCharacterPasteIsRefusedWholeAndTold)
{
    add(4, QStringLiteral("CARLA"));
    ClientRegistry screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    QLineEdit *name = screen.field(QStringLiteral("NOME"));
    name->setFocus();
    name->selectAll();
    // 1000 characters on the clipboard against the 40-character NOME column.
    QApplication::clipboard()->setText(QString(1000, QLatin1Char('W')));
    MessageBoxes boxes;
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    // The test waits up to two seconds for the refusal box instead of expecting it the moment the
    // key event returns.
    ASSERT_TRUE(WaitFor([&] { return boxes.texts.size() == 1; }));
    EXPECT_EQ(boxes.texts.first(),
              QStringLiteral("O campo Cliente aceita no máximo 40 caracteres; com o texto colado ficaria com 1000. "
                             "Nada foi colado."));
    // The paste is refused whole: the field keeps CARLA, not the first 40 characters of the paste.
    EXPECT_EQ(name->text(), QStringLiteral("CARLA"));
    click(screen.button(QStringLiteral("Confirma / Alterar")));
    EXPECT_EQ(column(4, "NOME").toString(), QStringLiteral("CARLA"));

    // Typing stops at the column's width without a word.
    boxes.clear();
    // 45 lower-case b are typed. The field stops at 40 and shows them in upper case, with no
    // message.
    TypeInto(name, QString(45, QLatin1Char('b')));
    EXPECT_EQ(name->text(), QString(40, QLatin1Char('B')));
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(ClientScreens, MovingToAnotherClientStoresWhatWasTypedAndExcluirAsks)
{
    add(1, QStringLiteral("ANA"));
    add(2, QStringLiteral("BIA"));
    add(5, QStringLiteral("CIDA"));
    ClientRegistry screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // Client 1's CIDADE is changed and not saved. Moving to the next client stores it with the
    // operator.
    TypeInto(screen.field(QStringLiteral("CIDADE")), QStringLiteral("guarujá"));
    click(screen.navigation()->button(Move::Next));
    EXPECT_EQ(column(1, "CIDADE").toString(), QString::fromUtf8("GUARUJÁ"));
    EXPECT_EQ(column(1, "OPERADOR").toString(), QStringLiteral("RECEPCAO"));
    EXPECT_EQ(screen.field(QStringLiteral("NOME"))->text(), QStringLiteral("BIA"));
    click(screen.navigation()->button(Move::Last));
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000005"));
    // Previous from 5 lands on 2, since 3 and 4 do not exist.
    click(screen.navigation()->button(Move::Previous));

    MessageBoxes boxes({QStringLiteral("S")});
    click(screen.button(QStringLiteral("Excluir")));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Deseja Excluir Este Registro ?")});
    // Yes deletes client 2, and the screen then shows the next one, 5.
    EXPECT_FALSE(column(2, "NOME").isValid());
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000005"));
    EXPECT_EQ(screen.field(QStringLiteral("NOME"))->text(), QStringLiteral("CIDA"));

    // "Novo" offers the highest code + 1.
    click(screen.button(QStringLiteral("Novo")));
    // Novo gives 6, the highest code plus one, not the first free gap.
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000006"));
}

TEST_F(ClientScreens, EnterOnACodeThatIsNoNumberClosesTheScreenKeepingWhatWasTyped)
{
    add(1, QStringLiteral("ANA"));
    ClientRegistry screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));

    // Clicked away from, an emptied code field only comes back to the client on screen.
    TypeInto(screen.codeField(), QStringLiteral("xyz"));
    // A mouse click on another field after typing xyz puts the current client's code back instead
    // of closing the screen.
    screen.field(QStringLiteral("CIDADE"))->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000001"));
    // "Novo" and "Não" to the new code: the code field emptied, no client beside it, nothing to
    // type into; a click on a field changes nothing.
    {
        MessageBoxes boxes({QStringLiteral("N")});
        // Novo clears the fields. Enter then asks, and No empties the code field.
        click(screen.button(QStringLiteral("Novo")));
        EXPECT_TRUE(screen.field(QStringLiteral("NOME"))->text().isEmpty());
        enter(screen.codeField());
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Cliente Nao Cadastrado")});
        EXPECT_TRUE(screen.codeField()->text().isEmpty());
    }
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    EXPECT_EQ(QApplication::focusWidget(), screen.codeField());
    // With no client shown, the fields are disabled, so a click on DEPEN3 neither moves the cursor
    // nor closes the screen.
    EXPECT_FALSE(screen.field(QStringLiteral("DEPEN3"))->isEnabled());
    QTest::mouseClick(screen.field(QStringLiteral("DEPEN3")), Qt::LeftButton);
    EXPECT_TRUE(screen.isVisible());
    EXPECT_TRUE(screen.codeField()->text().isEmpty());
    // Entering 1 loads client 1 again.
    TypeInto(screen.codeField(), QStringLiteral("1"));
    enter(screen.codeField());
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000001"));

    // ENDERECO is changed, then the code field is emptied by TypeInto and a Backspace. Enter on a
    // code that is no number closes the screen as rejected and still stores AV. BRASIL.
    TypeInto(screen.field(QStringLiteral("ENDERECO")), QStringLiteral("av. brasil"));
    TypeInto(screen.codeField(), QString());
    QTest::keyClick(screen.codeField(), Qt::Key_Backspace);
    enter(screen.codeField());
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(screen.result(), QDialog::Rejected);
    EXPECT_EQ(column(1, "ENDERECO").toString(), QStringLiteral("AV. BRASIL"));
}

TEST_F(ClientScreens, LocalizarShowsTheClientChosenInTheSearch)
{
    add(1, QStringLiteral("ANA"));
    add(2, QStringLiteral("OMAR"));
    add(3, QStringLiteral("PEDRO"));
    ClientRegistry screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // The search dialog is worked as it opens: mar is typed and Enter chooses the highlighted row,
    // OMAR being the only match.
    ModalWatch search("orlena::ClientSearch", [](QWidget *w) {
        auto *s = static_cast<ClientSearch *>(w);
        TypeInto(s->searchEdit(), QStringLiteral("mar"));
        QTest::keyClick(s->searchEdit(), Qt::Key_Return);
    });
    click(screen.button(QStringLiteral("Localizar")));
    // seen counts the search dialogs that opened, and leftOpen is false once the search has
    // closed.
    EXPECT_EQ(search.seen(), 1);
    EXPECT_FALSE(search.leftOpen());
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000002"));
    EXPECT_EQ(screen.field(QStringLiteral("NOME"))->text(), QStringLiteral("OMAR"));
}

TEST_F(ClientScreens, SearchOpensOnTheFirst50ByCodeWithTheCursorOnClient1)
{
    // A client with code 0 is written directly. CreateClients then numbers the 60 others from 1,
    // one above the highest code.
    RunSql(mainDb(), QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (?, 0, 'BALCAO')"),
           {AllocateId(conns(), QStringLiteral("CLIENTES"))});
    QList<ColumnValues> many;
    for (int i = 1; i <= 60; ++i)
        many << ColumnValues{{"NOME", QStringLiteral("CLIENTE %1").arg(i)}};
    CreateClients(conns(), many);
    ClientSearch search(mainDb());
    EXPECT_EQ(search.windowTitle(), QStringLiteral("Pesquisa de Clientes"));
    EXPECT_TRUE(LabelsText(&search).contains(QStringLiteral("Pesquisa de Clientes")));
    EXPECT_TRUE(LabelsText(&search).contains(QStringLiteral("Digite")));
    EXPECT_EQ(search.searchEdit()->toolTip(), QStringLiteral("Digite o nome ou somente parte dele"));
    // Only 50 of the 61 rows are loaded at opening.
    EXPECT_EQ(search.rows()->rowCount(), 50);
    QStringList titles;
    for (int i = 0; i < search.rows()->columnCount(); ++i)
        titles << search.rows()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("CNPJ"),
                                   QStringLiteral("ENDERECO"), QStringLiteral("CIDADE"), QStringLiteral("FONE"),
                                   QStringLiteral("REF")}));
    // Code 0 is the first row, yet the cursor starts on client 1 in the second row. Row 49 holds
    // code 49.
    EXPECT_EQ(search.rows()->cell(0, 1), QStringLiteral("BALCAO"));
    EXPECT_EQ(search.currentCell(0), QStringLiteral("1"));
    EXPECT_EQ(search.rows()->cell(49, 0), QStringLiteral("49"));
}

TEST_F(ClientScreens, SearchFindsMarAnywhereAndTheCloseButtonHandsBackTheHighlightedClient)
{
    // Codes 1 to 6 in this order, so MAR matches MARIA, ROSEMARY, OMAR and ANA MARTA, codes 1, 3,
    // 4 and 6.
    const char *names[] = {"MARIA", "ANA", "ROSEMARY", "OMAR", "PEDRO", "ANA MARTA"};
    int code = 0;
    for (const char *n : names)
        add(++code, QLatin1String(n));
    ClientSearch search(mainDb());
    ModalWatch typing("orlena::ClientSearch", [](QWidget *w) {
        auto *s = static_cast<ClientSearch *>(w);
        TypeInto(s->searchEdit(), QStringLiteral("mar"));
        // The typed text shows in upper case.
        EXPECT_EQ(s->searchEdit()->text(), QStringLiteral("MAR"));
        QStringList found;
        for (int i = 0; i < s->rows()->rowCount(); ++i)
            found << s->rows()->cell(i, 1);
        EXPECT_EQ(found, (QStringList{QStringLiteral("MARIA"), QStringLiteral("ROSEMARY"), QStringLiteral("OMAR"),
                                      QStringLiteral("ANA MARTA")}));
        // Emptying the text leaves the last result on screen.
        TypeInto(s->searchEdit(), QString());
        QTest::keyClick(s->searchEdit(), Qt::Key_Backspace);
        EXPECT_EQ(s->rows()->rowCount(), 4);
        // From the first match, two Down keys reach OMAR, code 4, which closing the dialog hands
        // back.
        s->grid()->setFocus();
        QTest::keyClick(s->grid(), Qt::Key_Down);
        QTest::keyClick(s->grid(), Qt::Key_Down);
        s->close(); // the close button of the heading
    });
    search.exec();
    EXPECT_EQ(search.chosenCode(), QStringLiteral("4"));
}

TEST_F(ClientScreens, SearchWithNoClientsGivesNothingAndAClientAddedAtAnotherDeskIsFoundByTheNextKeystroke)
{
    {
        // With no clients at all, closing the search gives no choice.
        ModalWatch closing("orlena::ClientSearch", [](QWidget *w) { static_cast<QDialog *>(w)->close(); });
        EXPECT_EQ(ClientSearch::ChooseClient(nullptr, mainDb()), std::nullopt);
        EXPECT_EQ(closing.seen(), 1);
    }

    add(1, QStringLiteral("ANA"));
    Connections other(QStringLiteral("desk2/"));
    other.setTarget(dbs().target());
    ASSERT_FALSE(other.open(StartOrder).has_value());
    ClientSearch search(mainDb());
    search.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&search));
    // MARC finds nothing. The other desk then creates MARCELA NOVA, and the next keystroke, E,
    // searches again and finds it.
    TypeInto(search.searchEdit(), QStringLiteral("MARC"));
    EXPECT_EQ(search.rows()->rowCount(), 0);
    CreateClients(other, {ColumnValues{{"NOME", QStringLiteral("MARCELA NOVA")}}});
    QTest::keyClick(search.searchEdit(), Qt::Key_E);
    ASSERT_EQ(search.rows()->rowCount(), 1);
    EXPECT_EQ(search.rows()->cell(0, 1), QStringLiteral("MARCELA NOVA"));
    // The deletion on the other desk is seen in the same way at the following keystroke.
    RunSql(other.db(Db::Main), QStringLiteral("DELETE FROM CLIENTES WHERE NOME = 'MARCELA NOVA'"));
    QTest::keyClick(search.searchEdit(), Qt::Key_L);
    EXPECT_EQ(search.rows()->rowCount(), 0);
    search.reject();
    other.closeAll();
}

TEST_F(ClientScreens, SearchKeepsEveryMatchReachableAndTrimsTheTextWhenEntered)
{
    QList<ColumnValues> many;
    for (int i = 0; i < 450; ++i)
        many << ColumnValues{{"NOME", QStringLiteral("MARIA %1").arg(i)}};
    CreateClients(conns(), many);
    ClientSearch search(mainDb());
    search.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&search));
    // The trailing space stays while typing, and MARIA followed by a space still matches all 450.
    TypeInto(search.searchEdit(), QStringLiteral("MARIA "));
    // Only part of the matches is loaded at first. Scrolling to the bottom again and again loads
    // more until all 450 are in.
    EXPECT_LE(search.rows()->rowCount(), 250); // the first screenful, not all of them
    for (int i = 0; i < 10; ++i) {
        search.grid()->scrollToBottom();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(search.rows()->rowCount(), 450);
    EXPECT_EQ(search.rows()->cell(449, 1), QStringLiteral("MARIA 449"));

    search.grid()->setFocus();
    // Focus leaving the search field and coming back to it trims the trailing space.
    search.searchEdit()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(search.searchEdit()->text(), QStringLiteral("MARIA"));
    search.reject();
}

TEST_F(ClientScreens, APictureThatIsNoPictureKeepsThePhotographAndAGoodOneIsShownAndStored)
{
    add(4, QStringLiteral("DORA"));
    ClientRegistry screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    EXPECT_TRUE(screen.showsPlaceholder());

    QString chosen = picture(QStringLiteral("dora.png"), {326, 400});
    // chosen is captured by reference, so the second click below picks the non-picture file
    // through the same watch.
    ModalWatch files("QFileDialog", [&chosen](QWidget *w) {
        auto *dialog = static_cast<QFileDialog *>(w);
        // Typed into the name field, as a user does: selectFile() leaves a focused field alone.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(chosen);
        static_cast<QDialog *>(dialog)->accept(); // as its "Abrir" button does
    });
    click(screen.button(QStringLiteral("Colocar/Alterar Foto")));
    EXPECT_EQ(files.seen(), 1);
    EXPECT_FALSE(screen.showsPlaceholder());
    // 326 x 400 is stored and shown at 163 x 200, as in the resize rule.
    EXPECT_EQ(QImageReader(ClientPhotoPath(4)).size(), QSize(163, 200));
    EXPECT_EQ(screen.photo()->pixmap().size(), QSize(163, 200));

    QFile notAPicture(m_files.filePath(QStringLiteral("recibo.jpg")));
    ASSERT_TRUE(notAPicture.open(QIODevice::WriteOnly));
    notAPicture.write("texto qualquer");
    notAPicture.close();
    chosen = notAPicture.fileName();
    // The stored bytes are read before the failed attempt, to show that they stay the same.
    QFile stored(ClientPhotoPath(4));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray before = stored.readAll();
    stored.close();
    MessageBoxes boxes;
    click(screen.button(QStringLiteral("Colocar/Alterar Foto")));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("não é uma imagem"))) << boxes.texts.first().toStdString();
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), before);
    EXPECT_FALSE(screen.showsPlaceholder());

    // Another client, another file; coming back shows the photograph again.
    add(9, QStringLiteral("EVA"));
    // Client 9 has no photograph, so Last shows the placeholder, and First brings DORA's back.
    click(screen.navigation()->button(Move::Last));
    EXPECT_TRUE(screen.showsPlaceholder());
    click(screen.navigation()->button(Move::First));
    EXPECT_FALSE(screen.showsPlaceholder());
}

TEST_F(ClientScreens, ADeletedClientsPhotographGoesWithTheClientAndNeverShowsOnTheNextHolderOfTheCode)
{
    add(4, QStringLiteral("DORA"));
    add(5, QStringLiteral("EVA"));
    // Copies a 100 x 120 picture to the given path, making the photo folder first.
    const auto photoFor = [&](int code, const QString &file) {
        ASSERT_TRUE(QDir().mkpath(ClientPhotoFolder()));
        ASSERT_TRUE(QFile::copy(picture(QStringLiteral("p%1.png").arg(code), {100, 120}), file));
    };
    photoFor(4, ClientPhotoPath(4));
    photoFor(5, ClientPhotoPath(5));
    // A photograph an older program left when it deleted client 9, under the name it used.
    photoFor(9, ClientPhotoFolder() + QStringLiteral("/9.jpg"));
    ClientRegistry screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // Client 4 is shown first, and it has a photograph.
    ASSERT_FALSE(screen.showsPlaceholder());

    MessageBoxes boxes({QStringLiteral("S")});
    // Deleting client 4 removes its photograph, while 000005.jpg and the older 9.jpg stay.
    click(screen.button(QStringLiteral("Excluir")));
    EXPECT_FALSE(column(4, "NOME").isValid());
    EXPECT_TRUE(FindClientPhoto(4).isEmpty());
    EXPECT_EQ(FindClientPhoto(5), ClientPhotoPath(5));
    EXPECT_EQ(QDir(ClientPhotoFolder()).entryList(QDir::Files),
              (QStringList{QStringLiteral("000005.jpg"), QStringLiteral("9.jpg")}));

    // Codes 4 and 9 given to new clients: no photograph shows, none is left on file.
    for (int code : {4, 9}) {
        SCOPED_TRACE(code);
        boxes.clear();
        boxes.answers = {QStringLiteral("S")};
        // Each code is registered anew with Yes. No old photograph may appear, and 9.jpg is
        // removed when code 9 is taken, leaving only 000005.jpg.
        TypeInto(screen.codeField(), QString::number(code));
        enter(screen.codeField());
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Cliente Nao Cadastrado")});
        EXPECT_EQ(screen.currentCode().toInt(), code);
        EXPECT_TRUE(screen.showsPlaceholder());
        EXPECT_TRUE(FindClientPhoto(code).isEmpty());
    }
    EXPECT_EQ(QDir(ClientPhotoFolder()).entryList(QDir::Files), QStringList{QStringLiteral("000005.jpg")});

    // A photograph that cannot be taken away keeps its client: both stay.
    ASSERT_TRUE(QDir().mkpath(ClientPhotoPath(5) + QStringLiteral(".excluida/bloqueio")));
    // With 000005.jpg.excluida/bloqueio made beforehand, the codes are now 4, 5 and 9, so Last
    // then Previous reaches 5.
    click(screen.navigation()->button(Move::Last));
    click(screen.navigation()->button(Move::Previous));
    ASSERT_EQ(screen.currentCode().toInt(), 5);
    boxes.clear();
    boxes.answers = {QStringLiteral("S")};
    click(screen.button(QStringLiteral("Excluir")));
    // The refusal is read from failures(), not from texts. Both the client and its photograph
    // stay.
    ASSERT_EQ(boxes.failures().size(), 1);
    EXPECT_TRUE(boxes.failures().first().contains(QStringLiteral("não pôde ser apagada"))) << boxes.failures().first().toStdString();
    EXPECT_EQ(column(5, "NOME").toString(), QStringLiteral("EVA"));
    EXPECT_EQ(FindClientPhoto(5), ClientPhotoPath(5));
}

TEST_F(ClientScreens, SearchIgnoresAccentsAsTheReceptionTypes)
{
    // JESS with no accent must match both the accented JÉSSICA and JESSE, and Enter picks the
    // first, code 1.
    for (const auto &[code, name] : {std::pair{1, "JÉSSICA DA CONCEIÇÃO"}, std::pair{2, "JESSE"}, std::pair{3, "ANA"}})
        add(code, QString::fromUtf8(name));
    ClientSearch search(mainDb());
    QStringList found;
    ModalWatch typing("orlena::ClientSearch", [&](QWidget *w) {
        auto *s = static_cast<ClientSearch *>(w);
        TypeInto(s->searchEdit(), QStringLiteral("jess"));
        for (int i = 0; i < s->rows()->rowCount(); ++i)
            found << s->rows()->cell(i, 1);
        QTest::keyClick(s->searchEdit(), Qt::Key_Return);
    });
    search.exec();
    EXPECT_EQ(found, (QStringList{QString::fromUtf8("JÉSSICA DA CONCEIÇÃO"), QStringLiteral("JESSE")}));
    EXPECT_EQ(search.chosenCode(), QStringLiteral("1"));
}

TEST_F(ClientScreens, APhotoFolderThatCannotBeReadIsToldOnceAtOpening)
{
    add(1, QStringLiteral("ANA"));
    // A file takes the photo folder's path.
    QFile blocker(ClientPhotoFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    MessageBoxes boxes;
    ClientRegistry screen(session);
    screen.show();
    // The warning is waited for, up to two seconds after show().
    ASSERT_TRUE(WaitFor([&] { return boxes.texts.size() == 1; }));
    EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("não é uma pasta")));
    // Moving to another client shows the placeholder without a second warning.
    click(screen.navigation()->button(Move::Last));
    EXPECT_TRUE(screen.showsPlaceholder());
    EXPECT_EQ(boxes.texts.size(), 1);
}

} // namespace
