/*
 * Builds the modal dialog that opens, closes and reopens the cash register, along with the cash
 * picker and its field button used by reports. Each action button first enables only its own
 * fields. The confirm step calls the matching cash session function, then shows the returned state
 * and its notice in the captions. When a call throws, the failure is shown and the state is read
 * from the database again, so the captions never keep a guessed state. Two event filters drive the
 * amount and reopen fields. The amount field's text is checked before each typed key, and the
 * reopen field's number is acted on when the field is left.
 */
#include "cash/cashscreens.h"

#include "common/dates.h"
#include "common/numberformat.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/messagebox.h"
#include "ui/registry.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QIcon>
#include <QStyle>
#include <QToolButton>
#include <QPushButton>
#include <QTableView>

namespace orlena {

namespace {

QPushButton *makeButton(const QString &caption, const char *objectName, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(objectName));
    // Without autoDefault a focused button does not become the dialog's default, so Enter in a
    // field does not press whichever button last had focus.
    b->setAutoDefault(false);
    EnterPresses(b, b);
    return b;
}

// "&Confirme" and "Reabrir &Caixa" share Alt+C. Qt counts a disabled button's mnemonic too,
// which would make Alt+C ambiguous while "&Confirme" is disabled; the mnemonic is kept only
// while the button can be pressed, so Alt+C reaches the one that can.
class MnemonicWhileEnabled : public QObject {
public:
    // Parented to the button, so it is deleted with it. The caption is taken once here, so any
    // later setText made elsewhere is overwritten on the next enabled change.
    explicit MnemonicWhileEnabled(QPushButton *button)
        : QObject(button), m_button(button), m_caption(button->text())
    {
        button->installEventFilter(this);
        update();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_button && event->type() == QEvent::EnabledChange)
            update();
        // The event is not consumed; the button still handles its own enabled change.
        return QObject::eventFilter(watched, event);
    }

private:
    // Rebuilds the text from the stored caption each time. For example, a disabled "&Confirme"
    // shows "Confirme" and an enabled one shows "&Confirme". The comparison avoids a setText, and
    // its relayout, when nothing changes.
    void update()
    {
        QString text = m_caption;
        if (!m_button->isEnabled())
            text.remove(QLatin1Char('&'));
        if (m_button->text() != text)
            m_button->setText(text);
    }
    QPushButton *m_button;
    QString m_caption;
};

// A field for a number, as wide as `chars` digits but without a length limit: a paste too long
// for it must be refused as no number, not cut down to another number.
QLineEdit *numberField(const char *objectName, int chars, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(objectName));
    edit->setFixedWidth(WidthForChars(edit, chars));
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

QFrame *separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

CashSessionScreen::CashSessionScreen(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral("Abertura e Fechamento do Movimento do Caixa"));
    setModal(true);
    m_frame = std::make_unique<ScreenFrame>(this, QStringLiteral("Controle de Caixa"));

    // What the register is now.
    auto *state = new QGridLayout;
    state->setHorizontalSpacing(10);
    auto *stateCaption = new QLabel(QStringLiteral("Estado do Caixa"), this);
    auto *numberCaption = new QLabel(QStringLiteral("Movimento de Caixa N."), this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("estado"));
    m_number = new QLabel(this);
    m_number->setObjectName(QStringLiteral("movimento"));
    for (QLabel *value : {m_status, m_number}) {
        QFont f = value->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.2);
        value->setFont(f);
        value->setMinimumWidth(WidthForChars(value, 13));
    }
    state->addWidget(stateCaption, 0, 0, Qt::AlignRight);
    state->addWidget(m_status, 0, 1);
    state->addWidget(numberCaption, 1, 0, Qt::AlignRight);
    state->addWidget(m_number, 1, 1);
    state->setColumnStretch(2, 1);
    m_frame->body()->addLayout(state);
    m_frame->body()->addWidget(separator(this));

    // Opening a new session.
    m_openButton = makeButton(QStringLiteral("&Abrir Novo Movimento do Caixa"), "abrir", this);
    m_frame->body()->addWidget(m_openButton, 0, Qt::AlignLeft);
    FormRows open(this);
    m_date = open.line(QStringLiteral("Data"), 8, "data");
    DateMask(m_date);
    m_amount = numberField("abertura", 14, this);
    open.add(QStringLiteral("Valor abertura do caixa"), m_amount);
    m_amount->setText(QStringLiteral("0"));
    DecimalCommaField(m_amount);
    m_confirmOpen = makeButton(QStringLiteral("&Confirme"), "confirme", this);
    // Owned by the button through its QObject parent, so this bare new does not leak.
    new MnemonicWhileEnabled(m_confirmOpen);
    open.layout()->addWidget(m_confirmOpen, 1, 2, Qt::AlignLeft);
    open.layout()->setColumnStretch(3, 1);
    m_frame->body()->addLayout(open.layout());
    EnterMovesTo(m_date, m_amount);
    EnterMovesTo(m_amount, m_confirmOpen);
    // Checked before Enter moves on: this filter is installed last, so it sees each key first.
    m_amount->installEventFilter(this);
    m_frame->body()->addWidget(separator(this));

    // Closing.
    m_closeButton = makeButton(QStringLiteral("&Fechar Movimento Caixa"), "fechar", this);
    m_frame->body()->addWidget(m_closeButton, 0, Qt::AlignLeft);
    m_frame->body()->addWidget(separator(this));

    // Reopening a closed session for late entries.
    m_reopenButton = makeButton(QStringLiteral("Reabrir &Caixa"), "reabrir", this);
    m_frame->body()->addWidget(m_reopenButton, 0, Qt::AlignLeft);
    FormRows reopenRows(this);
    m_reopen = numberField("reabrirnumero", 9, this);
    reopenRows.add(QStringLiteral("Reabrir Caixa de numero"), m_reopen);
    m_reopen->setText(QStringLiteral("0"));
    auto *hint = new QLabel(QStringLiteral("somente para\nlanc. Cx ja Fechado"), this);
    hint->setObjectName(QStringLiteral("dica"));
    reopenRows.layout()->addWidget(hint, 0, 2);
    m_confirmReopen = makeButton(QStringLiteral("Confirmar"), "confirmar", this);
    reopenRows.layout()->addWidget(m_confirmReopen, 0, 3, Qt::AlignLeft);
    reopenRows.layout()->setColumnStretch(4, 1);
    m_frame->body()->addLayout(reopenRows.layout());
    m_reopen->installEventFilter(this); // entering it enables "Confirmar"
    EnterMovesTo(m_reopen, m_confirmReopen);
    // The reopening happens as the field is left (by Enter, Tab or a click elsewhere).
    WhenLeft(m_reopen, [this] { reopen(); });

    m_return = m_frame->addButton(QStringLiteral("&Retornar"), "retornar");

    // The open and reopen inputs start disabled; only "Abrir" and "Reabrir Caixa" enable them, so
    // nothing can be confirmed before its start button is pressed.
    for (QWidget *w : {static_cast<QWidget *>(m_date), static_cast<QWidget *>(m_amount),
                       static_cast<QWidget *>(m_confirmOpen), static_cast<QWidget *>(m_reopen),
                       static_cast<QWidget *>(m_confirmReopen)})
        w->setEnabled(false);

    connect(m_openButton, &QPushButton::clicked, this, [this] { startOpening(); });
    connect(m_confirmOpen, &QPushButton::clicked, this, [this] { confirmOpening(); });
    connect(m_closeButton, &QPushButton::clicked, this, [this] { closeSession(); });
    connect(m_reopenButton, &QPushButton::clicked, this, [this] { startReopening(); });
    // This button does no reopening itself. Clicking it takes focus from the reopen field, and
    // leaving the field is what runs reopen(). The button is then disabled and focus goes to
    // "Retornar".
    connect(m_confirmReopen, &QPushButton::clicked, this, [this] {
        m_confirmReopen->setEnabled(false);
        m_return->setFocus();
    });
    connect(m_return, &QPushButton::clicked, this, [this] { reject(); });

    // Shows the register as the database holds it before the operator does anything.
    refresh();
    m_openButton->setFocus();
    resize(560, sizeHint().height());
}

CashSessionScreen::~CashSessionScreen() = default;

void CashSessionScreen::say(const QString &message)
{
    // Empty notices are skipped, which is how Reopened and NothingToReopen show nothing but the
    // new captions.
    if (!message.isEmpty())
        ShowMessageBox(QStringLiteral("ATENÇÃO"), message, QStringLiteral("1"), QString(), this);
}

void CashSessionScreen::refresh()
{
    // When the read throws, the captions keep whatever they showed before.
    try {
        showState(ReadCashState(m_session.main()));
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
}

void CashSessionScreen::showState(const CashState &state)
{
    m_status->setText(CashStatusText(state));
    m_number->setText(CashNumberText(state.number));
}

void CashSessionScreen::startOpening()
{
    m_date->setEnabled(true);
    m_amount->setEnabled(true);
    m_confirmOpen->setEnabled(true);
    // The date is prefilled with today and the cursor put at its start, ready to type over.
    SetFieldDate(m_date, QDate::currentDate());
    m_date->setFocus();
    m_date->setCursorPosition(0);
}

void CashSessionScreen::confirmOpening()
{
    CashResult result{};
    try {
        // The date and the amount are passed as optionals. A field holding no date or no number
        // reaches OpenCashSession as nullopt and comes back as MissingDateOrAmount, not as a
        // throw.
        result = OpenCashSession(*m_session.connections, FieldDate(m_date), ParseNumberText(m_amount->text()));
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        refresh();
        return;
    }
    // Missing input leaves the fields enabled and the captions untouched, and the operator is sent
    // back to the date.
    if (result.outcome == CashOutcome::MissingDateOrAmount) {
        say(CashMessage(result.outcome));
        m_date->setFocus();
        return;
    }
    // Only a real opening locks the fields. With AlreadyOpen they stay editable, while the
    // captions still show the session another desk opened.
    if (result.outcome == CashOutcome::Opened) {
        m_date->setEnabled(false);
        m_amount->setEnabled(false);
        m_confirmOpen->setEnabled(false);
    }
    showState(result.state);
    say(CashMessage(result.outcome));
    // The dialog closes only after an opening. Close and reopen leave it on screen for further
    // actions.
    if (result.outcome == CashOutcome::Opened)
        accept();
}

void CashSessionScreen::closeSession()
{
    try {
        // Closing needs no start step or fields; each click tries once, and a second click reports
        // AlreadyClosed.
        const CashResult result = CloseCashSession(m_session.main());
        showState(result.state);
        say(CashMessage(result.outcome));
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        refresh();
    }
}

void CashSessionScreen::startReopening()
{
    m_reopen->setEnabled(true);
    m_reopen->setFocus();
    m_reopen->selectAll();
}

void CashSessionScreen::reopen()
{
    // Leaving the field runs this even when the field is disabled, so it returns unless
    // startReopening enabled it.
    if (!m_reopen->isEnabled())
        return;
    const int number = ReopenNumber(m_reopen->text());
    // Any text that is not a positive whole number reads as 0 and the field is reset to show it.
    // For example, "abc" or "-3" becomes "0", and the call below then returns NothingToReopen.
    if (number == 0)
        m_reopen->setText(QStringLiteral("0"));
    try {
        const CashResult result = ReopenCashSession(*m_session.connections, number);
        showState(result.state);
        say(CashMessage(result.outcome));
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        refresh();
    }
    // Left with Enter, the cursor goes on to "Confirmar"; left with a click, it stays where the
    // click put it.
    if (m_reopen->hasFocus())
        m_confirmReopen->setFocus();
    // Each attempt uses the field up; another reopening needs "Reabrir Caixa" again.
    m_reopen->setEnabled(false);
}

bool CashSessionScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Focus reaching the reopen field is what enables "Confirmar", whether it came from
    // startReopening or from a click.
    if (watched == m_reopen && event->type() == QEvent::FocusIn)
        m_confirmReopen->setEnabled(true);
    if (watched == m_amount && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Only keys that change the text, or Enter, are checked; arrows, Tab and Ctrl/Alt
        // shortcuts pass unchecked. The check sees the text before this key lands. An empty field
        // becomes "0" first. A pasted "12a" is cut to "12" and the key is dropped with a notice.
        const bool typed = enter || key->key() == Qt::Key_Backspace
            || (!key->text().isEmpty() && key->text().at(0).isPrint()
                && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
        if (typed) {
            const AmountKeyCheck check = CheckAmountBeforeKey(m_amount->text());
            if (check.text != m_amount->text())
                m_amount->setText(check.text);
            if (!check.keyAccepted) {
                say(check.message);
                // Swallowing the key here keeps it from reaching both the field and the Enter
                // handling, so an invalid amount never moves focus on to "Confirme".
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

CashPicker::CashPicker(const QSqlDatabase &main, QWidget *parent)
    : LookupDialog({QStringLiteral(".: Ver Caixas :."), QStringLiteral("SELECIONE UM CAIXA"), QString(), QString(),
                    false, false, true, false, QString()},
                   {{QStringLiteral("DATA")}, {QStringLiteral("CAIXA"), Qt::AlignRight | Qt::AlignVCenter}}, 1, parent)
{
    QList<QStringList> rows;
    try {
        // Each session and date pair becomes one row, its date short and its number plain. When
        // the query throws, the failure is shown and the picker opens with no rows.
        for (const CashPickRow &r : CashSessionsWithPostings(main))
            rows << QStringList{ShortDateText(r.date), QString::number(r.number)};
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    this->rows()->setRows(rows);
    grid()->resizeColumnsToContents();
    grid()->setFocus();
    resize(300, 460);
}

int PickCashSession(const QSqlDatabase &main, QWidget *parent)
{
    CashPicker picker(main, parent);
    picker.exec();
    // Closing the picker without a choice leaves no number to read, which becomes 0.
    return CodeNumber(picker.chosenCode()).value_or(0);
}

QToolButton *CashPickerButton(const QSqlDatabase &main, QLineEdit *field, QWidget *parent)
{
    auto *pick = new QToolButton(parent);
    pick->setObjectName(field->objectName() + QStringLiteral("_ver"));
    // The theme's search icon is used when the desktop theme has one; otherwise the style's
    // standard icon is used.
    pick->setIcon(QIcon::fromTheme(QStringLiteral("system-search"),
                                   parent->style()->standardIcon(QStyle::SP_FileDialogContentsView)));
    pick->setToolTip(QStringLiteral("Ver Caixas"));
    pick->setFocusPolicy(Qt::NoFocus);
    // main is captured by value and the field by pointer. The connection's context is parent, so
    // the lambda is dropped when parent is destroyed.
    QObject::connect(pick, &QToolButton::clicked, parent, [main, field, parent] {
        // A picker closed without a choice writes "0" into the field, replacing what it held.
        field->setText(QString::number(PickCashSession(main, parent)));
        field->setFocus();
    });
    return pick;
}

QString ReportPrintTip()
{
    return QStringLiteral("Imprimir Relatorio\nCaso haja problema com a impressão\n"
                          "talves seja necessario configurar a impressora\nno menu \"Configuração da impressora\"");
}

} // namespace orlena
