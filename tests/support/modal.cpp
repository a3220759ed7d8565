#include "modal.h"

#include "ui/messagebox.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace orlena::test {

ModalWatch::ModalWatch(const char *className, std::function<void(QWidget *)> action)
{
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this, className, action] {
        if (m_busy)
            return; // the action is itself waiting in a nested window
        QPointer<QWidget> w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || (className && *className && !w->inherits(className)))
            return;
        m_busy = true;
        ++m_seen;
        QPointer<QWidget> owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
        // A window manager activates the dialog that opens; the offscreen platform may not.
        if (!w->isActiveWindow())
            QApplication::setActiveWindow(w);
        action(w);
        if (w && w->isVisible() && QApplication::activeModalWidget() == w) {
            m_leftOpen = true;
            if (auto *d = qobject_cast<QDialog *>(w.data()))
                d->reject();
        }
        // The offscreen platform has no window manager to give the window under a closed
        // dialog its activation back; without it that window's fields get no focus events.
        // Its own focus changes for the dialog arrive queued: they are taken first, or one of
        // them could make the closed dialog the active window again after this.
        QCoreApplication::processEvents();
        if (owner && owner->isVisible() && (!w || !w->isVisible()))
            QApplication::setActiveWindow(owner);
        m_busy = false;
    });
    m_timer.start();
}

MessageBoxes::MessageBoxes(QStringList answersToGive)
    : answers(std::move(answersToGive)), m_watch("orlena::MessageBoxDialog", [this](QWidget *w) {
          auto *box = static_cast<MessageBoxDialog *>(w);
          const bool question = box->leftButton()->isVisibleTo(box);
          texts << box->messageLabel()->text();
          failure << (box->isAlert() && !question);
          const bool no = question && !answers.isEmpty() && answers.takeFirst() != QLatin1String("S");
          QTest::mouseClick(no ? box->leftButton() : box->rightButton(), Qt::LeftButton);
      })
{
}

QStringList MessageBoxes::failures() const
{
    QStringList list;
    for (int i = 0; i < texts.size(); ++i)
        if (failure.at(i))
            list << texts.at(i);
    return list;
}

QStringList MessageBoxes::notices() const
{
    QStringList list;
    for (int i = 0; i < texts.size(); ++i)
        if (!failure.at(i))
            list << texts.at(i);
    return list;
}

void MessageBoxes::clear()
{
    texts.clear();
    failure.clear();
}

void TypeInto(QWidget *field, const QString &text)
{
    if (QApplication::focusWidget() != field)
        field->setFocus(Qt::TabFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->selectAll();
    // QTest's own keyClicks knows only ASCII, and salon names carry accents.
    for (QChar ch : text) {
        if (ch.unicode() < 128)
            QTest::keyClick(field, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

QString LabelsText(QWidget *widget)
{
    QStringList texts;
    for (QLabel *l : widget->findChildren<QLabel *>())
        texts << l->text();
    return texts.join(QLatin1Char('\n'));
}

} // namespace orlena::test
