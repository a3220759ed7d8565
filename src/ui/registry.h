#pragma once
// What every registry screen (clients, staff, groups, products, kits, suppliers, payment
// methods) shares: the record navigation, the code shown with six digits, and what leaving the
// code field does.
#include "data/coded.h"

#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

namespace orlena {

// "000123": a whole-number code as the registries show it.
QString CodeText6(const QVariant &code);
// The whole number a code field holds, or std::nullopt when it holds none (letters, empty).
std::optional<int> CodeNumber(const QString &text);

// The four buttons that move through a registry in code order (pictures only: first, previous,
// next, last). They move; the screen decides what a move shows.
class NavigationButtons : public QWidget {
    Q_OBJECT
public:
    explicit NavigationButtons(QWidget *parent = nullptr);
    QToolButton *button(Move move) const;

Q_SIGNALS:
    void moved(orlena::Move move);

private:
    QToolButton *m_buttons[4] = {};
};

// Leaving a code field in a registry. The code on file is shown; an unknown code is offered
// with the registry's question ("Cliente Nao Cadastrado", ...): "Sim" creates it, and when
// another desk took that code a moment before, the operator is told and the next free code is
// put in the field instead of a second row with the same code being stored.
enum class CodeOutcome { Shown, Created, Declined, Taken };
struct CodeActions {
    QString question;
    std::function<bool(const QVariant &code)> show;   // shows the row; false when it is not on file
    std::function<void(const QVariant &code)> create; // creates it (CreateWithCode); may throw
};
CodeOutcome FindOrOffer(QWidget *parent, QLineEdit *codeField, const QVariant &code, const CodeActions &actions);
// The notice of a code another desk took a moment before, naming the next free one.
void TellCodeTaken(QWidget *parent, const CodeTaken &taken);

// The fields of a registry screen bound to their columns: filled from a row as it is read, read
// back as values for storing. A field whose text is the one it was filled with gives back the
// very value read, so a record shown and left (or confirmed unchanged) compares equal to what
// was loaded and nothing is written, whatever the display format rounded.
class BoundFields {
public:
    enum class Kind { Text, Integer, Decimal, Date, Memo };
    void bind(const QString &column, QWidget *field, Kind kind = Kind::Text);
    QStringList columns() const;
    void fill(const ColumnValues &row);
    void clear();
    ColumnValues read() const;
    // The field bound to a column; null when none is.
    QWidget *field(const QString &column) const;
    // Typing into the fields is possible or not (nothing on screen to type for).
    void setEnabled(bool enabled);
    // The values as filled (what `read` is compared with to find the changes).
    const ColumnValues &loaded() const { return m_loaded; }

private:
    struct Binding {
        QString column;
        QWidget *field;
        Kind kind;
        QString shown;
        QVariant value;
    };
    static QString textOf(const QWidget *field);
    static void setTextOf(QWidget *field, const QString &text);
    QList<Binding> m_bindings;
    ColumnValues m_loaded;
};

// The caption a form gives a field: the text of the label that names it; empty when none does.
QString FieldCaption(const QWidget *field);

// Asks the operator how to settle a store that met another desk's change, naming each field by
// `captionOf(column)` (the column's name when that is empty) with the value stored at the other
// desk and the one typed here. "Sim" stores this desk's values over them; "Não", or closing the
// box, keeps the other desk's.
ConflictChoice AskHowToSettle(QWidget *parent, const ChangedElsewhere &conflict,
                              const std::function<QString(const QString &column)> &captionOf);

// Runs `action` when the field loses the focus to another field of its window or Enter is
// pressed in it (not when the window itself goes away), as the registries' code fields do.
void WhenLeft(QLineEdit *field, std::function<void()> action);
// The same on the focus alone: Enter keeps its own meaning in the field (moving on, say), and the
// move it makes runs `action`.
void WhenFocusLeaves(QWidget *field, std::function<void()> action);

// Runs `action` when the field gets the focus from another field of its window (not when the
// window itself comes back, after a message box say).
void WhenEntered(QWidget *field, std::function<void()> action);

} // namespace orlena
