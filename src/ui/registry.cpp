/*
 * Helpers shared by the registry screens: six-digit code text and parsing, four navigation buttons
 * that only emit the move clicked, and FindOrOffer, which shows a code, offers to create it and
 * recovers when another desk took it. BoundFields pairs each column with a widget and a kind. fill
 * records the text each field ends up showing and the value behind it. read hands that value back
 * untouched while the text is unchanged and parses only edited fields. Event filters placed on a
 * field run a screen's action when the operator leaves or enters it.
 */
#include "ui/registry.h"

#include "common/dates.h"
#include "common/numberformat.h"
#include "ui/fields.h"
#include "ui/failure.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>

namespace orlena {

// Any text that parses as a number is reformatted, so " 123 " becomes "000123"; letters or empty
// text come back as the variant's own text, untrimmed.
QString CodeText6(const QVariant &code)
{
    bool ok = false;
    const double n = code.toString().trimmed().toDouble(&ok);
    return ok ? FormatNumber(QStringLiteral("000000"), n) : code.toString();
}

// Blanks are trimmed first; letters, decimals such as "12.5", empty text and values beyond int
// each give std::nullopt.
std::optional<int> CodeNumber(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

NavigationButtons::NavigationButtons(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // One entry per button. m_buttons is indexed by the Move value, so every Move listed must lie
    // in 0..3 to fit its four slots.
    const struct {
        Move move;
        const char *icon;
        QStyle::StandardPixmap fallback;
        const char *tip;
        const char *name;
    } buttons[] = {{Move::First, "go-first", QStyle::SP_MediaSkipBackward, "Primeiro", "primeiro"},
                   {Move::Previous, "go-previous", QStyle::SP_ArrowBack, "Anterior", "anterior"},
                   {Move::Next, "go-next", QStyle::SP_ArrowForward, "Próximo", "proximo"},
                   {Move::Last, "go-last", QStyle::SP_MediaSkipForward, "Último", "ultimo"}};
    for (const auto &b : buttons) {
        auto *button = new QToolButton(this);
        button->setIcon(QIcon::fromTheme(QLatin1String(b.icon), style()->standardIcon(b.fallback)));
        button->setToolTip(QString::fromUtf8(b.tip));
        button->setAccessibleName(QString::fromUtf8(b.tip));
        button->setObjectName(QLatin1String(b.name));
        button->setIconSize(QSize(22, 22));
        button->setAutoRaise(true);
        row->addWidget(button);
        m_buttons[int(b.move)] = button;
        // Copied out of the array entry so the lambda captures the value itself, not a reference
        // into an array that dies with the constructor.
        const Move move = b.move;
        connect(button, &QToolButton::clicked, this, [this, move] { Q_EMIT moved(move); });
    }
}

QToolButton *NavigationButtons::button(Move move) const
{
    return m_buttons[int(move)];
}

void TellCodeTaken(QWidget *parent, const CodeTaken &taken)
{
    // The CR LF joins the taken-code text and the next-free line; the message box turns it into
    // one line break.
    ShowMessageBox(QStringLiteral("ATENÇÃO"),
                   taken.text() + QStringLiteral("\r\nO próximo código livre é %1.").arg(CodeText6(taken.nextFree)),
                   QStringLiteral("1"), QString(), parent);
}

// Only "S" counts as yes. "N", and the message text that Escape returns, both decline and clear
// the field for a new code. On CodeTaken the next free code is put in the field, selected, so
// typing replaces it at once.
CodeOutcome FindOrOffer(QWidget *parent, QLineEdit *codeField, const QVariant &code, const CodeActions &actions)
{
    if (actions.show(code))
        return CodeOutcome::Shown;
    if (ShowMessageBox(QStringLiteral("ATENÇÃO"), actions.question, QStringLiteral("2"), QString(), parent)
        != QLatin1String("S")) {
        codeField->clear();
        codeField->setFocus();
        return CodeOutcome::Declined;
    }
    try {
        actions.create(code);
    } catch (const CodeTaken &taken) {
        TellCodeTaken(parent, taken);
        codeField->setText(CodeText6(taken.nextFree));
        codeField->setFocus();
        codeField->selectAll();
        return CodeOutcome::Taken;
    }
    // Shows the row just created; the result of show is not checked here.
    actions.show(code);
    return CodeOutcome::Created;
}

void BoundFields::bind(const QString &column, QWidget *field, Kind kind)
{
    // Bindings keep call order. Binding a column twice adds a second entry, and field() then finds
    // only the first.
    m_bindings.push_back({column, field, kind, {}, {}});
}

QStringList BoundFields::columns() const
{
    QStringList list;
    for (const Binding &b : m_bindings)
        list << b.column;
    return list;
}

QString BoundFields::textOf(const QWidget *field)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(field))
        return line->text();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(field))
        return memo->toPlainText();
    return {};
}

void BoundFields::setTextOf(QWidget *field, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->setText(text);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
        memo->setPlainText(text);
}

// Each binding searches the row case-insensitively, and the last match wins if a column repeats. A
// missing column or a null value empties the field. m_loaded follows binding order, and clear()
// passes an empty row, so every field empties and every loaded value is null.
void BoundFields::fill(const ColumnValues &row)
{
    m_loaded.clear();
    for (Binding &b : m_bindings) {
        QVariant v;
        for (const ColumnValue &c : row)
            if (c.column.compare(b.column, Qt::CaseInsensitive) == 0)
                v = c.value;
        QString text;
        if (!v.isNull()) {
            switch (b.kind) {
            case Kind::Text:
            case Kind::Memo: text = v.toString(); break;
            case Kind::Integer: text = QString::number(v.toLongLong()); break;
            // Two decimals on screen, while b.value keeps the unrounded number that read() returns
            // as long as the text stays as filled.
            case Kind::Decimal: text = FormatNumber(QStringLiteral("0.00"), v.toDouble()); break;
            case Kind::Date: text = ShortDateText(v.toDate()); break;
            }
        }
        setTextOf(b.field, text);
        b.shown = textOf(b.field); // as the field holds it (a mask adds its separators)
        b.value = v;
        m_loaded << ColumnValue{b.column, v};
    }
}

void BoundFields::clear()
{
    fill({});
}

// An edited field is parsed by its kind. Text that does not parse, such as "abc" in an Integer
// field, gives a null QVariant rather than an error. Text and Memo keep the untrimmed text; the
// other kinds parse the trimmed one.
ColumnValues BoundFields::read() const
{
    ColumnValues values;
    for (const Binding &b : m_bindings) {
        const QString text = textOf(b.field);
        if (text == b.shown) {
            values << ColumnValue{b.column, b.value};
            continue;
        }
        QVariant v;
        const QString t = text.trimmed();
        switch (b.kind) {
        case Kind::Text:
        case Kind::Memo: v = text; break;
        case Kind::Integer:
            // Integer fields parse through CodeNumber, so only values within int range read back
            // as numbers.
            if (const auto n = CodeNumber(t))
                v = *n;
            break;
        case Kind::Decimal:
            if (const auto n = ParseNumberText(t))
                v = *n;
            break;
        case Kind::Date:
            // Dates are read only from a QLineEdit; a Date bound to another widget reads back null
            // once edited.
            if (const auto *line = qobject_cast<const QLineEdit *>(b.field))
                if (const auto d = FieldDate(line))
                    v = *d;
            break;
        }
        values << ColumnValue{b.column, v};
    }
    return values;
}

QWidget *BoundFields::field(const QString &column) const
{
    for (const Binding &b : m_bindings)
        if (b.column.compare(column, Qt::CaseInsensitive) == 0)
            return b.field;
    return nullptr;
}

void BoundFields::setEnabled(bool enabled)
{
    for (const Binding &b : m_bindings)
        b.field->setEnabled(enabled);
}

// Scans every label in the field's window and takes the first whose buddy is the field, with '&'
// markers stripped, so "&Nome:" gives "Nome:". A null field, or a field no label names, gives
// empty text.
QString FieldCaption(const QWidget *field)
{
    if (!field)
        return {};
    const QWidget *window = field->window();
    for (const QLabel *label : window->findChildren<QLabel *>())
        if (label->buddy() == field) {
            QString text = label->text();
            text.remove(QLatin1Char('&'));
            return text.trimmed();
        }
    return {};
}

namespace {

// A value as the operator reads it in the question: amounts with the decimal comma, dates as
// typed, long texts cut on one line.
QString shownValue(const QVariant &v)
{
    // Null values and empty strings read "(vazio)", without quotes. Texts over 60 characters keep
    // 57 plus "...", so a 75-character address shows its first 57.
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        return QStringLiteral("(vazio)");
    QString text;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: text = FormatNumber(QStringLiteral("0.00"), v.toDouble()); break;
    case QMetaType::QDate: text = ShortDateText(v.toDate()); break;
    case QMetaType::QDateTime: text = ShortDateText(v.toDateTime().date()); break;
    default: text = v.toString();
    }
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (text.size() > 60)
        text = text.left(57) + QStringLiteral("...");
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

// conflict.mine is read at the same index as conflict.theirs, so it must hold at least as many
// entries, in the same column order.
ConflictChoice AskHowToSettle(QWidget *parent, const ChangedElsewhere &conflict,
                              const std::function<QString(const QString &column)> &captionOf)
{
    QStringList lines{QStringLiteral("Outra estação alterou este cadastro depois que ele foi aberto aqui:")};
    for (int i = 0; i < conflict.theirs.size(); ++i) {
        const QString column = conflict.theirs.at(i).column;
        QString caption = captionOf ? captionOf(column) : QString();
        if (caption.isEmpty())
            caption = column;
        lines << QStringLiteral("%1: na outra estação %2, nesta %3")
                     .arg(caption, shownValue(conflict.theirs.at(i).value), shownValue(conflict.mine.at(i).value));
    }
    lines << QString() << QStringLiteral("Gravar o valor desta estação por cima?")
          << QStringLiteral("(Não: fica o valor da outra estação.)");
    return ShowMessageBox(QStringLiteral("ATENÇÃO"), lines.join(QStringLiteral("\r\n")), QStringLiteral("2"), QString(), parent)
            == QLatin1String("S")
        ? ConflictChoice::StoreMine
        : ConflictChoice::KeepTheirs;
}

namespace {
// Parented to the field, so it is deleted along with it. m_running stops the action from
// re-running inside itself when the action moves the focus and the field gets another FocusOut.
class LeaveFilter : public QObject {
public:
    LeaveFilter(QWidget *field, std::function<void()> action, bool onEnter)
        : QObject(field), m_action(std::move(action)), m_onEnter(onEnter)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // The window losing the focus (another program, a message box of our own) is no
            // leaving of the field.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !m_running)
                run();
        } else if (m_onEnter && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Enter runs the action and is consumed, so the field never handles the key as well.
            // With onEnter false, Enter passes through and only the focus move runs the action.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_running) {
                run();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void run()
    {
        m_running = true;
        m_action();
        m_running = false;
    }
    std::function<void()> m_action;
    bool m_onEnter;
    bool m_running = false;
};

// Skips focus that returns with the window or after a popup. The guard stops a second run if the
// action itself moves the focus away and back.
class FocusInFilter : public QObject {
public:
    FocusInFilter(QWidget *field, std::function<void()> action) : QObject(field), m_action(std::move(action)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn && !m_running) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                m_running = true;
                m_action();
                m_running = false;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
    bool m_running = false;
};
} // namespace

// Each call installs another filter, so two calls on one field run both actions on every leaving.
void WhenLeft(QLineEdit *field, std::function<void()> action)
{
    field->installEventFilter(new LeaveFilter(field, std::move(action), true));
}

void WhenFocusLeaves(QWidget *field, std::function<void()> action)
{
    field->installEventFilter(new LeaveFilter(field, std::move(action), false));
}

void WhenEntered(QWidget *field, std::function<void()> action)
{
    field->installEventFilter(new FocusInFilter(field, std::move(action)));
}

} // namespace orlena
