/*
 * Builds a tabbed bar of large icon buttons and drives it from the keyboard. Each tab page is a
 * horizontal row that ends in a stretch, so new buttons are inserted just before that stretch and
 * stay packed to the left. The bar installs itself as the event filter of every button it adds,
 * which is how Enter and the arrow keys reach eventFilter. buttons() reads a tab's buttons back
 * from its layout, and both showTab and the arrow keys walk that list, skipping disabled buttons.
 */
#include "ui/ribbon.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace orlena {

// Only captions longer than 14 characters are split, and only at one blank: the one nearest the
// middle, with ties going to the earlier blank. Example: "Contas a Receber" is 16 long, so middle
// is 8; the blanks are at 6 and 8, so 8 wins and the result is "Contas a\nReceber".
QString RibbonButtonText(const QString &caption)
{
    const QString text = caption.trimmed();
    if (text.size() <= 14)
        return text;
    const int middle = text.size() / 2;
    int best = -1;
    for (int i = 0; i < text.size(); ++i)
        if (text.at(i) == QLatin1Char(' ') && (best < 0 || qAbs(i - middle) < qAbs(best - middle)))
            best = i;
    // A long caption with no blank is shown on one line, unbroken.
    if (best < 0)
        return text;
    return text.left(best).trimmed() + QLatin1Char('\n') + text.mid(best + 1).trimmed();
}

Ribbon::Ribbon(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(this);
    m_tabs->setDocumentMode(true);
    m_tabs->setUsesScrollButtons(true);
    layout->addWidget(m_tabs);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Alt+1 to Alt+9 map to tab indices 0 to 8; showTab ignores any index past the last tab.
    for (int i = 0; i < 9; ++i) {
        auto *shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + i)), this);
        // Window context lets the shortcuts fire whatever widget of the window has the focus.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, i]() { showTab(i); });
    }
}

void Ribbon::addTab(const QString &title)
{
    auto *p = new QWidget(m_tabs);
    p->setObjectName(title);
    auto *row = new QHBoxLayout(p);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(2);
    // The stretch is always the last item of the row; addButton relies on that to insert buttons
    // ahead of it.
    row->addStretch();
    m_tabs->addTab(p, title);
}

// Looks tabs up by their shown text, so with two tabs of the same title the first one is returned.
QWidget *Ribbon::page(const QString &tab) const
{
    for (int i = 0; i < m_tabs->count(); ++i)
        if (m_tabs->tabText(i) == tab)
            return m_tabs->widget(i);
    return nullptr;
}

QStringList Ribbon::tabTitles() const
{
    QStringList titles;
    for (int i = 0; i < m_tabs->count(); ++i)
        titles << m_tabs->tabText(i);
    return titles;
}

QToolButton *Ribbon::addButton(const QString &tab, const QString &caption, const QIcon &icon)
{
    QWidget *p = page(tab);
    Q_ASSERT(p);
    auto *b = new QToolButton(p);
    b->setText(RibbonButtonText(caption));
    b->setAccessibleName(caption);
    b->setToolTip(caption.trimmed());
    b->setIcon(icon);
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setMinimumWidth(84);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // Without this filter, Enter and the arrow keys would not be handled on the button.
    b->installEventFilter(this);
    auto *row = static_cast<QHBoxLayout *>(p->layout());
    row->insertWidget(row->count() - 1, b); // before the closing stretch
    return b;
}

QMenu *Ribbon::addMenuButton(const QString &tab, const QString &caption, const QIcon &icon)
{
    QToolButton *b = addButton(tab, caption, icon);
    auto *menu = new QMenu(b);
    b->setMenu(menu);
    // InstantPopup opens the menu on a plain click instead of needing the arrow part of the
    // button.
    b->setPopupMode(QToolButton::InstantPopup);
    return menu;
}

QList<QToolButton *> Ribbon::buttons(int tab) const
{
    QList<QToolButton *> list;
    QWidget *p = m_tabs->widget(tab);
    if (!p)
        return list;
    auto *row = p->layout();
    // The closing stretch has no widget, so the cast yields null and the stretch is skipped.
    for (int i = 0; i < row->count(); ++i)
        if (auto *b = qobject_cast<QToolButton *>(row->itemAt(i)->widget()))
            list << b;
    return list;
}

void Ribbon::showTab(int index)
{
    if (index < 0 || index >= m_tabs->count())
        return;
    m_tabs->setCurrentIndex(index);
    // Focus goes to the first enabled button; with none enabled it stays where it was.
    for (QToolButton *b : buttons(index))
        if (b->isEnabled()) {
            b->setFocus(Qt::ShortcutFocusReason);
            break;
        }
}

bool Ribbon::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<QToolButton *>(watched);
    if (button && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (button->menu())
                button->showMenu();
            else
                button->click();
            // Consumed, so the key does not go on to the button's own handling as well.
            return true;
        }
        if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) {
            const QList<QToolButton *> row = buttons(m_tabs->currentIndex());
            int i = row.indexOf(button);
            const int step = key->key() == Qt::Key_Left ? -1 : 1;
            // Wraps around the row and tries each button at most once. Example: 3 buttons, focus
            // on index 0, Left gives (0 - 1 + 3) % 3 = 2. If every button is disabled, focus
            // stays, but the key is still consumed.
            for (int n = 0; n < row.size(); ++n) {
                i = (i + step + row.size()) % row.size();
                if (row.at(i)->isEnabled()) {
                    row.at(i)->setFocus(Qt::TabFocusReason);
                    break;
                }
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace orlena
