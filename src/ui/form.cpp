/*
 * Builds every screen's layout from two helpers. ScreenFrame stacks the header, the body, an
 * optional toolbar made on first use and a bottom button row. FormRows fills a grid with
 * right-aligned captions and fields, recording each focusable field in order. enterWalk or
 * enterWalkPressing must run after the last row is added, since they wire Enter and Tab over the
 * fields recorded so far.
 */
#include "ui/form.h"

#include "ui/fields.h"
#include "ui/messagebox.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orlena {

int WidthForChars(const QWidget *widget, int chars)
{
    const QFontMetrics fm(widget->font());
    // Measures `chars` letters N, keeps nine tenths of that and adds 14 pixels; for example, if
    // ten N measure 100 pixels, a 10-character field is 104 pixels wide.
    return fm.horizontalAdvance(QString(chars, QLatin1Char('N'))) * 9 / 10 + 14;
}

ScreenFrame::ScreenFrame(QDialog *dialog, const QString &header) : m_dialog(dialog)
{
    m_outer = new QVBoxLayout(dialog);
    m_outer->setContentsMargins(0, 0, 0, 12);
    m_outer->setSpacing(12);
    m_outer->addWidget(MakeHeader(header, dialog));
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(18, 0, 18, 0);
    m_body->setSpacing(10);
    m_outer->addLayout(m_body, 1);
    m_buttons = new QHBoxLayout;
    m_buttons->setContentsMargins(18, 0, 18, 0);
    m_buttons->addStretch();
    m_outer->addLayout(m_buttons);
}

QHBoxLayout *ScreenFrame::toolbar()
{
    if (!m_toolbar) {
        m_toolbar = new QHBoxLayout;
        m_toolbar->setContentsMargins(18, 0, 18, 0);
        m_toolbar->setSpacing(6);
        m_toolbar->addStretch();
        m_outer->insertLayout(1, m_toolbar); // right under the header
    }
    return m_toolbar;
}

QPushButton *ScreenFrame::addToolButton(const QString &caption, const char *objectName)
{
    auto *b = new QPushButton(caption, m_dialog);
    if (objectName)
        b->setObjectName(QLatin1String(objectName));
    // autoDefault is off so the dialog does not press a button just because it has the focus;
    // EnterPresses wires Enter explicitly, and its filter consumes the key first.
    b->setAutoDefault(false);
    EnterPresses(b, b);
    addToolWidget(b);
    return b;
}

void ScreenFrame::addToolWidget(QWidget *widget)
{
    QHBoxLayout *row = toolbar();
    // Inserting before the trailing stretch keeps tool widgets in call order from the left: with
    // [A, stretch], B goes in at index 1, giving [A, B, stretch].
    row->insertWidget(row->count() - 1, widget);
}

QPushButton *ScreenFrame::addButton(const QString &caption, const char *objectName)
{
    auto *b = new QPushButton(caption, m_dialog);
    if (objectName)
        b->setObjectName(QLatin1String(objectName));
    b->setAutoDefault(false);
    // With the focus on it, Enter presses it, as the keyboard user expects.
    EnterPresses(b, b);
    b->setMinimumWidth(110);
    // After buttonsFromLeft, each new button goes just before the stretch and so lines up from the
    // left; before it, each is appended after the stretch at the right end.
    if (m_fromLeft)
        m_buttons->insertWidget(m_buttons->count() - 1, b); // before the stretch
    else
        m_buttons->addWidget(b);
    return b;
}

void ScreenFrame::buttonsFromLeft()
{
    m_fromLeft = true;
}

FormRows::FormRows(QWidget *owner) : m_owner(owner), m_grid(new QGridLayout)
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(10);
    m_grid->setVerticalSpacing(8);
}

int FormRows::placeRow(const QString &caption, QWidget *buddy)
{
    auto *label = new QLabel(caption, m_owner);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(buddy);
    m_grid->addWidget(label, m_row, m_column * 2);
    // Returns the row just used and advances, so the caller places its field on that same row.
    return m_row++;
}

QLineEdit *FormRows::line(const QString &caption, int chars, const char *objectName)
{
    auto *edit = new QLineEdit(m_owner);
    if (objectName)
        edit->setObjectName(QLatin1String(objectName));
    // With chars 0 no maxLength is set and the width stays unbounded, so add() lets the field
    // stretch.
    if (chars > 0) {
        edit->setMaxLength(chars);
        edit->setFixedWidth(WidthForChars(edit, chars));
        // A long paste keeps what fits, and the operator sees that the rest was not taken.
        TellWhenCut(edit, caption);
    }
    add(caption, edit);
    return edit;
}

QWidget *FormRows::add(const QString &caption, QWidget *field)
{
    const int row = placeRow(caption, field);
    // A field with a fixed or capped width stays left-aligned at its own size, while one with the
    // default unbounded maximum fills its column, which then gets the stretch.
    const bool stretches = field->maximumWidth() >= QWIDGETSIZE_MAX;
    m_grid->addWidget(field, row, m_column * 2 + 1, stretches ? Qt::Alignment() : Qt::AlignLeft);
    if (stretches)
        m_grid->setColumnStretch(m_column * 2 + 1, 1);
    // Only focusable fields join the Enter walk, so a plain label is skipped.
    if (field->focusPolicy() != Qt::NoFocus)
        m_fields << field;
    return field;
}

void FormRows::add(const QString &caption, QLayout *fields, QWidget *focusField)
{
    const int row = placeRow(caption, focusField);
    m_grid->addLayout(fields, row, m_column * 2 + 1, Qt::AlignLeft);
    // A null focusField leaves the row out of the walk and gives its caption no buddy.
    if (focusField)
        m_fields << focusField;
}

void FormRows::nextColumn()
{
    ++m_column;
    m_row = 0;
}

void FormRows::enterWalk(QWidget *after)
{
    EnterWalk(m_fields);
    if (m_fields.isEmpty() || !after)
        return;
    EnterMovesTo(m_fields.last(), after);
    QWidget::setTabOrder(m_fields.last(), after);
}

void FormRows::enterWalkPressing(QAbstractButton *button)
{
    // enterWalk(nullptr) wires every field but the last, which then presses the button instead of
    // moving on.
    enterWalk(nullptr);
    if (m_fields.isEmpty() || !button)
        return;
    EnterPresses(m_fields.last(), button);
    QWidget::setTabOrder(m_fields.last(), button);
}

std::pair<QLineEdit *, QLineEdit *> AddPeriodRow(FormRows &rows, const QString &caption)
{
    QWidget *owner = rows.owner();
    auto *from = new QLineEdit(owner);
    from->setObjectName(QStringLiteral("de"));
    auto *to = new QLineEdit(owner);
    to->setObjectName(QStringLiteral("ate"));
    for (QLineEdit *e : {from, to}) {
        DateMask(e);
        e->setFixedWidth(WidthForChars(e, 9));
    }
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(from);
    row->addWidget(new QLabel(QStringLiteral("a"), owner));
    row->addWidget(to);
    row->addStretch();
    rows.add(caption, row, from);
    EnterMovesTo(from, to);
    QWidget::setTabOrder(from, to);
    return {from, to};
}

std::optional<std::pair<QDate, QDate>> ReadPeriod(QLineEdit *from, QLineEdit *to, const QString &wrongDate,
                                                  QWidget *parent)
{
    for (QLineEdit *field : {from, to}) {
        if (!FieldDate(field)) {
            // Only the first failing field is reported; with both fields empty, the focus goes to
            // `from` alone.
            ShowMessageBox(QStringLiteral("ATENÇÃO"), wrongDate, QStringLiteral("1"), QString(), parent);
            field->setFocus();
            field->selectAll();
            return std::nullopt;
        }
    }
    // Both dates exist here, because the loop returns on any missing one.
    return std::make_pair(*FieldDate(from), *FieldDate(to));
}

QGroupBox *ChoiceBox(const QString &title, const QList<QRadioButton *> &choices, int checked, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    auto *column = new QVBoxLayout(box);
    auto *group = new QButtonGroup(box);
    for (QRadioButton *c : choices) {
        c->setParent(box);
        column->addWidget(c);
        group->addButton(c);
    }
    // `checked` indexes `choices`, and the button group keeps only one of them chosen.
    choices.at(checked)->setChecked(true);
    return box;
}

} // namespace orlena
