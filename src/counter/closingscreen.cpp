/*
 * A modal dialog that takes the payment of one comanda and posts it as a sale. The constructor
 * builds the widgets and wires each field's leave handler, then open() loads the stored fee, the
 * payment methods, the comanda's lines total and its client. The leave handlers recompute the
 * amount due (lines total less m_discountValue) and the missing or change balance as the operator
 * types. The close button checks client, fee and payment, hands a ClosingInput to CloseComanda and
 * puts the receipt out only after the sale is stored. m_linesTotal, m_discountValue,
 * m_closingClient and m_closingClientName are shared by all these steps and must be current before
 * closeComanda reads them.
 */
#include "counter/closingscreen.h"

#include "agenda/calendar.h"
#include "clients/clientscreens.h"
#include "common/dates.h"
#include "common/numberformat.h"
#include "common/plainnumber.h"
#include "counter/counterreports.h"
#include "counter/countersettings.h"
#include "counter/receiptoutput.h"
#include "platform/sql.h"
#include "report/output.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/messagebox.h"
#include "ui/registry.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace orlena {

namespace {

// Caption of every message box shown through say().
const QString Title = QStringLiteral("ATENÇÃO");

// Formats to two decimals, right-aligned in 12 characters. discountLeft trims the padding before
// copying a balance into an amount field.
QString Amount12(Money value)
{
    return FormatNumberRight(QStringLiteral("##0.00"), 12, value.toDouble());
}

// Bold fixed-width font scaled from the parent's size (2.2 for the large left-hand amounts, 1.0 on
// the right). The minimum width fits the 12 characters Amount12 produces plus 8 pixels, so the
// label does not resize as amounts grow.
QLabel *amountLabel(const char *objectName, double scale, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSizeF(parent->font().pointSizeF() * scale);
    f.setBold(true);
    label->setFont(f);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(QFontMetrics(f).horizontalAdvance(QString(12, QLatin1Char('0'))) + 8);
    return label;
}

// Sized for 12 characters to match the labels' width; the fee field narrows this to 6 after
// creation.
QLineEdit *makeAmountField(const char *objectName, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(objectName));
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(WidthForChars(edit, 12));
    DecimalCommaField(edit);
    return edit;
}

// A client row as the closing reads it.
struct ClientRow {
    int code = 0;
    QString name;
};

// FIRST 1 yields at most one row, and an unknown code gives nullopt. Callers catch std::exception
// around it for database failures.
std::optional<ClientRow> FindClient(const QSqlDatabase &main, int code)
{
    SqlRows rows = RunSql(main, QStringLiteral("SELECT FIRST 1 CODIGO, NOME FROM CLIENTES WHERE CODIGO = ?"), {code});
    if (!rows.next())
        return std::nullopt;
    return ClientRow{rows.integer("CODIGO"), rows.text("NOME")};
}

} // namespace

// The layout is built first and open() runs last, after every widget exists. The dialog is then
// resized to at least 720 pixels wide, using the size hint computed after open() filled the texts.
ClosingScreen::ClosingScreen(Session &session, const ComandaHeader &header, QWidget *parent)
    : QDialog(parent), m_session(session), m_header(header)
{
    setWindowTitle(QStringLiteral("Fechar Servico"));
    setModal(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 12);
    outer->setSpacing(10);
    outer->addWidget(MakeHeader(QStringLiteral("Fechar Servico"), this));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(18, 0, 18, 0);
    body->setSpacing(10);
    outer->addLayout(body, 1);

    // "Comanda" and the client.
    auto *top = new QGridLayout;
    top->setHorizontalSpacing(8);
    top->addWidget(new QLabel(QStringLiteral("Comanda"), this), 0, 0, Qt::AlignRight);
    m_heading = new QLabel(QString::number(header.number) + QStringLiteral(" - ") + QStringLiteral("Quant."), this);
    m_heading->setObjectName(QStringLiteral("comanda"));
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    top->addWidget(m_heading, 0, 1, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("| Cliente |"), this), 1, 0, Qt::AlignRight);
    m_clientCode = new QLineEdit(this);
    m_clientCode->setObjectName(QStringLiteral("cliente"));
    m_clientCode->setFixedWidth(WidthForChars(m_clientCode, 8));
    m_clientSearch = new QToolButton(this);
    m_clientSearch->setObjectName(QStringLiteral("procuracliente"));
    m_clientSearch->setText(QStringLiteral("..."));
    m_clientSearch->setToolTip(QStringLiteral("Procurar cliente"));
    m_clientName = new QLabel(this);
    m_clientName->setObjectName(QStringLiteral("nomecliente"));
    m_clientName->setMinimumWidth(WidthForChars(m_clientName, 24));
    m_clientName->setFont(bold);
    auto *clientRow = new QHBoxLayout;
    clientRow->addWidget(m_clientCode);
    clientRow->addWidget(m_clientSearch);
    clientRow->addSpacing(6);
    clientRow->addWidget(m_clientName, 1);
    top->addLayout(clientRow, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Vencimento"), this), 1, 2, Qt::AlignRight);
    m_dueDate = new QLineEdit(this);
    m_dueDate->setObjectName(QStringLiteral("vencimento"));
    DateMask(m_dueDate);
    m_dueDate->setFixedWidth(WidthForChars(m_dueDate, 9));
    top->addWidget(m_dueDate, 1, 3);
    top->setColumnStretch(1, 1);
    body->addLayout(top);

    // The amounts: large on the left, the way to them on the right.
    auto *amounts = new QHBoxLayout;
    auto *left = new QGridLayout;
    auto *dueCaption = new QLabel(QStringLiteral("Total"), this);
    QFont large = bold;
    large.setPointSizeF(bold.pointSizeF() * 1.6);
    dueCaption->setFont(large);
    m_dueLeft = amountLabel("totalgrande", 2.2, this);
    m_balanceCaption = new QLabel(QStringLiteral("Falta"), this);
    m_balanceCaption->setObjectName(QStringLiteral("faltatroco"));
    m_balanceCaption->setFont(large);
    m_balance = amountLabel("saldo", 2.2, this);
    m_balance->setStyleSheet(QStringLiteral("color: #8b0000;"));
    left->addWidget(dueCaption, 0, 0);
    left->addWidget(m_dueLeft, 0, 1);
    left->addWidget(m_balanceCaption, 1, 0);
    left->addWidget(m_balance, 1, 1);
    amounts->addLayout(left, 1);
    auto *right = new QGridLayout;
    right->addWidget(new QLabel(QStringLiteral("Taxa administrativa"), this), 0, 0, Qt::AlignRight);
    m_fee = makeAmountField("taxa", this);
    m_fee->setFixedWidth(WidthForChars(m_fee, 6));
    auto *feeRow = new QHBoxLayout;
    feeRow->addWidget(m_fee);
    feeRow->addWidget(new QLabel(QStringLiteral("%"), this));
    feeRow->addStretch();
    right->addLayout(feeRow, 0, 1);
    right->addWidget(new QLabel(QStringLiteral("Total da conta"), this), 1, 0, Qt::AlignRight);
    m_linesTotalLabel = amountLabel("totalconta", 1.0, this);
    right->addWidget(m_linesTotalLabel, 1, 1);
    right->addWidget(new QLabel(QStringLiteral("Descontos"), this), 2, 0, Qt::AlignRight);
    m_discount = makeAmountField("descontos", this);
    right->addWidget(m_discount, 2, 1, Qt::AlignRight);
    right->addWidget(new QLabel(QStringLiteral("Total"), this), 3, 0, Qt::AlignRight);
    m_dueRight = amountLabel("total", 1.0, this);
    right->addWidget(m_dueRight, 3, 1);
    amounts->addLayout(right);
    body->addLayout(amounts);

    // "Forma de Pagamento": three rows.
    auto *payment = new QGroupBox(QStringLiteral("Forma de Pagamento"), this);
    auto *rows = new QGridLayout(payment);
    for (int r = 0; r < 3; ++r) {
        auto *list = new QComboBox(payment);
        list->setObjectName(QStringLiteral("forma%1").arg(r + 1));
        list->setEditable(false);
        list->setMinimumWidth(WidthForChars(list, 26));
        // The dialog's eventFilter swallows printable keys on these lists; arrows and Enter still
        // reach them.
        list->installEventFilter(this); // typed characters do not choose here
        m_methods[r] = list;
        m_amounts[r] = makeAmountField(qPrintable(QStringLiteral("valor%1").arg(r + 1)), payment);
        rows->addWidget(list, r, 0);
        rows->addWidget(m_amounts[r], r, 1);
    }
    rows->setColumnStretch(2, 1);
    body->addWidget(payment);

    // The buttons.
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(18, 0, 18, 0);
    // autoDefault is off, so Enter in a field moves focus through EnterMovesTo instead of pressing
    // one of these buttons.
    auto button = [&](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setMinimumHeight(44);
        EnterPresses(b, b);
        return b;
    };
    m_return = button(QStringLiteral("&Retornar sem\nfechar Comanda"), "retornar");
    m_close = button(QStringLiteral("Fechar/Imprimir\n&Atualizar Arquivo"), "fechar");
    m_promissory = button(QStringLiteral("&5-Imp Promissória"), "promissoria");
    buttons->addWidget(m_return);
    buttons->addStretch();
    buttons->addWidget(m_promissory);
    buttons->addWidget(m_close);
    outer->addLayout(buttons);

    // Leaving a field runs its rule; Enter moves on (installed after, so it moves first).
    WhenLeft(m_clientCode, [this] { clientByCode(); });
    WhenLeft(m_dueDate, [this] { dueDateLeft(); });
    WhenLeft(m_fee, [this] { feeLeft(); });
    WhenLeft(m_discount, [this] { discountLeft(); });
    for (QLineEdit *amount : m_amounts)
        WhenLeft(amount, [this] { amountLeft(); });
    EnterMovesTo(m_clientCode, m_dueDate);
    EnterMovesTo(m_dueDate, m_fee);
    EnterMovesTo(m_fee, m_discount);
    EnterMovesTo(m_discount, m_methods[0]);
    for (int r = 0; r < 3; ++r) {
        EnterMovesTo(m_methods[r], m_amounts[r]);
        // The last amount row leads to the close button rather than to a further method list.
        EnterMovesTo(m_amounts[r], r < 2 ? static_cast<QWidget *>(m_methods[r + 1]) : m_close);
    }
    // The Tab chain follows the same path as Enter, then runs on through the three buttons.
    const QList<QWidget *> order{m_clientCode, m_clientSearch, m_dueDate,   m_fee,        m_discount,
                                 m_methods[0], m_amounts[0],   m_methods[1], m_amounts[1], m_methods[2],
                                 m_amounts[2], m_close,        m_promissory, m_return};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    connect(m_clientSearch, &QToolButton::clicked, this, [this] { clientBySearch(); });
    connect(m_return, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_close, &QPushButton::clicked, this, [this] { closeComanda(); });
    connect(m_promissory, &QPushButton::clicked, this, [this] { promissoryNote(); });
    // F3 opens the calendar from any field of the dialog.
    auto *calendarKey = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(calendarKey, &QShortcut::activated, this, [this] { ShowCalendarOnce(this); });

    // Loads the data here, so the dialog is filled before it is shown.
    open();
    resize(qMax(720, sizeHint().width()), sizeHint().height());
}

ClosingScreen::~ClosingScreen() = default;

// Only key presses whose text begins with a printable character are blocked, and only for the
// three method lists. Enter, Tab and the arrows carry empty or non-printable text, so they pass
// and the Enter chain keeps working.
bool ClosingScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        for (QComboBox *list : m_methods)
            if (watched == list) {
                // The lists are chosen with the arrows or the mouse; a typed letter would jump
                // to another method unseen.
                const auto *key = static_cast<QKeyEvent *>(event);
                if (!key->text().isEmpty() && key->text().at(0).isPrint())
                    return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

// Copies the right-hand amount due into the large left-hand label once the dialog is on screen.
void ClosingScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_dueLeft->setText(m_dueRight->text());
}

// One-button message box; every refusal on this screen goes through it.
void ClosingScreen::say(const QString &text)
{
    ShowMessageBox(Title, text, QStringLiteral("1"), QString(), this);
}

// Fills the fields in a fixed order: fee, amounts, methods, due date, lines total, then client. A
// failure to load methods or lines only shows the error. The lists then stay empty or the total
// stays zero.
void ClosingScreen::open()
{
    m_fee->setText(AdministrativeFeeText(ReadAdministrativeFee()));
    for (QLineEdit *amount : m_amounts)
        amount->setText(QStringLiteral("0"));
    try {
        m_methodsOnFile = PaymentMethods(m_session.main());
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    // Row r preselects method r, clamped to the last method. With two methods on file, the third
    // row also starts on the second.
    for (int r = 0; r < 3; ++r) {
        for (const PaymentMethod &m : std::as_const(m_methodsOnFile))
            m_methods[r]->addItem(PaymentCodeText(m.code) + QLatin1Char(' ') + m.name, m.code);
        if (m_methods[r]->count() > 0)
            m_methods[r]->setCurrentIndex(qMin(r, m_methods[r]->count() - 1));
    }
    SetFieldDate(m_dueDate, QDate::currentDate());
    m_discount->setText(QStringLiteral("0"));
    try {
        m_linesTotal = ComandaTotal(ComandaLines(m_session.main(), m_header.number));
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    m_linesTotalLabel->setText(Amount12(m_linesTotal));
    showAmountDue();
    // With no rows yet, the balance is the amount due less what the comanda already has paid.
    showBalance(PaymentBalance(amountDue(), m_header.paid, {}));

    // m_noteClient stays at the comanda's original client for the promissory note. The closing
    // client starts at the same code and changes with the field. The name label shows 20
    // characters here, 15 after typing a code and the full name after a search.
    m_noteClient = m_header.client;
    m_closingClient = m_header.client;
    m_clientCode->setText(QString::number(m_header.client));
    try {
        if (const std::optional<ClientRow> client = FindClient(m_session.main(), m_header.client)) {
            m_clientName->setText(client->name.left(20));
            m_closingClient = client->code;
            m_closingClientName = client->name;
        }
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    m_clientCode->setFocus();
    m_clientCode->selectAll();
}

// Returns true only when the code is on file; only then does it update the closing client and
// name. If the code is not found, the label reads "Consumidor" but m_closingClient keeps its
// previous value. A database failure leaves the label untouched. A labelChars of 0 shows the whole
// name.
bool ClosingScreen::showClient(int code, int labelChars)
{
    std::optional<ClientRow> client;
    try {
        client = FindClient(m_session.main(), code);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return false;
    }
    if (!client) {
        say(ClosingClientNotFoundText());
        m_clientName->setText(QStringLiteral("Consumidor"));
        return false;
    }
    m_clientName->setText(labelChars > 0 ? client->name.left(labelChars) : client->name);
    m_closingClient = client->code;
    m_closingClientName = client->name;
    return true;
}

// Text that is not a code is looked up as -1. On failure the focus stays in the field with its
// text selected, so the operator must correct it before moving on.
void ClosingScreen::clientByCode()
{
    if (!showClient(CodeNumber(m_clientCode->text()).value_or(-1), 15)) {
        m_clientCode->setFocus(Qt::OtherFocusReason);
        m_clientCode->selectAll();
    }
}

// A cancelled search is looked up as -1. Only a client that was found is written to the comanda
// with ChangeClient. The code field is then reset to m_closingClient, which restores the previous
// code when nothing was chosen.
void ClosingScreen::clientBySearch()
{
    const std::optional<int> chosen = ClientSearch::ChooseClient(this, m_session.main());
    if (showClient(chosen.value_or(-1), 0)) {
        try {
            ChangeClient(m_session.main(), m_header.number, m_closingClient);
        } catch (const std::exception &e) {
            ShowFailure(e, this);
        }
    }
    m_clientCode->setText(QString::number(m_closingClient));
    if (!m_closingClientName.isEmpty())
        m_clientName->setText(m_closingClientName);
}

// An invalid date only gets a message and the focus back. The promissory note falls back to today
// when the field still does not parse.
void ClosingScreen::dueDateLeft()
{
    if (!FieldDate(m_dueDate)) {
        say(QStringLiteral("|        Data Incorreta....       |"));
        m_dueDate->setFocus(Qt::OtherFocusReason);
    }
}

// Text that is not a plain number is reset to 0 silently; a number outside 0 to 100 is refused
// with a message and also reset. In every case the field's final text is written to the stored fee
// setting, which open() reads the next time the screen opens.
void ClosingScreen::feeLeft()
{
    if (!ParsePlainNumber(m_fee->text(), 3, 6)) {
        m_fee->setText(QStringLiteral("0"));
    } else if (!ParseAdministrativeFee(m_fee->text())) {
        // More than 100 % would post negative commission values.
        say(FeeRefusedText);
        m_fee->setText(QStringLiteral("0"));
        m_fee->setFocus(Qt::OtherFocusReason);
        m_fee->selectAll();
    }
    QString error;
    if (!WriteAdministrativeFee(m_fee->text(), &error))
        ShowFailure(QStringLiteral("Não foi possível gravar %1:\r\n%2").arg(AdministrativeFeePath(), error), this);
}

// Keeps both amount-due labels equal whenever the discount or lines total changes.
void ClosingScreen::showAmountDue()
{
    m_dueRight->setText(Amount12(amountDue()));
    m_dueLeft->setText(m_dueRight->text());
}

// missing selects "Falta", otherwise "Troco"; the amount is shown unsigned either way.
void ClosingScreen::showBalance(const Balance &balance)
{
    m_balanceCaption->setText(balance.missing ? QStringLiteral("Falta") : QStringLiteral("Troco"));
    m_balance->setText(Amount12(balance.amount));
}

// Always three rows. Amounts that do not parse count as zero. An empty method list gives method
// code 0, which CheckPayment ignores as not on file.
QList<PaymentRow> ClosingScreen::paymentRows() const
{
    QList<PaymentRow> rows;
    for (int r = 0; r < 3; ++r)
        rows << PaymentRow{m_methods[r]->currentData().toInt(), Money::Parse(m_amounts[r]->text()).value_or(Money())};
    return rows;
}

void ClosingScreen::discountLeft()
{
    const std::optional<Money> discount = Money::Parse(m_discount->text());
    if (!discount) {
        m_discount->setText(QStringLiteral("0"));
    } else if (!DiscountAllowed(*discount, m_linesTotal)) {
        // A discount beyond the bill would post a sale of a negative amount.
        say(QStringLiteral("Descontos: o desconto deve ficar entre 0 e o total da conta (%1).")
                .arg(m_linesTotal.text()));
        m_discount->setText(QStringLiteral("0"));
        m_discountValue = Money();
        showAmountDue();
        m_discount->setFocus(Qt::OtherFocusReason);
        m_discount->selectAll();
    } else {
        m_discountValue = *discount;
        showAmountDue();
    }
    // The whole rest is proposed for the first method.
    const Balance balance = PaymentBalance(amountDue(), m_header.paid, {});
    showBalance(balance);
    m_amounts[0]->setText(m_balance->text().trimmed());
    m_amounts[1]->setText(QStringLiteral("0"));
    m_amounts[2]->setText(QStringLiteral("0"));
}

// Re-reads the discount, because focus can reach an amount field without the discount field's
// leave rule having stored it. Each amount is rewritten in Money's own format before the balance
// is computed.
void ClosingScreen::amountLeft()
{
    if (const std::optional<Money> discount = Money::Parse(m_discount->text());
        discount && DiscountAllowed(*discount, m_linesTotal)) {
        m_discountValue = *discount;
        showAmountDue();
    } else {
        m_discount->setText(QStringLiteral("0"));
    }
    for (QLineEdit *amount : m_amounts)
        amount->setText(Money::Parse(amount->text()).value_or(Money()).text());
    const Balance balance = PaymentBalance(amountDue(), m_header.paid, paymentRows());
    showBalance(balance);
    // Focus jumps to the close button when there is change or nothing is missing. Example: due
    // 90.00 with rows 50.00 + 50.00 gives "Troco" 10.00.
    if (!balance.missing || balance.amount.isZero())
        m_close->setFocus(Qt::OtherFocusReason);
}

// Re-validates everything the leave rules check, because a shortcut can press this button without
// leaving the current field. Each failed check returns before anything is posted.
void ClosingScreen::closeComanda()
{
    // The client posted to is the one in the field, checked as leaving the field checks it,
    // whichever key pressed this button (Alt+A leaves the field without leaving it).
    const int typedClient = CodeNumber(m_clientCode->text()).value_or(0);
    // The client is looked up again only when the typed code differs from the stored one or no
    // name was ever found.
    if ((typedClient != m_closingClient || m_closingClientName.isEmpty()) && !showClient(typedClient, 15)) {
        m_clientCode->setFocus(Qt::OtherFocusReason);
        m_clientCode->selectAll();
        return;
    }
    if (!ParsePlainNumber(m_fee->text(), 3, 6))
        m_fee->setText(QStringLiteral("0"));
    const std::optional<double> fee = ParseAdministrativeFee(m_fee->text());
    if (!fee) {
        say(FeeRefusedText);
        m_fee->setFocus(Qt::OtherFocusReason);
        m_fee->selectAll();
        return;
    }
    for (QLineEdit *amount : m_amounts)
        if (!Money::Parse(amount->text()))
            amount->setText(QStringLiteral("0"));

    QList<int> codes;
    for (const PaymentMethod &m : std::as_const(m_methodsOnFile))
        codes << m.code;
    // Only methods loaded into m_methodsOnFile count; rows of other methods are ignored by
    // CheckPayment.
    const PaymentCheck check = CheckPayment(amountDue(), paymentRows(), codes);
    if (!check.covers) {
        say(QStringLiteral("|       Valor informado inferior ao montante da conta      |"));
        m_amounts[0]->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Shows the change when there is some, otherwise what is still missing, which is zero or less
    // once the payment covers the amount due.
    showBalance(check.change > Money() ? Balance{false, check.change} : Balance{true, check.due - check.paid});
    // Disabled while posting, so a second press cannot start a second closing; each failure branch
    // below enables it again.
    m_close->setEnabled(false);

    // The same settings feed both the receipt lines built by CloseComanda and the receipt output
    // after it.
    const CounterSettings settings = LoadCounterSettings();
    ClosingInput input;
    input.comanda = m_header.number;
    input.clientCode = m_closingClient;
    input.linesTotal = m_linesTotal;
    input.discount = m_discountValue;
    input.fee = *fee;
    input.alreadyPaid = m_header.paid;
    input.methodAmounts = check.methodAmounts;
    input.today = QDate::currentDate();
    input.now = QDateTime::currentDateTime();
    input.receipt = settings.receipt();
    try {
        m_sale = CloseComanda(*m_session.connections, input);
    } catch (const ComandaGone &e) {
        ShowFailure(e, this);
        // rejected, so the caller sees the comanda as not closed here.
        reject(); // closed or deleted at another desk: nothing is left to close here
        return;
    } catch (const ComandaChanged &e) {
        ShowFailure(e, this);
        // The bill changed under the screen: show the new one and let the operator take it again.
        try {
            // If reloading the lines fails, the previous total stays on screen. The discount and
            // payment rows are kept, so the balance is recomputed against the new total.
            m_linesTotal = ComandaTotal(ComandaLines(m_session.main(), m_header.number));
        } catch (const std::exception &) {
        }
        m_linesTotalLabel->setText(Amount12(m_linesTotal));
        showAmountDue();
        showBalance(PaymentBalance(amountDue(), m_header.paid, paymentRows()));
        m_close->setEnabled(true);
        return;
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        m_close->setEnabled(true); // nothing was written: the operator may try again
        return;
    }
    // The sale is stored; only now is its receipt put out.
    OutputReceipt(m_sale.receipt, settings, this);
    accept();
}

// Uses m_noteClient, the client the comanda carried when the screen opened, not the closing client
// typed since. The amount due is taken as currently shown, with the discount applied. Any failure,
// including reading the next closing number, only shows the error, and nothing is posted.
void ClosingScreen::promissoryNote()
{
    try {
        PromissoryInput in;
        in.company = m_session.company;
        in.amountDue = amountDue().toDouble();
        in.dueDate = FieldDate(m_dueDate).value_or(QDate::currentDate());
        in.today = QDate::currentDate();
        in.nextClosingNumber = NextClosingNumber(m_session.main());
        in.client = NoteClientOf(m_session.main(), m_noteClient);
        report::PreviewOutput(PromissoryNote(in), this);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
}

} // namespace orlena
