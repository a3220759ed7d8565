/*
 * Builds three modal dialogs the counter opens around a comanda, each laid out in a ScreenFrame
 * with its buttons added through it. DeleteComandaDialog shows the comanda's figures and calls
 * DeleteComanda on Confirmar. It is accepted only when that call succeeds, and otherwise stays
 * open with the failure shown. ReceiptsDialog holds an optional ComandaHeader that locate
 * refreshes from the typed number, both when the field is left and again on Confirma, and the
 * caller reads it through chosen. ReturnProgramDialog shows the launched service read-only, checks
 * the typed return date and stores one history row through ProgramReturn.
 */
#include "counter/comandadialogs.h"

#include "common/dates.h"
#include "data/calculated.h"
#include "platform/catalog.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/messagebox.h"
#include "ui/registry.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orlena {

namespace {

QLabel *valueLabel(const QString &text, const char *objectName, QWidget *parent)
{
    // A framed bold label at least 12 characters wide. It carries an object name so it can be
    // found by name.
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(objectName));
    label->setFrameShape(QFrame::StyledPanel);
    label->setMinimumWidth(WidthForChars(label, 12));
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

// A date field left as its mask ("  /  /  "): no date given.
bool FieldDateEmpty(const QLineEdit *edit)
{
    // Example: "  /  /  " loses its slashes and trims to empty, so it counts as empty. "12/__/__"
    // keeps "12", so it does not.
    QString digits = edit->text();
    digits.remove(QLatin1Char('/')).remove(QLatin1Char('_'));
    return digits.trimmed().isEmpty();
}

} // namespace

// ---------------------------------------------------------------------------------------------

DeleteComandaDialog::DeleteComandaDialog(Session &session, const Shown &shown, QWidget *parent)
    : QDialog(parent), m_session(session), m_number(shown.number)
{
    setWindowTitle(QStringLiteral("..::  Excluir Serviço ::.."));
    setModal(true);
    m_frame = std::make_unique<ScreenFrame>(this, QStringLiteral("Excluir Serviço"));
    auto *grid = new QGridLayout;
    m_numberCaption = new QLabel(QStringLiteral("Serviço"), this);
    m_numberCaption->installEventFilter(this); // a double click on it closes, as "Retornar" does
    const QList<QPair<QWidget *, QLabel *>> rows{
        {m_numberCaption, valueLabel(QString::number(shown.number), "servico", this)},
        {new QLabel(QStringLiteral("Atendente"), this), valueLabel(QString::number(shown.attendant), "atendente", this)},
        {new QLabel(QStringLiteral("Cliente"), this), valueLabel(shown.client, "cliente", this)},
        {new QLabel(QStringLiteral("Valor"), this), valueLabel(shown.total.trimmed(), "valor", this)},
    };
    // Captions go right-aligned in column 0 and values in column 1, which takes the extra width.
    for (int r = 0; r < rows.size(); ++r) {
        grid->addWidget(rows.at(r).first, r, 0, Qt::AlignRight);
        grid->addWidget(rows.at(r).second, r, 1);
    }
    grid->setColumnStretch(1, 1);
    m_frame->body()->addLayout(grid);
    m_return = m_frame->addButton(QStringLiteral("Retornar"), "retornar");
    m_confirm = m_frame->addButton(QStringLiteral("Confirmar"), "confirmar");
    connect(m_return, &QPushButton::clicked, this, &QDialog::reject);
    // Confirmation goes through confirm() instead of accept(), so the dialog closes only after the
    // deletion has succeeded.
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(); });
    m_confirm->setFocus();
    resize(420, sizeHint().height());
}

DeleteComandaDialog::~DeleteComandaDialog() = default;

bool DeleteComandaDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Only a double click on the number caption closes the dialog. Every other event goes to the
    // base class.
    if (watched == m_numberCaption && event->type() == QEvent::MouseButtonDblClick) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void DeleteComandaDialog::confirm()
{
    try {
        // Uses the number captured at construction. On an exception the failure is shown and the
        // dialog stays open.
        DeleteComanda(m_session.main(), m_number);
        accept();
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
}

// ---------------------------------------------------------------------------------------------

ReceiptsDialog::ReceiptsDialog(Session &session, const ComandaHeader &current, QWidget *parent)
    : QDialog(parent), m_session(session), m_current(current)
{
    setWindowTitle(QStringLiteral("Recebimentos"));
    setModal(true);
    m_frame = std::make_unique<ScreenFrame>(this, QStringLiteral("Recebimentos"));
    FormRows rows(this);
    m_number = rows.line(QStringLiteral("Serviço N."), 10, "servico");
    m_number->setText(QString::number(current.number));
    m_client = new QLabel(this);
    m_client->setObjectName(QStringLiteral("cliente"));
    m_client->setMinimumWidth(WidthForChars(m_client, 30));
    m_client->setText(CabmesaNomeCliente(m_session.main(), current.client));
    // The client's name sits on row 0, column 2, beside the number field.
    rows.layout()->addWidget(m_client, 0, 2);
    rows.layout()->setColumnStretch(3, 1);
    m_frame->body()->addLayout(rows.layout());
    m_confirm = m_frame->addButton(QStringLiteral("&Confirma"), "confirma");
    // Leaving the number field looks the comanda up again, so the client label follows what was
    // typed.
    WhenLeft(m_number, [this] { locate(); });
    EnterMovesTo(m_number, m_confirm);
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        locate(); // a number typed and confirmed by mouse counts too
        // Accepts even when locate found nothing, so the caller must check chosen() for none.
        accept();
    });
    m_number->setFocus();
    m_number->selectAll();
    resize(520, sizeHint().height());
}

ReceiptsDialog::~ReceiptsDialog() = default;

void ReceiptsDialog::locate()
{
    const std::optional<int> typed = CodeNumber(m_number->text());
    // Text that CodeNumber cannot read clears both the chosen comanda and the client label.
    if (!typed) {
        m_current.reset();
        m_client->clear();
        return;
    }
    const int number = *typed;
    // The number is shown padded to six digits, so 42 becomes "000042".
    m_number->setText(QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0')));
    try {
        // The comanda is the one the number names, or none: never the one shown before.
        m_current = FindComanda(m_session.main(), number);
        m_client->setText(m_current ? CabmesaNomeCliente(m_session.main(), m_current->client) : QString());
    } catch (const std::exception &e) {
        // A failed lookup leaves no comanda chosen, so an earlier one is never kept.
        m_current.reset();
        m_client->clear();
        ShowFailure(e, this);
    }
}

// ---------------------------------------------------------------------------------------------

ReturnProgramDialog::ReturnProgramDialog(Session &session, const Shown &shown, QWidget *parent)
    : QDialog(parent), m_session(session), m_shown(shown)
{
    setWindowTitle(QStringLiteral(".: Programar retorno do Cliente :."));
    setModal(true);
    m_frame = std::make_unique<ScreenFrame>(this, QStringLiteral("Programar retorno do Cliente"));
    FormRows rows(this);
    // Read-only fields with no focus, so Enter and Tab pass over them to the editable ones.
    auto shownField = [&](const QString &caption, const QString &text, int chars, const char *name) {
        QLineEdit *edit = rows.line(caption, chars, name);
        edit->setText(text);
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        return edit;
    };
    shownField(QStringLiteral("Data do Serviço"), ShortDateText(shown.serviceDate), 10, "dataservico");
    shownField(QStringLiteral("Serviço"), shown.service, 30, "servico");
    shownField(QStringLiteral("Funcionário"), shown.staffName, 30, "funcionario");
    shownField(QStringLiteral("Cliente"), QStringLiteral("%1 - %2").arg(shown.client).arg(shown.clientName), 50, "cliente");
    m_returnDate = rows.line(QStringLiteral("Retornar em"), 8, "retornarem");
    DateMask(m_returnDate);
    // The observation field is sized to HISTORICO.OBS1's width in the History database.
    const int width = TextWidth(session.connections->db(Db::History), QStringLiteral("HISTORICO"), QStringLiteral("OBS1"), 60);
    m_observation = rows.line(QStringLiteral("Observação"), width, "observacao");
    m_frame->body()->addLayout(rows.layout());
    m_return = m_frame->addButton(QStringLiteral("&Retornar"), "retornar");
    m_confirm = m_frame->addButton(QStringLiteral("&Confirmar"), "confirmar");
    // Enter moves from the return date to the observation and then to Confirmar.
    EnterMovesTo(m_returnDate, m_observation);
    EnterMovesTo(m_observation, m_confirm);
    connect(m_return, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(); });
    m_returnDate->setFocus();
    resize(qMin(900, sizeHint().width() + 40), sizeHint().height());
}

ReturnProgramDialog::~ReturnProgramDialog() = default;

void ReturnProgramDialog::confirm()
{
    ReturnProgram program;
    program.serviceDate = m_shown.serviceDate;
    // An empty date stores the return without one; a date that cannot be read is said.
    const std::optional<QDate> returnDate = FieldDate(m_returnDate);
    // A blank mask means no date. A filled field that FieldDate cannot read shows a message,
    // returns focus to the date and stores nothing.
    if (!returnDate && !FieldDateEmpty(m_returnDate)) {
        ShowMessageBox(QStringLiteral("ATENÇÃO"), QStringLiteral("|        Data Incorreta....       |"), QStringLiteral("1"),
                       QString(), this);
        m_returnDate->setFocus(Qt::OtherFocusReason);
        m_returnDate->selectAll();
        return;
    }
    // An invalid QDate here makes ProgramReturn leave VALIDADE out.
    program.returnDate = returnDate.value_or(QDate());
    program.service = m_shown.service;
    program.staffName = m_shown.staffName;
    program.observation = m_observation->text();
    program.client = m_shown.client;
    try {
        // On failure the dialog stays open and shows the prefixed failure text.
        ProgramReturn(*m_session.connections, program);
        accept();
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("   Houve erro no preenchimento....   \r\n") + FailureText(e), this);
    }
}

} // namespace orlena
