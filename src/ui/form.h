#pragma once
// How a screen is laid out, written once: the header strip, the body, the button row along the
// bottom, and "label + field" rows. Every dialog builds itself from these so that all screens
// look and walk alike.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

class QAbstractButton;
class QBoxLayout;
class QDialog;
class QGroupBox;
class QGridLayout;
class QHBoxLayout;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QWidget;

namespace orlena {

// Room for `chars` capitals in the widget's font, so that a full field shows its whole text.
int WidthForChars(const QWidget *widget, int chars);

// A framed column of choices under `title`, one of them chosen at a time, the one at `checked`
// chosen now.
QGroupBox *ChoiceBox(const QString &title, const QList<QRadioButton *> &choices, int checked, QWidget *parent);

// The frame of a screen: header strip on top, a body with margins, a button row at the bottom.
class ScreenFrame {
public:
    ScreenFrame(QDialog *dialog, const QString &header);

    QVBoxLayout *body() const { return m_body; }
    // The toolbar under the header, made on first use: buttons and widgets from left to right
    // (a registry puts its record navigation and its "Novo", "Excluir" ... here).
    QPushButton *addToolButton(const QString &caption, const char *objectName = nullptr);
    void addToolWidget(QWidget *widget);
    // A button at the right end of the button row. Enter presses it only while it has the
    // focus: in a field Enter belongs to the field (see FormRows::enterWalk).
    QPushButton *addButton(const QString &caption, const char *objectName = nullptr);
    // Further buttons start at the left of the row instead.
    void buttonsFromLeft();

private:
    QDialog *m_dialog;
    QHBoxLayout *toolbar();
    QVBoxLayout *m_outer = nullptr;
    QVBoxLayout *m_body = nullptr;
    QHBoxLayout *m_toolbar = nullptr;
    QHBoxLayout *m_buttons = nullptr;
    bool m_fromLeft = false;
};

// "Label + field" rows: captions right-aligned in one column, fields left-aligned beside them,
// each line field as wide as the text it takes.
class FormRows {
public:
    explicit FormRows(QWidget *owner);

    QGridLayout *layout() const { return m_grid; }
    QWidget *owner() const { return m_owner; }

    // A line field of at most `chars` characters (0: no limit, the field stretches).
    QLineEdit *line(const QString &caption, int chars, const char *objectName = nullptr);
    // Any other field under a caption; it joins the Enter walk when it takes the focus.
    QWidget *add(const QString &caption, QWidget *field);
    // A row of several widgets (a field and its button) under one caption.
    void add(const QString &caption, QLayout *fields, QWidget *focusField);
    // Further rows start a new pair of columns to the right.
    void nextColumn();

    // The fields in the order they were added.
    const QList<QWidget *> &fields() const { return m_fields; }

    // Enter (and Tab) walks the fields in the order they were added; from the last field Enter
    // moves the focus to `after`, or presses it with enterWalkPressing.
    void enterWalk(QWidget *after = nullptr);
    void enterWalkPressing(QAbstractButton *button);

private:
    int placeRow(const QString &caption, QWidget *buddy);
    QWidget *m_owner;
    QGridLayout *m_grid;
    QList<QWidget *> m_fields;
    int m_row = 0;
    int m_column = 0;
};

// "<caption>" from "a" to: two masked date fields (dd/mm/yy) on one row of `rows`; Enter walks
// from the first to the second. The caller decides where Enter goes from the second.
std::pair<QLineEdit *, QLineEdit *> AddPeriodRow(FormRows &rows, const QString &caption);
// The two dates of a period, or, on the first field that holds no date, the notice `wrongDate`
// (the cursor goes back to that field) and nothing.
std::optional<std::pair<QDate, QDate>> ReadPeriod(QLineEdit *from, QLineEdit *to, const QString &wrongDate,
                                                  QWidget *parent);

} // namespace orlena
