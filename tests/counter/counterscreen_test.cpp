// The counter worked as the reception does: comandas opened by number or "N", lines launched
// from the entry band, lookups, the closing screen, and the comanda maintenance dialogs.
#include "counter/counterscreen.h"
#include "dbfixture.h"
#include "modal.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

class Counter : public LocalDbTest {
protected:
    void SetUp() override
    {
        LocalDbTest::SetUp();
        session.connections = &conns();
        session.OperatorName = QStringLiteral("ADMIN");
        session.OperatorProfile = QStringLiteral("S");
    }
    Session session;
};

} // namespace

TEST_F(Counter, LeavingByTheRibbon)
{
    CounterScreen counter(session);
    MessageBoxes boxes;
    ModalWatch watch("orlena::CounterScreen", [](QWidget *d) {
        static_cast<CounterScreen *>(d)->reject();
    });
    counter.exec();
    EXPECT_EQ(watch.seen(), 1);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("|       Caixa Fechado...  Favor Abrir primeiro o Caixa.       |")});
}
