// The supplier registry and lookup, worked from the keyboard as the reception does.
#include "dbfixture.h"
#include "modal.h"
#include "platform/sql.h"
#include "stock/supplierscreens.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

class Suppliers : public LocalDbTest {
protected:
    void SetUp() override
    {
        LocalDbTest::SetUp();
        session.connections = &conns();
        session.OperatorName = QStringLiteral("ADMIN");
    }
    static void add(int code, const QString &name)
    {
        CreateWithCode(conns(), SupplierTable, code, {{"NOME", name}});
    }
    // Gives an invalid QVariant when no row has the code, and a null one when the row exists but
    // the column is empty; the tests rely on that difference.
    static QVariant column(int code, const char *col)
    {
        return SqlValue(mainDb(), QStringLiteral("SELECT %1 FROM FORNECEDOR WHERE CODIGO = ?").arg(QLatin1String(col)), {code})
            .value_or(QVariant());
    }
    Session session;
};

TEST_F(Suppliers, NovoOffersTheNextCodeAndAnUnknownCodeIsCreatedAtOnce)
{
    // Codes 1, 2 and 7 leave a gap at 3 to 6.
    for (int code : {1, 2, 7})
        add(code, QStringLiteral("FORNECEDOR %1").arg(code));
    SupplierRegistry screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // Codes are shown padded to six digits.
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000001")); // the first supplier on opening
    QTest::mouseClick(screen.button(QStringLiteral("Novo")), Qt::LeftButton);
    // Novo offers the highest code plus one, 8, not a free code in the gap.
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000008"));

    // Typing 12, unknown: asked, "Sim" creates it, every other field empty, before any Confirme.
    MessageBoxes boxes({QStringLiteral("S")});
    TypeInto(screen.codeField(), QStringLiteral("12"));
    QTest::keyClick(screen.codeField(), Qt::Key_Return);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Fornecedor Nao Cadastrado")});
    // The three added in this test plus 12.
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("FORNECEDOR")), 4);
    // The row exists with every other field empty, before any Confirme.
    EXPECT_TRUE(column(12, "NOME").isNull());
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000012"));
    EXPECT_EQ(screen.focusWidget(), screen.field(QStringLiteral("NOME")));

    // "Não" leaves nothing behind and empties the code.
    boxes.answers = {QStringLiteral("N")};
    TypeInto(screen.codeField(), QStringLiteral("13"));
    QTest::keyClick(screen.codeField(), Qt::Key_Return);
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("FORNECEDOR")), 4);
    EXPECT_TRUE(screen.codeField()->text().isEmpty());

    // A code that is no number, or 0, becomes "0" and keeps the cursor.
    for (const QString &bad : {QStringLiteral("abc"), QStringLiteral("0")}) {
        TypeInto(screen.codeField(), bad);
        QTest::keyClick(screen.codeField(), Qt::Key_Return);
        EXPECT_EQ(screen.codeField()->text(), QStringLiteral("0"));
        EXPECT_EQ(screen.focusWidget(), screen.codeField());
    }

    // A code below zero is said, not turned into 0 unseen; nothing is created.
    boxes.clear();
    TypeInto(screen.codeField(), QStringLiteral("-5"));
    QTest::keyClick(screen.codeField(), Qt::Key_Return);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("O código do fornecedor deve ser maior que zero.")});
    EXPECT_EQ(screen.focusWidget(), screen.codeField());
    // The typed text stays in the field rather than being turned into "0".
    EXPECT_NE(screen.codeField()->text(), QStringLiteral("0"));
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("FORNECEDOR")), 4);
}

TEST_F(Suppliers, TypedFieldsAreStoredInCapitalsAndOnlyWhenChanged)
{
    add(3, QStringLiteral("DISTRIBUIDORA SOL"));
    SupplierRegistry screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    MessageBoxes boxes;
    // Enter walks from the name to "Confirme"; a quote and a semicolon are just text.
    QLineEdit *name = screen.field(QStringLiteral("NOME"));
    // Lower case with accents, a quote and a semicolon: all are stored as text, in capitals.
    TypeInto(name, QStringLiteral("d'ávila; cosméticos"));
    // Return on each field moves the cursor on, ending at Confirme after FAX.
    for (const char *col : {"NOME", "ENDERECO", "CIDADE", "ESTADO", "CEP", "CNPJ", "ESTADUAL", "FONE"})
        QTest::keyClick(screen.field(QLatin1String(col)), Qt::Key_Return);
    TypeInto(screen.field(QStringLiteral("FAX")), QStringLiteral("(11) 5555-0000"));
    QTest::keyClick(screen.field(QStringLiteral("FAX")), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), screen.button(QStringLiteral("Confirme")));
    QTest::keyClick(screen.button(QStringLiteral("Confirme")), Qt::Key_Return);
    EXPECT_EQ(column(3, "NOME").toString(), QStringLiteral("D'ÁVILA; COSMÉTICOS"));
    EXPECT_EQ(column(3, "FAX").toString(), QStringLiteral("(11) 5555-0000"));
    EXPECT_TRUE(boxes.texts.isEmpty());

    // Firebird's record version is read before and after a Confirme with nothing changed; the same
    // number means no update was written.
    const qint64 version = ValueOf(mainDb(), QStringLiteral("SELECT RDB$RECORD_VERSION FROM FORNECEDOR WHERE CODIGO = 3")).toLongLong();
    QTest::mouseClick(screen.button(QStringLiteral("Confirme")), Qt::LeftButton); // nothing changed
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT RDB$RECORD_VERSION FROM FORNECEDOR WHERE CODIGO = 3")).toLongLong(),
              version);
}

TEST_F(Suppliers, NavigationDeleteAndLookup)
{
    add(1, QStringLiteral("ABC TINTAS"));
    add(2, QStringLiteral("ZETA"));
    add(5, QStringLiteral("ABRASIVOS"));
    SupplierRegistry screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // Last goes to code 5; Previous then goes back to 2, skipping the missing codes.
    QTest::mouseClick(screen.navigation()->button(Move::Last), Qt::LeftButton);
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000005"));
    QTest::mouseClick(screen.navigation()->button(Move::Previous), Qt::LeftButton);
    EXPECT_EQ(screen.field(QStringLiteral("NOME"))->text(), QStringLiteral("ZETA"));

    MessageBoxes boxes({QStringLiteral("S")});
    QTest::mouseClick(screen.button(QStringLiteral("Excluir")), Qt::LeftButton);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Deseja Excluir Este Registro ?")});
    EXPECT_FALSE(column(2, "NOME").isValid());
    // With 2 deleted, the screen shows the next supplier, 5.
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("000005")); // the next one took its place

    // The lookup lists by name; typing moves to the first name that begins with the text.
    SupplierLookup lookup(mainDb());
    // The lambda drives the lookup while exec() below keeps it open; Return in the search field
    // chooses the current row.
    ModalWatch typing("orlena::SupplierLookup", [](QWidget *w) {
        auto *l = static_cast<SupplierLookup *>(w);
        TypeInto(l->searchEdit(), QStringLiteral("ab"));
        // In name order ABC TINTAS comes before ABRASIVOS, so "ab" stops on it; "abr" then moves
        // to ABRASIVOS.
        EXPECT_EQ(l->currentCell(1), QStringLiteral("ABC TINTAS")); // "AB" in capitals
        TypeInto(l->searchEdit(), QStringLiteral("abr"));
        QTest::keyClick(l->searchEdit(), Qt::Key_Return);
    });
    lookup.exec();
    // The chosen code comes back without padding.
    EXPECT_EQ(lookup.chosenCode(), QStringLiteral("5"));
}

TEST_F(Suppliers, ACodeAnotherDeskTookIsSaidAndTheNextFreeOneOffered)
{
    add(4, QStringLiteral("PRIMEIRA"));
    try {
        // Code 4 is already stored, so this must throw CodeTaken offering 5 and must not add a
        // second row.
        CreateWithCode(conns(), SupplierTable, 4);
        FAIL() << "a second supplier with code 4 was stored";
    } catch (const CodeTaken &e) {
        EXPECT_EQ(e.nextFree, 5);
    }
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("FORNECEDOR")), 1);
}

} // namespace
