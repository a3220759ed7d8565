/*
 * The follow-up dialogs gather a month, a period or an order, pass them to the functions of
 * followup.h, and either preview the report they build or put their text into a read-only box for
 * copying. The helpers in the unnamed namespace supply the parts the dialogs share: a back button,
 * a period row, a period reader, a bold note and the address box. Nothing touches the database
 * until a button is pressed, and then the main database of the Session is read, plus its history
 * connection for the due e-mails. A std::exception from the logic is shown with ShowFailure and
 * leaves the dialog open. The lost-clients and client-list screens close with accept after their
 * preview, while the birthday and e-mail screens stay open.
 */
#include "clients/followupscreens.h"

#include "clients/followup.h"
#include "report/output.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orlena {

namespace {

QPushButton *addBackButton(ScreenFrame &frame, QDialog *dialog)
{
    QPushButton *back = frame.addButton(QStringLiteral("&Retornar"), "retornar");
    back->setToolTip(QStringLiteral("Retorna ao menu Principal"));
    // Leaving through this button always ends the dialog as rejected, so a caller can tell it
    // apart from the accept that follows a finished preview.
    QObject::connect(back, &QPushButton::clicked, dialog, &QDialog::reject);
    return back;
}

// "Periodo" from "a" to, in a row of its own under the body.
std::pair<QLineEdit *, QLineEdit *> addPeriod(QDialog *dialog, QVBoxLayout *body)
{
    FormRows rows(dialog);
    const auto period = AddPeriodRow(rows, QStringLiteral("Periodo"));
    body->addLayout(rows.layout());
    return period;
}

std::optional<std::pair<QDate, QDate>> readPeriod(QLineEdit *from, QLineEdit *to, QWidget *parent)
{
    // An empty result stops every caller here before any query runs, so a period that cannot be
    // read never reaches the database.
    return ReadPeriod(from, to, WrongDateText(), parent);
}

QLabel *note(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

QPlainTextEdit *addressBox(QWidget *parent)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(QStringLiteral("enderecos"));
    // Shown to be copied, not typed into: selecting and Ctrl C work from mouse and keyboard.
    box->setReadOnly(true);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The due-address text is one long line of addresses joined by ";" with no spaces, so it must
    // be allowed to break anywhere to stay within the box width.
    box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    box->setMinimumHeight(180);
    return box;
}

} // namespace

// --- Birthdays -------------------------------------------------------------------------------

BirthdayListScreen::BirthdayListScreen(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral(".: Listagem dos Aniversariantes :."));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Listagem dos Aniversariantes"));
    FormRows rows(this);
    m_month = rows.line(QStringLiteral("Informe o mês"), 2, "mes");
    // The month is typed as it should print; BirthdayMonthText later turns "1" into "01", the form
    // CLIENTES.DEPEN4 holds.
    m_month->setText(QStringLiteral("1"));
    frame.body()->addLayout(rows.layout());
    frame.body()->addStretch();
    m_print = frame.addButton(QStringLiteral("&Imprimir"), "imprimir");
    addBackButton(frame, this);
    rows.enterWalkPressing(m_print);
    connect(m_print, &QPushButton::clicked, this, [this] {
        try {
            // The raw text goes to the logic, which reads text that is not a number as month "00"
            // and so gives an empty list, not an error. There is no accept: the screen stays open
            // for another month.
            report::PreviewOutput(BirthdayList(m_session.main(), m_session.company, m_month->text()), this);
        } catch (const std::exception &e) {
            ShowFailure(e, this);
        }
    });
    m_month->setFocus();
    // With the default selected, the first key typed replaces it.
    m_month->selectAll();
    resize(380, 170);
}

// --- Clients who stopped coming --------------------------------------------------------------

LostClientsScreen::LostClientsScreen(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral(":: Clientes ::"));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Rel clientes muito tempo não retornam"));
    std::tie(m_from, m_to) = addPeriod(this, frame.body());
    frame.body()->addWidget(note(QStringLiteral("A criação desse relatório pode demorar uns minutos"), this));
    m_progress = new QProgressBar(this);
    // A range of 0 to 1 at value 0 shows an empty bar until the list is asked for.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    frame.body()->addWidget(m_progress);
    frame.body()->addStretch();
    m_confirm = frame.addButton(QStringLiteral("&Confirme"), "confirme");
    addBackButton(frame, this);
    EnterMovesTo(m_to, m_confirm);
    QWidget::setTabOrder(m_to, m_confirm);
    connect(m_confirm, &QPushButton::clicked, this, &LostClientsScreen::confirm);
    m_from->setFocus();
    resize(440, 230);
}

void LostClientsScreen::confirm()
{
    const auto period = readPeriod(m_from, m_to, this);
    if (!period)
        return;
    // One statement answers for every client: the bar says the list is being made, then full.
    m_progress->setRange(0, 0);
    m_progress->repaint();
    // The wait cursor is restored in both the success and the failure branch; one missed restore
    // would leave it over the whole application.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Today is the upper bound of the movements read, so a client with any movement out after
        // `to`, up to today, is left out of the list.
        const report::Output out = LostClientList(m_session.main(), m_session.company, period->first, period->second,
                                                  QDate::currentDate());
        // Restored before the preview opens, so the preview is not shown under the wait cursor.
        QApplication::restoreOverrideCursor();
        m_progress->setRange(0, 1);
        m_progress->setValue(1);
        report::PreviewOutput(out, this);
        // Reached only after the preview returns, and never when the list fails.
        accept();
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        m_progress->setRange(0, 1);
        // After a failure the bar goes back to empty, as before the request.
        m_progress->setValue(0);
        ShowFailure(e, this);
    }
}

// --- The client list -------------------------------------------------------------------------

ClientListScreen::ClientListScreen(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral("Relação de Clientes"));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Listagem de Clientes"));
    auto *box = new QGroupBox(QStringLiteral("| Ordem de Impressão |"), this);
    auto *choices = new QVBoxLayout(box);
    m_byCode = new QRadioButton(QStringLiteral("Ordem de codigo"), box);
    m_byName = new QRadioButton(QStringLiteral("Ordem alfabetica"), box);
    m_byCode->setChecked(true);
    choices->addWidget(m_byCode);
    choices->addWidget(m_byName);
    auto *group = new QButtonGroup(this);
    group->addButton(m_byCode);
    group->addButton(m_byName);
    frame.body()->addWidget(box);
    frame.body()->addStretch();
    m_print = frame.addButton(QStringLiteral("&Imprimir"), "imprimir");
    addBackButton(frame, this);
    for (QRadioButton *b : {m_byCode, m_byName})
        EnterPresses(b, m_print);
    connect(m_print, &QPushButton::clicked, this, [this] {
        try {
            // Name order only when that button is checked; any other state prints by code, the
            // default set above.
            report::PreviewOutput(ClientList(m_session.main(), m_session.company,
                                             m_byName->isChecked() ? ClientOrder::Name : ClientOrder::Code),
                                  this);
            accept();
        } catch (const std::exception &e) {
            ShowFailure(e, this);
        }
    });
    m_byCode->setFocus();
    resize(380, 220);
}

// --- E-mail addresses ------------------------------------------------------------------------

EmailListScreen::EmailListScreen(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral(":: Gerar Endereços de E-mails ::"));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Gerar Endereços de E-mails"));
    frame.body()->addWidget(note(QStringLiteral("Deve copiar e colar no seu programa de e-mails os endereços"), this));
    m_text = addressBox(this);
    frame.body()->addWidget(m_text, 1);
    m_generate = frame.addButton(QStringLiteral("&Gerar Endereços"), "gerar");
    addBackButton(frame, this);
    connect(m_generate, &QPushButton::clicked, this, [this] {
        // Cleared before the query, so a failed query leaves the box empty instead of showing an
        // older list as if it were current.
        m_text->clear();
        try {
            m_text->setPlainText(AllEmails(m_session.main()).text);
        } catch (const std::exception &e) {
            ShowFailure(e, this);
            // Returning here skips the closing message, which is therefore shown only after a list
            // was produced, even an empty one.
            return;
        }
        ShowMessageBox(QStringLiteral("ATENÇÃO"), QStringLiteral(" Final do relatório....  "), QStringLiteral("1"),
                       QString(), this);
    });
    m_generate->setFocus();
    resize(520, 400);
}

DueEmailsScreen::DueEmailsScreen(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral("::  Gerar E-mails (endereços) ::"));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Gerar E-mails (endereços)"));
    frame.body()->addWidget(new QLabel(QStringLiteral("Informe o período de retorno"), this));
    std::tie(m_from, m_to) = addPeriod(this, frame.body());
    frame.body()->addWidget(note(QStringLiteral("Tecla Ctrl C nos endereços de emails e cole no seu webmail"), this));
    m_text = addressBox(this);
    frame.body()->addWidget(m_text, 1);
    m_confirm = frame.addButton(QStringLiteral("&Confirme"), "confirme");
    addBackButton(frame, this);
    EnterMovesTo(m_to, m_confirm);
    QWidget::setTabOrder(m_to, m_confirm);
    connect(m_confirm, &QPushButton::clicked, this, &DueEmailsScreen::confirm);
    m_from->setFocus();
    resize(520, 400);
}

void DueEmailsScreen::confirm()
{
    const auto period = readPeriod(m_from, m_to, this);
    if (!period)
        return;
    try {
        const QString text =
            DueEmails(m_session.main(), m_session.connections->db(Db::History), period->first, period->second).text;
        // Unlike the full list, the box is cleared only after DueEmails returns, so a failed query
        // keeps the addresses shown before.
        m_text->clear();
        m_text->setPlainText(text);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
}

} // namespace orlena
