/*
 * Three modal dialogs that print receivable lists through the rule functions of
 * receivablelistings.h, using the session's main database and company values. Each constructor
 * builds its form inside a ScreenFrame and ends with "&Imprimir" and "&Retornar". On "&Imprimir"
 * the screen builds a report::Output, then hands it to SendOutput with the printer-or-preview
 * choice. The dialog closes only when SendOutput reports it sent. The print button is disabled
 * while the list is made and enabled again on every way out. The statement screen also fills in
 * the client name when the code field is left or a client is picked in the search.
 */
#include "finance/receivablelistingscreens.h"

#include "clients/clientscreens.h"
#include "report/output.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/messagebox.h"
#include "ui/outputchoice.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orlena {

QString AccountNotLocatedText() { return QStringLiteral("|      Não Localizado       |"); }
// Shown by readChoice when either period field holds no valid date.
QString CheckTheDatesText() { return QStringLiteral("|     Erro no relatório, verifique as datas     |"); }

namespace {

// A radio button carrying objectName, so each choice can be told apart by name as well as by its
// caption.
QRadioButton *choice(const QString &caption, const char *objectName)
{
    auto *b = new QRadioButton(caption);
    b->setObjectName(QLatin1String(objectName));
    return b;
}

// The shared output choice under `title`, its two buttons kept for the screen.
OutputChoice *outputBox(const QString &title, QRadioButton *&printer, QRadioButton *&preview, QWidget *parent)
{
    auto *box = new OutputChoice(title, parent);
    printer = box->printer();
    preview = box->preview();
    return box;
}

// Adds both buttons to the frame and wires "&Retornar" to reject. It returns "&Imprimir" for the
// caller to connect to its own print slot, since each screen prints differently.
QPushButton *addButtons(ScreenFrame &frame, QDialog *dialog)
{
    QPushButton *print = frame.addButton(QStringLiteral("&Imprimir"), "imprimir");
    QPushButton *back = frame.addButton(QStringLiteral("&Retornar"), "retornar");
    QObject::connect(back, &QPushButton::clicked, dialog, &QDialog::reject);
    return print;
}

} // namespace

// --- Client debts ---------------------------------------------------------------------------

ClientDebtListScreen::ClientDebtListScreen(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral(".: Listagem de Débito :."));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Listagem de Debito"));
    auto *row = new QHBoxLayout;
    row->addWidget(outputBox(QStringLiteral("Opção"), m_printer, m_preview, this));
    row->addStretch();
    frame.body()->addLayout(row);
    // The bar stays empty until a list has been made; print fills it on success and empties it
    // again on failure.
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    frame.body()->addWidget(m_progress);
    frame.body()->addStretch();
    m_print = addButtons(frame, this);
    connect(m_print, &QPushButton::clicked, this, &ClientDebtListScreen::print);
    // Focus starts on the button because this screen has no field to fill.
    m_print->setFocus();
    resize(400, sizeHint().height());
}

void ClientDebtListScreen::print()
{
    // Kept off until the report is built and sent, so a second press cannot start another run
    // meanwhile.
    m_print->setEnabled(false);
    // One pass over the titles answers for every client: the bar says the list is being made.
    m_progress->setRange(0, 0);
    // ClientDebtReport runs on this thread without returning to the event loop, so the busy bar is
    // painted now rather than after the work ends.
    m_progress->repaint();
    report::Output output;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        output = ClientDebtReport(m_session.main(), m_session.company);
        // Restored before SendOutput so the preview or print dialog does not show the wait cursor.
        QApplication::restoreOverrideCursor();
    } catch (const std::exception &e) {
        // A failure puts back the cursor and the empty bar before the message, leaving the screen
        // as it was before the press.
        QApplication::restoreOverrideCursor();
        m_progress->setRange(0, 100);
        m_progress->setValue(0);
        ShowFailure(e, this);
        m_print->setEnabled(true);
        return;
    }
    m_progress->setRange(0, 100);
    m_progress->setValue(100);
    // ClientDebtReport has already stored the debts in LIMITE by now, so they stay stored even
    // when sending is cancelled and the screen remains open.
    const bool sent = SendOutput(output, m_printer->isChecked(), this);
    m_print->setEnabled(true);
    if (sent)
        accept();
}

// --- The client's account statement ---------------------------------------------------------

ClientAccountPrintScreen::ClientAccountPrintScreen(Session &session, QWidget *parent)
    : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral(".: Relatório por cliente :."));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Relatório por Cliente"));
    FormRows rows(this);
    // Starts at "0" with at most nine characters, so any all-digit code fits in an int and toInt
    // fails only on text that is not a number.
    m_code = new QLineEdit(QStringLiteral("0"), this);
    m_code->setObjectName(QStringLiteral("codigo"));
    m_code->setMaxLength(9);
    m_code->setFixedWidth(WidthForChars(m_code, 8));
    m_search = LookupButton("busca", QStringLiteral("Pesquisa de clientes"), this);
    m_client = new QLabel(QStringLiteral("Cliente"), this);
    m_client->setObjectName(QStringLiteral("cliente"));
    m_client->setMinimumWidth(WidthForChars(m_client, 30));
    auto *line = new QHBoxLayout;
    line->setSpacing(6);
    line->addWidget(m_code);
    line->addWidget(m_search);
    line->addWidget(m_client, 1);
    rows.add(QStringLiteral("Codigo do Cliente"), line, m_code);
    frame.body()->addLayout(rows.layout());

    auto *choices = new QHBoxLayout;
    m_narrow = choice(QStringLiteral("40 colunas"), "colunas40");
    m_wide = choice(QStringLiteral("80 colunas"), "colunas80");
    choices->addWidget(ChoiceBox(QStringLiteral("| Tipo Relatório |"), {m_narrow, m_wide}, 1, this));
    choices->addWidget(outputBox(QStringLiteral("Opção"), m_printer, m_preview, this));
    choices->addStretch();
    frame.body()->addLayout(choices);
    frame.body()->addStretch();

    m_print = addButtons(frame, this);
    connect(m_print, &QPushButton::clicked, this, &ClientAccountPrintScreen::print);
    connect(m_search, &QToolButton::clicked, this, &ClientAccountPrintScreen::search);
    // Enter in the code field jumps straight to "&Imprimir".
    EnterMovesTo(m_code, m_print);
    // Watched so that leaving the field looks up the client name; see eventFilter.
    m_code->installEventFilter(this);
    m_code->setFocus();
    // Selected so typing replaces the initial "0".
    m_code->selectAll();
    resize(520, sizeHint().height());
}

bool ClientAccountPrintScreen::eventFilter(QObject *watched, QEvent *event)
{
    // isVisible keeps a focus change while the dialog is hidden or closing from starting a lookup.
    if (watched == m_code && event->type() == QEvent::FocusOut && isVisible()) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Another window coming up (a message, the search) is not leaving the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            leaveCode();
    }
    // The event always continues to the base filter, so the field still loses focus normally.
    return QDialog::eventFilter(watched, event);
}

void ClientAccountPrintScreen::leaveCode()
{
    bool number = false;
    // Text that is not a number, such as "12a", gets the same notice as an unknown code. On a
    // notice the label keeps the name it showed before.
    const int code = m_code->text().trimmed().toInt(&number);
    try {
        const std::optional<QString> name = number ? AccountClientName(m_session.main(), code) : std::nullopt;
        if (name)
            m_client->setText(*name);
        else
            ShowNotice(AccountNotLocatedText(), this);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
}

void ClientAccountPrintScreen::search()
{
    // Nothing is chosen when the search is cancelled; then only the focus returns to the code
    // field.
    if (const std::optional<int> code = ClientSearch::ChooseClient(this, m_session.main())) {
        m_code->setText(QString::number(*code));
        try {
            // value_or clears the label if the chosen code has no client name.
            m_client->setText(AccountClientName(m_session.main(), *code).value_or(QString()));
        } catch (const std::exception &e) {
            ShowFailure(e, this);
        }
    }
    m_code->setFocus();
    m_code->selectAll();
}

void ClientAccountPrintScreen::print()
{
    m_print->setEnabled(false);
    bool number = false;
    const int code = m_code->text().trimmed().toInt(&number);
    // A code that is not a number is reset to "0" in the field. Code 0 is then asked for, and that
    // "0" is the header text.
    if (!number)
        m_code->setText(QStringLiteral("0"));
    report::Output output;
    try {
        // The trimmed text goes along as typed: "007" looks up code 7 and heads the statement "007
        // - " and the name.
        output = ClientAccountReport(m_session.main(), m_session.company, number ? code : 0,
                                     m_narrow->isChecked() ? StatementWidth::Columns40 : StatementWidth::Columns80,
                                     m_code->text().trimmed());
    } catch (const AccountRefused &refused) {
        ShowNotice(refused.text, this);
        m_code->setFocus();
        m_code->selectAll();
        m_print->setEnabled(true);
        return;
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        m_print->setEnabled(true);
        return;
    }
    const bool sent = SendOutput(output, m_printer->isChecked(), this);
    m_print->setEnabled(true);
    if (sent)
        accept();
}

// --- Receivables by payment method ----------------------------------------------------------

ReceivablesByMethodScreen::ReceivablesByMethodScreen(Session &session, QWidget *parent)
    : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral("Listagem de Titulos Emitidos"));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Listagem por forma Pagamento"));
    FormRows rows(this);
    // AddPeriodRow gives the two period fields, which readChoice parses with FieldDate.
    std::tie(m_from, m_to) = AddPeriodRow(rows, QStringLiteral("Periodo"));
    // 0 lists every salesperson; readChoice also turns text that is not a number into 0.
    m_staff = new QLineEdit(QStringLiteral("0"), this);
    m_staff->setObjectName(QStringLiteral("vendedor"));
    m_staff->setMaxLength(9);
    m_staff->setFixedWidth(WidthForChars(m_staff, 7));
    m_staff->setToolTip(QStringLiteral("Para não selecionar o vendedor, deixe com zero"));
    rows.add(QStringLiteral("Vendedor"), m_staff);
    m_method = new QComboBox(this);
    m_method->setObjectName(QStringLiteral("tipo"));
    try {
        for (const MethodEntry &e : MethodEntries(session.main()))
            m_method->addItem(e.text, e.code);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        // If MethodEntries failed, a lone all-methods entry with an empty code is added, so the
        // screen still opens and lists every method.
        if (m_method->count() == 0)
            m_method->addItem(QStringLiteral("TT - Todos as formas"), QString());
    }
    // Index 0 is the "TT" entry that MethodEntries puts first, so the default is every method.
    m_method->setCurrentIndex(0);
    m_method->setMinimumWidth(WidthForChars(m_method, 24));
    rows.add(QStringLiteral("Tipo"), m_method);
    frame.body()->addLayout(rows.layout());

    auto *choices = new QHBoxLayout;
    m_issue = choice(QStringLiteral("Emissão"), "emissao");
    m_due = choice(QStringLiteral("Vencimento"), "vencimento");
    choices->addWidget(ChoiceBox(QStringLiteral("| Ordem Impressão |"), {m_issue, m_due}, 0, this));
    m_open = choice(QStringLiteral("So em aberto"), "aberto");
    m_settled = choice(QStringLiteral("Baixados"), "baixados");
    m_all = choice(QStringLiteral("Todos"), "todos");
    choices->addWidget(ChoiceBox(QStringLiteral("Opção"), {m_open, m_settled, m_all}, 2, this));
    choices->addWidget(outputBox(QStringLiteral("| Opção |"), m_printer, m_preview, this));
    choices->addStretch();
    frame.body()->addLayout(choices);
    frame.body()->addStretch();

    m_print = addButtons(frame, this);
    connect(m_print, &QPushButton::clicked, this, &ReceivablesByMethodScreen::print);
    // Enter walks the fields and from the last one goes to "&Imprimir".
    EnterWalk({m_from, m_to, m_staff, m_method, m_print});
    m_from->setFocus();
    resize(560, sizeHint().height());
}

std::optional<MethodListingChoice> ReceivablesByMethodScreen::readChoice()
{
    bool number = false;
    const int staff = m_staff->text().trimmed().toInt(&number);
    // Reset before the dates are checked, so the field shows 0 even when a wrong date stops the
    // reading.
    if (!number)
        m_staff->setText(QStringLiteral("0"));
    // Both dates are read before anything else: a wrong one is said and the button stays ready.
    for (QLineEdit *field : {m_from, m_to}) {
        // m_from is checked first, so focus goes to the first field that does not parse.
        if (!FieldDate(field)) {
            ShowNotice(CheckTheDatesText(), this);
            field->setFocus();
            field->selectAll();
            return std::nullopt;
        }
    }
    MethodListingChoice c;
    c.from = *FieldDate(m_from);
    c.to = *FieldDate(m_to);
    c.fromText = m_from->text();
    c.toText = m_to->text();
    c.staff = number ? staff : 0;
    // The empty code of the "TT" entry means every method.
    c.method = m_method->currentData().toString();
    // Issue order unless "Vencimento" is checked.
    c.order = m_due->isChecked() ? ListingOrder::Due : ListingOrder::Issue;
    c.titles = m_open->isChecked()      ? SettlementStatus::Open
               : m_settled->isChecked() ? SettlementStatus::Settled
                                        : SettlementStatus::All;
    return c;
}

void ReceivablesByMethodScreen::print()
{
    // Read before the button is disabled, so a rejected date returns without touching it.
    const std::optional<MethodListingChoice> c = readChoice();
    if (!c)
        return;
    m_print->setEnabled(false);
    report::Output output;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        output = ReceivablesByMethodReport(m_session.main(), m_session.company, *c);
        QApplication::restoreOverrideCursor();
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        ShowFailure(e, this);
        m_print->setEnabled(true);
        return;
    }
    // On success the cursor was already restored inside the try, so a preview opens with the
    // normal cursor.
    const bool sent = SendOutput(output, m_printer->isChecked(), this);
    m_print->setEnabled(true);
    if (sent)
        accept();
}

} // namespace orlena
