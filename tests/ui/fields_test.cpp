// Field behaviours shared by every screen, typed as the reception types.
#include "ui/fields.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace orlena;

// Types into a field of 40 characters, then pastes 1000, and expects the cut to be reported in a
// tooltip naming the field and its limit. A masked field then checks that a refused keystroke is
// not reported.
TEST(Fields, AFieldThatCannotTakeAllOfAPasteSaysSoAtTheField)
{
    QWidget window;
    auto *edit = new QLineEdit(&window);
    edit->setMaxLength(40);
    TellWhenCut(edit, QStringLiteral("Produto"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();

    QTest::keyClicks(edit, QStringLiteral("ESMALTE"));
    EXPECT_FALSE(QToolTip::isVisible()); // room left: nothing to say

    QApplication::clipboard()->setText(QString(1000, QLatin1Char('A')));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text().size(), 40);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), CutText(QStringLiteral("Produto"), 40));
    // Pins the exact wording as well, so a change to CutText shows up here and not only on screen.
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Produto: no máximo 40 caracteres; o restante não foi aceito."));

    // A mask's refusal of a letter is no cut.
    QToolTip::hideText();
    // Waits until the earlier tooltip is gone, so the final check cannot see it.
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    auto *masked = new QLineEdit(&window);
    masked->setInputMask(QStringLiteral("99/99/99;_"));
    TellWhenCut(masked, QStringLiteral("Data"));
    masked->setFocus();
    // The mask takes digits only, so X is refused and the text does not change.
    QTest::keyClick(masked, Qt::Key_X);
    EXPECT_FALSE(QToolTip::isVisible());
}
