/*
 * Tests MessageBoxDialog and ShowMessageBox: the buttons each kind shows and what each answer
 * returns, that typed letters never answer, the header colour chosen by style, the title text, the
 * size derived from line count and wrapping, and centring over a parent. ShowMessageBox blocks in
 * its own modal loop, so runBox acts on the box from timers that fire inside that loop. Tests that
 * only need layout or drawing construct the dialog directly, show it and inspect its labels and
 * buttons.
 */
#include "ui/messagebox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

using orlena::MessageBoxDialog;
using orlena::ShowMessageBox;

namespace {

// Runs ShowMessageBox and, once its box is the active modal window, hands the box to `act`
// (which clicks or types). If `act` fails to close the box, a safety timer rejects it so the
// test reports a failure instead of hanging.
struct BoxRun {
    // What ShowMessageBox returned once its box closed.
    QString result;
    // Set before act runs, so act is called at most once even if the box stays open across several
    // polls.
    bool acted = false;
    // Set only when the 5-second timer had to close the box.
    bool timedOut = false;
};

// Both timers are locals started just before ShowMessageBox, whose modal loop lets them fire. They
// are destroyed on return, so nothing fires into a later test.
BoxRun runBox(const QString &title, const QString &text, const QString &kind, const QString &style,
              const std::function<void(MessageBoxDialog *)> &act)
{
    BoxRun run;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // qobject_cast yields null while no box of this type is the active modal widget, so polls
        // before the box shows do nothing.
        auto *box = qobject_cast<MessageBoxDialog *>(QApplication::activeModalWidget());
        if (!box || run.acted)
            return;
        run.acted = true;
        act(box);
    });
    QTimer safety;
    safety.setSingleShot(true);
    // After 5 seconds this rejects a box that is still open. A rejected box returns its message
    // text, so a test expecting S or N then fails instead of hanging.
    QObject::connect(&safety, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<MessageBoxDialog *>(QApplication::activeModalWidget())) {
            run.timedOut = true;
            box->reject();
        }
    });
    poll.start();
    safety.start(5000);
    run.result = ShowMessageBox(title, text, kind, style);
    return run;
}

// Where a real key press lands: the widget holding the focus inside the box.
QWidget *keyTarget(MessageBoxDialog *box)
{
    // Falls back to the box itself when nothing inside it has the focus.
    return box->focusWidget() ? box->focusWidget() : box;
}

// Kind "1" is a notice: one visible button, Ok, on the right and focused, answering "S". The box
// has no frame and its window type is a plain dialog.
TEST(MessageBox, NoticeHasOnlyOkAndAnswersS)
{
    bool leftVisible = true;
    QString rightText;
    bool rightFocused = false;
    Qt::WindowFlags flags;
    const BoxRun run = runBox(QStringLiteral("Aviso"), QStringLiteral("Cliente gravado."), QStringLiteral("1"),
                              QString(), [&](MessageBoxDialog *box) {
                                  leftVisible = box->leftButton()->isVisible();
                                  rightText = box->rightButton()->text();
                                  rightFocused = box->focusWidget() == box->rightButton();
                                  flags = box->windowFlags();
                                  QTest::mouseClick(box->rightButton(), Qt::LeftButton);
                              });
    ASSERT_TRUE(run.acted);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.result, QStringLiteral("S"));
    EXPECT_FALSE(leftVisible);
    EXPECT_EQ(rightText, QStringLiteral("Ok"));
    EXPECT_TRUE(rightFocused);
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    // Masking with Qt::WindowType_Mask compares only the window type and ignores hint flags such
    // as the frameless one.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
}

// Kind "2" is a question: Não on the left, Sim on the right with the initial focus, and each click
// gives its letter.
TEST(MessageBox, QuestionButtonsAnswerSAndN)
{
    struct Case {
        const char *name;
        bool clickRight;
        const char *expected;
    };
    const Case cases[] = {{"Sim", true, "S"}, {"Não", false, "N"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString leftText, rightText;
        bool leftVisible = false;
        bool rightFocused = false;
        const BoxRun run = runBox(QStringLiteral("Pergunta"), QStringLiteral("Excluir o agendamento?"),
                                  QStringLiteral("2"), QString(), [&](MessageBoxDialog *box) {
                                      leftText = box->leftButton()->text();
                                      rightText = box->rightButton()->text();
                                      leftVisible = box->leftButton()->isVisible();
                                      rightFocused = box->focusWidget() == box->rightButton();
                                      QTest::mouseClick(c.clickRight ? box->rightButton() : box->leftButton(),
                                                        Qt::LeftButton);
                                  });
        ASSERT_TRUE(run.acted);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.result, QString::fromUtf8(c.expected));
        EXPECT_TRUE(leftVisible);
        EXPECT_EQ(leftText, QStringLiteral("Não"));
        EXPECT_EQ(rightText, QStringLiteral("Sim"));
        EXPECT_TRUE(rightFocused);
    }
}

TEST(MessageBox, RightButtonIsRightOfLeftButton)
{
    // Built directly rather than through runBox, since only the laid-out positions are checked.
    MessageBoxDialog box(QStringLiteral("Pergunta"), QStringLiteral("Continuar?"), QStringLiteral("0"), QString());
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_LT(box.leftButton()->geometry().right(), box.rightButton()->geometry().left());
}

TEST(MessageBox, KeyboardAnswers)
{
    struct Case {
        const char *name;
        const char *kind;
        std::function<void(MessageBoxDialog *)> keys;
        const char *expected;
    };
    const QString text = QStringLiteral("Confirma o fechamento do caixa?");
    // Return and Enter answer for whichever button has the focus, so moving the focus to Não turns
    // Enter into "N". Escape in either kind expects no letter.
    const Case cases[] = {
        {"Return on initial focus", "2",
         [](MessageBoxDialog *b) { QTest::keyClick(keyTarget(b), Qt::Key_Return); }, "S"},
        {"Enter on Não after moving focus", "2",
         [](MessageBoxDialog *b) {
             b->leftButton()->setFocus(Qt::TabFocusReason);
             // Keypad Enter carries KeypadModifier, as a real keypad press would.
             QTest::keyClick(keyTarget(b), Qt::Key_Enter, Qt::KeypadModifier);
         },
         "N"},
        {"Escape in question", "2", [](MessageBoxDialog *b) { QTest::keyClick(keyTarget(b), Qt::Key_Escape); },
         nullptr},
        {"Escape in notice", "1", [](MessageBoxDialog *b) { QTest::keyClick(keyTarget(b), Qt::Key_Escape); },
         nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const BoxRun run = runBox(QStringLiteral("Caixa"), text, QString::fromLatin1(c.kind), QString(), c.keys);
        ASSERT_TRUE(run.acted);
        EXPECT_FALSE(run.timedOut);
        // A null expected letter means the box was dismissed, and ShowMessageBox then returns the
        // message text itself.
        EXPECT_EQ(run.result, c.expected ? QString::fromUtf8(c.expected) : text);
    }
}

TEST(MessageBox, TypedCharactersNeverAnswer)
{
    // The buttons have no mnemonic: someone typing a name when the box comes up ("NOME", "SILVA",
    // "ANA MARIA") must find the box still open, whatever letter, digit or blank came first.
    struct Case {
        const char *name;
        const char *kind;
        QString typed;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"N in question", "2", QStringLiteral("N"), Qt::NoModifier},
        {"S in question", "2", QStringLiteral("S"), Qt::NoModifier},
        {"shifted N in question", "2", QStringLiteral("N"), Qt::ShiftModifier},
        {"a name with a blank in question", "2", QStringLiteral("ANA MARIA"), Qt::NoModifier},
        {"digits in question", "2", QStringLiteral("12"), Qt::NoModifier},
        {"Ctrl+S in question", "2", QStringLiteral("S"), Qt::ControlModifier},
        {"O in notice", "1", QStringLiteral("O"), Qt::NoModifier},
        {"S in notice", "1", QStringLiteral("S"), Qt::NoModifier},
        {"a blank in notice", "1", QStringLiteral(" "), Qt::NoModifier},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool stillOpen = false;
        const QString text = QStringLiteral("Texto da mensagem");
        const BoxRun run = runBox(QStringLiteral("Teste"), text, QString::fromLatin1(c.kind), QString(),
                                  [&](MessageBoxDialog *box) {
                                      // Each character goes to the focus widget, looked up again
                                      // in case a key moved the focus.
                                      for (QChar ch : c.typed) {
                                          QWidget *target = keyTarget(box);
                                          // toLatin1 selects the char overload of keyClick; every
                                          // character typed here is ASCII.
                                          QTest::keyClick(target, ch.toLatin1(), c.modifiers);
                                      }
                                      stillOpen = box->isVisible();
                                      // Visibility is read before rejecting. The reject ends the
                                      // modal loop, so the result is the message text.
                                      box->reject();
                                  });
        ASSERT_TRUE(run.acted);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(run.result, text);
    }
}

TEST(MessageBox, HeaderColourFollowsStyle)
{
    const QColor maroon(128, 0, 0);
    const QColor teal(0, 64, 64);
    struct Case {
        const char *style;
        bool alert;
    };
    // Style "1" or "alerta", in any letter case, selects the alert header. Anything else gives the
    // normal one, including an empty style, "2" or the English "alert".
    const Case cases[] = {
        {"1", true}, {"alerta", true}, {"ALERTA", true}, {"Alerta", true},
        {"NORMAL", false}, {"", false}, {"2", false}, {"alert", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style);
        MessageBoxDialog box(QStringLiteral("Título"), QStringLiteral("Mensagem"), QStringLiteral("1"),
                             QString::fromUtf8(c.style));
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        EXPECT_EQ(box.isAlert(), c.alert);
        const QColor expected = c.alert ? maroon : teal;
        // Check what is drawn, not just what is configured.
        const QImage header = box.headerLabel()->grab().toImage();
        ASSERT_FALSE(header.isNull());
        EXPECT_EQ(QColor(header.pixel(2, 2)), expected);
        EXPECT_EQ(QColor(header.pixel(header.width() - 3, header.height() - 3)), expected);
        // The outline of the box uses the header colour as well.
        const QImage whole = box.grab().toImage();
        // The leftmost pixel at mid-height and the bottom-right corner pixel both lie on the
        // outline.
        EXPECT_EQ(QColor(whole.pixel(0, whole.height() / 2)), expected);
        EXPECT_EQ(QColor(whole.pixel(whole.width() - 1, whole.height() - 1)), expected);
    }
}

TEST(MessageBox, HeaderShowsTrimmedCapitalisedTitleInWhiteBold)
{
    // Leading and trailing blanks are trimmed and the text is upper-cased, accented letters
    // included.
    MessageBoxDialog box(QStringLiteral("  atenção: agenda cheia  "), QStringLiteral("x"), QStringLiteral("1"),
                         QString());
    EXPECT_EQ(box.headerLabel()->text(), QStringLiteral("ATENÇÃO: AGENDA CHEIA"));
    EXPECT_TRUE(box.headerLabel()->font().bold());
    EXPECT_EQ(box.headerLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
}

TEST(MessageBox, HeightFollowsLineCount)
{
    struct Case {
        const char *name;
        QString text;
        int lines;
    };
    // CR LF and a lone LF each count as one break, an empty line between breaks still takes a
    // line, and empty text is given one line. The window adds ExtraHeight to the message area,
    // while its width stays at Width.
    const Case cases[] = {
        {"one line", QStringLiteral("Horário confirmado."), 1},
        {"CR LF", QStringLiteral("Primeira linha\r\nSegunda linha"), 2},
        {"lone LF", QStringLiteral("Primeira linha\nSegunda linha"), 2},
        {"three lines", QStringLiteral("Um\r\nDois\r\nTrês"), 3},
        {"blank line between", QStringLiteral("Um\r\n\r\nTrês"), 3},
        {"empty", QString(), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxDialog box(QStringLiteral("Teste"), c.text, QStringLiteral("1"), QString());
        // For example, "Um\r\n\r\nTrês" gives 3 lines, so the area is 3 * LineHeight.
        const int area = c.lines * MessageBoxDialog::LineHeight;
        EXPECT_EQ(box.messageAreaHeight(), area);
        EXPECT_EQ(box.height(), area + MessageBoxDialog::ExtraHeight);
        EXPECT_EQ(box.width(), MessageBoxDialog::Width);

        // Once laid out, the message really gets that area and the window keeps its height.
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        EXPECT_EQ(box.height(), area + MessageBoxDialog::ExtraHeight);
        EXPECT_EQ(box.messageLabel()->height(), area);
        EXPECT_EQ(box.messageLabel()->alignment(), Qt::AlignCenter);
        // The label shows the text without its carriage returns.
        EXPECT_FALSE(box.messageLabel()->text().contains(QLatin1Char('\r')));
        // Header on top, message below it, buttons below the message.
        EXPECT_LT(box.headerLabel()->geometry().bottom(), box.messageLabel()->geometry().top());
        EXPECT_LT(box.messageLabel()->geometry().bottom(), box.rightButton()->geometry().top());
    }
}

TEST(MessageBox, LongLinesWrapAndGrowTheBox)
{
    // A word wider than half the message area can never share a line with another such word, so
    // n of them on one text line wrap into exactly n lines.
    MessageBoxDialog probe(QStringLiteral("Teste"), QStringLiteral("x"), QStringLiteral("1"), QString());
    const QFontMetrics fm(probe.messageLabel()->font());
    QString word;
    // Lengthens the word one m at a time until it is wider than 60% of MessageWidth, which is more
    // than half, so two such words never fit side by side.
    while (fm.horizontalAdvance(word) <= MessageBoxDialog::MessageWidth * 6 / 10)
        word += QLatin1Char('m');
    // The word must still fit alone on a line, or it would break by itself and the line counts
    // would be off.
    ASSERT_LT(fm.horizontalAdvance(word), MessageBoxDialog::MessageWidth);

    for (int words = 1; words <= 4; ++words) {
        SCOPED_TRACE(words);
        QStringList parts;
        for (int i = 0; i < words; ++i)
            parts << word;
        const QString text = parts.join(QLatin1Char(' '));
        MessageBoxDialog box(QStringLiteral("Teste"), text, QStringLiteral("1"), QString());
        // Wrapping counts towards the height exactly like explicit breaks: 1 to 4 words give 1 to
        // 4 lines.
        EXPECT_EQ(box.messageAreaHeight(), words * MessageBoxDialog::LineHeight);
        EXPECT_EQ(box.height(), words * MessageBoxDialog::LineHeight + MessageBoxDialog::ExtraHeight);

        // A line break after a wrapped line adds one more line.
        MessageBoxDialog withBreak(QStringLiteral("Teste"), text + QStringLiteral("\r\nfim"), QStringLiteral("1"),
                                   QString());
        EXPECT_EQ(withBreak.messageAreaHeight(), (words + 1) * MessageBoxDialog::LineHeight);
    }
}

TEST(MessageBox, CentredOverParent)
{
    QWidget parent;
    parent.setGeometry(60, 80, 600, 400);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));

    MessageBoxDialog box(QStringLiteral("Teste"), QStringLiteral("Centro"), QStringLiteral("1"), QString(),
                         &parent);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // Centres are compared on frame geometries, and one pixel of difference is allowed for halving
    // odd sizes.
    const QPoint expected = parent.frameGeometry().center();
    const QPoint actual = box.frameGeometry().center();
    EXPECT_LE(std::abs(actual.x() - expected.x()), 1);
    EXPECT_LE(std::abs(actual.y() - expected.y()), 1);
}

} // namespace
