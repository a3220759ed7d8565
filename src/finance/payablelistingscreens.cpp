/*
 * Builds the dialog of one payables listing and turns its fields into a PayableListingChoice for
 * PayableListingReport. The constructor lays out only the parts its listing uses and leaves the
 * other widget pointers null. print() tests those pointers to know which choices to read: the
 * settlement code combo for the settled listing, the supplier code for the other three, and the
 * open/settled/all buttons for the due and by-supplier listings. print() checks the input, then
 * produceAndSend() makes the report while feeding the progress bar, and hands it to the output
 * choice.
 */
#include "finance/payablelistingscreens.h"

#include "common/dates.h"
#include "finance/payables.h"
#include "report/output.h"
#include "stock/supplierscreens.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/messagebox.h"
#include "ui/outputchoice.h"
#include "ui/registry.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace orlena {

namespace {

// Starts at "0", every supplier. Nine characters keep any typed number of up to nine digits below
// the int limit, so toInt fails only on text that is not a number.
QLineEdit *supplierCodeField(QWidget *parent)
{
    auto *edit = new QLineEdit(QStringLiteral("0"), parent);
    edit->setObjectName(QStringLiteral("fornecedor"));
    edit->setMaxLength(9);
    edit->setFixedWidth(WidthForChars(edit, 7));
    return edit;
}

} // namespace

// The order in which widgets join `walk` is the Enter order, and its first member gets the focus.
// In the by-supplier listing the supplier code comes before the period; in the others it comes
// after.
PayableListingScreen::PayableListingScreen(Session &session, PayableListing listing, const QString &caption,
                                           const QString &banner, QWidget *parent)
    : QDialog(parent), m_session(session), m_listing(listing)
{
    setWindowTitle(caption);
    setModal(true);
    ScreenFrame frame(this, banner);
    FormRows rows(this);
    QList<QWidget *> walk;
    // Every branch calls this, so m_from and m_to are always set, which print() relies on when it
    // reads both dates.
    const auto addPeriod = [&] {
        std::tie(m_from, m_to) = AddPeriodRow(rows, QStringLiteral("Periodo"));
        walk << m_from << m_to;
    };
    switch (listing) {
    case PayableListing::Due:
    case PayableListing::Issued:
        addPeriod();
        m_supplier = supplierCodeField(this);
        rows.add(listing == PayableListing::Due ? QStringLiteral("Codigo Fornecedor (0 = Todos)")
                                                : QStringLiteral("Codigo Fornecedor ( 0 = Todos)"),
                 m_supplier);
        walk << m_supplier;
        break;
    case PayableListing::Settled: {
        addPeriod();
        m_kind = new QComboBox(this);
        m_kind->setObjectName(QStringLiteral("tipo"));
        // The entries are the choice; a code may also be typed ("002").
        m_kind->setEditable(true);
        m_kind->setInsertPolicy(QComboBox::NoInsert);
        m_kind->setFixedWidth(WidthForChars(m_kind, 26));
        try {
            m_kind->addItems(KindEntries(session.main()));
        } catch (const std::exception &e) {
            ShowFailure(e, this);
            m_kind->addItem(AllKindsEntry());
        }
        m_kind->setCurrentIndex(0);
        rows.add(QStringLiteral("Tipo"), m_kind);
        walk << m_kind;
        break;
    }
    case PayableListing::BySupplier: {
        m_supplier = supplierCodeField(this);
        m_lookup = LookupButton("localizar", QStringLiteral("Localizar fornecedor no arquivo"), this);
        auto *line = new QHBoxLayout;
        line->setSpacing(6);
        line->addWidget(m_supplier);
        line->addWidget(m_lookup);
        line->addStretch();
        rows.add(QStringLiteral("Codigo Fornecedo ( 0 =Todos)"), line, m_supplier);
        walk << m_supplier;
        addPeriod();
        connect(m_lookup, &QToolButton::clicked, this, &PayableListingScreen::lookUpSupplier);
        // Leaving the code with text that is not a number closes the screen.
        m_supplier->installEventFilter(this);
        break;
    }
    }
    frame.body()->addLayout(rows.layout());

    auto *choices = new QHBoxLayout;
    // Only these two listings get the status buttons. Elsewhere m_open stays null and the choice
    // keeps its default, open titles.
    if (listing == PayableListing::Due || listing == PayableListing::BySupplier) {
        m_open = new QRadioButton(QStringLiteral("So em aberto"));
        m_settled = new QRadioButton(QStringLiteral("Baixados"));
        m_all = new QRadioButton(QStringLiteral("Todos"));
        choices->addWidget(ChoiceBox(QStringLiteral("Opção"), {m_open, m_settled, m_all}, 0, this));
    }
    m_output = new OutputChoice(QStringLiteral("Opção"), this);
    choices->addWidget(m_output);
    choices->addStretch();
    frame.body()->addLayout(choices);

    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    frame.body()->addWidget(m_progress);
    frame.body()->addStretch();

    m_print = frame.addButton(QStringLiteral("&Imprimir"), "imprimir");
    m_back = frame.addButton(QStringLiteral("&Retornar"), "retornar");
    connect(m_print, &QPushButton::clicked, this, &PayableListingScreen::print);
    connect(m_back, &QPushButton::clicked, this, &QDialog::reject);
    // Enter walks the fields and from the last one goes to "&Imprimir".
    EnterWalk(walk << m_print);
    walk.first()->setFocus();
    resize(470, sizeHint().height());
}

// Installed only on the by-supplier code field. A non-number left there closes the dialog through
// a zero-delay timer, so reject() runs after the focus event is handled rather than inside it.
// isVisible() skips focus changes while the dialog is hidden.
bool PayableListingScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_supplier && event->type() == QEvent::FocusOut && isVisible()) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Another window coming up (a message, the lookup) is not leaving the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            bool number = false;
            m_supplier->text().trimmed().toInt(&number);
            if (!number)
                QTimer::singleShot(0, this, &QDialog::reject);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Writes the picked code only when SupplierName finds it; a cancelled pick or a read failure
// leaves the typed text. The lookup window taking the focus is not treated as leaving the field.
// The text is selected afterwards so typing replaces it.
void PayableListingScreen::lookUpSupplier()
{
    if (const std::optional<int> code = PickSupplier(m_session.main(), this)) {
        try {
            if (SupplierName(m_session.main(), *code))
                m_supplier->setText(QString::number(*code));
        } catch (const std::exception &e) {
            ShowFailure(e, this);
        }
    }
    m_supplier->setFocus();
    m_supplier->selectAll();
}

void PayableListingScreen::print()
{
    // Both dates are read before anything else: a wrong one is said, naming it, and the button
    // stays ready for the corrected date.
    for (QLineEdit *field : {m_from, m_to}) {
        if (!FieldDate(field)) {
            // Unfilled places show as '_' in displayText; they become spaces in the message.
            ShowNotice(NotADateMessage(field->displayText().replace(QLatin1Char('_'), QLatin1Char(' '))), this);
            field->setFocus();
            field->selectAll();
            return;
        }
    }
    PayableListingChoice choice;
    choice.listing = m_listing;
    choice.from = *FieldDate(m_from);
    choice.to = *FieldDate(m_to);
    // A combo text that chooses nothing (see ReadKindChoice) stops here with the print button
    // still enabled and the focus on the combo.
    if (m_kind) {
        const KindChoice kind = ReadKindChoice(m_kind->currentText());
        if (!kind.chosen) {
            ShowNotice(MissingKindText(), this);
            m_kind->setFocus();
            return;
        }
        choice.kind = kind.kind;
    }
    if (m_supplier) {
        // A code that is no number becomes "0", every supplier; a number stays as typed, trimmed.
        bool number = false;
        m_supplier->text().trimmed().toInt(&number);
        if (!number)
            m_supplier->setText(QStringLiteral("0"));
        // Example: "  12 " is a number and becomes "12", supplier 12; "abc" becomes "0", supplier
        // 0, every supplier.
        m_supplier->setText(m_supplier->text().trimmed());
        choice.supplier = SupplierCodeChoice(m_supplier->text());
    }
    if (m_open)
        choice.status = m_open->isChecked() ? SettlementStatus::Open
                        : m_settled->isChecked() ? SettlementStatus::Settled
                                                 : SettlementStatus::All;

    // The settled listing stays open for another code: its button is never taken away.
    const bool staysOpen = m_listing == PayableListing::Settled;
    // Disabled while the report is made so it can't be pressed a second time. It is enabled again
    // right after, whatever the outcome, so a failure or an output that was not sent leaves the
    // screen ready to retry.
    if (!staysOpen)
        m_print->setEnabled(false);
    m_progress->setValue(0);
    const bool sent = produceAndSend(choice);
    m_print->setEnabled(true);
    // Only a listing that went out closes the dialog, and the settled listing never closes here.
    if (sent && !staysOpen)
        accept();
}

// The wait cursor is restored on both paths before any message box appears. The bar is set to 100
// after a successful build, since the callback is not heard for lists of two rows or fewer.
bool PayableListingScreen::produceAndSend(const PayableListingChoice &choice)
{
    report::Output output;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        output = PayableListingReport(m_session.main(), m_session.company, choice,
                                      [this](int percent) { m_progress->setValue(percent); });
        QApplication::restoreOverrideCursor();
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        ShowFailure(e, this);
        return false;
    }
    m_progress->setValue(100);
    return m_output->send(output, this);
}

// Each subclass only fixes the listing, window caption and banner; all behaviour lives in
// PayableListingScreen.
DuePayablesScreen::DuePayablesScreen(Session &session, QWidget *parent)
    : PayableListingScreen(session, PayableListing::Due, QStringLiteral("Listagem de Titulos por Periodo"),
                           QStringLiteral("Titulos por Periodo"), parent)
{
}

IssuedPayablesScreen::IssuedPayablesScreen(Session &session, QWidget *parent)
    : PayableListingScreen(session, PayableListing::Issued, QStringLiteral("Listagem de Titulos Emitidos"),
                           QStringLiteral("Titulos Emitidos"), parent)
{
}

SettledPayablesScreen::SettledPayablesScreen(Session &session, QWidget *parent)
    : PayableListingScreen(session, PayableListing::Settled, QStringLiteral("Listagem de Titulos  Baixados"),
                           QStringLiteral("Titulos Baixados"), parent)
{
}

SupplierPayablesScreen::SupplierPayablesScreen(Session &session, QWidget *parent)
    : PayableListingScreen(session, PayableListing::BySupplier, QStringLiteral("Listagem por Fornecedor"),
                           QStringLiteral("Titulos por Fornecedor"), parent)
{
}

} // namespace orlena
