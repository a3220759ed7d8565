/*
 * Attaches shared keyboard and input behaviour to plain Qt widgets: case forcing and the decimal
 * comma through textEdited handlers, and Enter handling through an event filter parented to the
 * source widget. It also sets starred password echo, a cut-off tooltip, a masked date field with
 * its parsing, and two small widget factories. Nothing here keeps state of its own, so each
 * behaviour lasts as long as its widget.
 */
#include "ui/fields.h"

#include "common/dates.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace orlena {

namespace {
void ForceCase(QLineEdit *edit, bool upper)
{
    // textEdited fires on user edits, not on setText, so the rewrite below does not call this
    // handler again; the equality check skips text that is already in the right case.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, upper](const QString &text) {
        const QString cased = upper ? text.toUpper() : text.toLower();
        if (cased == text)
            return;
        // Restoring the old cursor position keeps the caret where the user was typing, since
        // setText alone would move it to the end.
        const int pos = edit->cursorPosition();
        edit->setText(cased);
        edit->setCursorPosition(pos);
    });
}
} // namespace

void ForceUpperCase(QLineEdit *edit)
{
    ForceCase(edit, true);
}

void ForceLowerCase(QLineEdit *edit)
{
    ForceCase(edit, false);
}

namespace {
class EnterFilter : public QObject {
public:
    EnterFilter(QObject *parent, QWidget *to, QAbstractButton *press) : QObject(parent), m_to(to), m_press(press) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Keypad Enter carries KeypadModifier, which is masked out here; Shift+Enter or
            // Ctrl+Enter pass through untouched.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                // A button target wins over a focus target; a disabled button still swallows
                // Enter, because the event is consumed below either way.
                if (m_press) {
                    if (m_press->isEnabled())
                        m_press->click();
                } else if (m_to) {
                    m_to->setFocus(Qt::TabFocusReason);
                    if (auto *edit = qobject_cast<QLineEdit *>(m_to))
                        edit->selectAll();
                }
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_to;
    QAbstractButton *m_press;
};
} // namespace

void EnterMovesTo(QWidget *from, QWidget *to)
{
    from->installEventFilter(new EnterFilter(from, to, nullptr));
}

void EnterPresses(QWidget *from, QAbstractButton *button)
{
    from->installEventFilter(new EnterFilter(from, nullptr, button));
}

void EnterWalk(const QList<QWidget *> &fields)
{
    // Pairs each field with the next one. The last field gets no Enter target here, and a list of
    // zero or one field installs nothing.
    for (int i = 0; i + 1 < fields.size(); ++i) {
        EnterMovesTo(fields.at(i), fields.at(i + 1));
        QWidget::setTabOrder(fields.at(i), fields.at(i + 1));
    }
}

void StarPasswordEcho(QLineEdit *edit)
{
    edit->setEchoMode(QLineEdit::Password);
    // The style decides the password character (a dot in most); people here expect "*".
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

void DecimalCommaField(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        // Every '.' in the text becomes ','; for example, typing "1.5" leaves "1,5" with the
        // cursor where it was.
        if (!text.contains(QLatin1Char('.')))
            return;
        const int pos = edit->cursorPosition();
        QString t = text;
        t.replace(QLatin1Char('.'), QLatin1Char(','));
        edit->setText(t);
        edit->setCursorPosition(pos);
    });
}

QString CutText(const QString &caption, int maxLength)
{
    return QStringLiteral("%1: no máximo %2 caracteres; o restante não foi aceito.").arg(caption).arg(maxLength);
}

void TellWhenCut(QLineEdit *edit, const QString &caption)
{
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, caption] {
        // Refusals by a validator or a mask are no cut.
        if (edit->maxLength() <= 0 || edit->text().size() < edit->maxLength())
            return;
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), CutText(caption, edit->maxLength()), edit);
    });
}

void DateMask(QLineEdit *edit)
{
    edit->setInputMask(QStringLiteral("99/99/99;_"));
}

std::optional<QDate> FieldDate(const QLineEdit *edit)
{
    const QString text = edit->text();
    // A leftover '_' blank or fewer than eight characters means an incomplete date, so "12/05/__"
    // gives nullopt without parsing; a complete text still relies on ParseDateText to refuse an
    // impossible day or month.
    if (text.contains(QLatin1Char('_')) || text.trimmed().size() < 8)
        return std::nullopt;
    return ParseDateText(text);
}

void SetFieldDate(QLineEdit *edit, const QDate &date)
{
    edit->setText(date.isValid() ? ShortDateText(date) : QString());
}

QWidget *MakeHeader(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, QColor(0, 64, 64));
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    QFont f = label->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.25);
    label->setFont(f);
    label->setMinimumHeight(34);
    return label;
}

QToolButton *LookupButton(const char *name, const QString &tip, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QStringLiteral("..."));
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace orlena
