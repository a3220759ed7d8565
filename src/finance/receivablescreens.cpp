/*
 * Builds the modal account screen on top of the receivables rules: a client code row, a read-only
 * statement grid, an entry row and the cash state. Whether the cash is open is read once, at
 * construction, into m_open, which enables the fields and guards confirm, open items and search.
 * findClient sets m_chosen, the client whose statement showStatement loads into m_lines and the
 * model. confirm and deleteEntry call the rules and then reload the statement with the occasion
 * that decides which rows show. Deletion first passes an access gate, then a small dialog that
 * only collects the number.
 */
#include "finance/receivablescreens.h"

#include "clients/clientscreens.h"
#include "common/dates.h"
#include "ui/accessgate.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/messagebox.h"
#include "ui/rowsmodel.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>

namespace orlena {

namespace {

void Notice(const QString &text, QWidget *parent)
{
    // Every refusal and notice on this screen appears under the "ATENÇÃO" title.
    ShowMessageBox(QStringLiteral("ATENÇÃO"), text, QStringLiteral("1"), QString(), parent);
}

QLabel *Caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    return l;
}

} // namespace

ReceivablesScreen::ReceivablesScreen(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral(".: Controle do Contas a Rec - Selecione um Cliente :."));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Contas a Receber"));

    auto *clientRow = new QHBoxLayout;
    clientRow->addWidget(Caption(QStringLiteral("Codigo"), this));
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("codigo"));
    m_code->setMaxLength(9);
    m_code->setFixedWidth(WidthForChars(m_code, 8));
    ForceUpperCase(m_code);
    clientRow->addWidget(m_code);
    m_openItems = new QPushButton(QStringLiteral("Em aberto"), this);
    m_openItems->setObjectName(QStringLiteral("emaberto"));
    m_openItems->setToolTip(QStringLiteral("Mostra só os itens em aberto do cliente"));
    clientRow->addWidget(m_openItems);
    m_search = new QPushButton(QStringLiteral("Busca"), this);
    m_search->setObjectName(QStringLiteral("busca"));
    clientRow->addWidget(m_search);
    m_client = new QLabel(QStringLiteral("Cliente"), this);
    m_client->setObjectName(QStringLiteral("cliente"));
    m_client->setMinimumWidth(260);
    clientRow->addWidget(m_client, 1);
    m_delete = new QPushButton(QStringLiteral("Excluir Lancamento"), this);
    m_delete->setObjectName(QStringLiteral("excluir"));
    clientRow->addWidget(m_delete);
    frame.body()->addLayout(clientRow);

    m_model = new RowsModel({{QStringLiteral("Cod Lanc"), Qt::AlignRight | Qt::AlignVCenter},
                             {QStringLiteral("Data")},
                             {QStringLiteral("Historico")},
                             {QStringLiteral("Vencimento")},
                             {QStringLiteral("Débito"), Qt::AlignRight | Qt::AlignVCenter},
                             {QStringLiteral("Crédito"), Qt::AlignRight | Qt::AlignVCenter},
                             {QStringLiteral("Saldo"), Qt::AlignRight | Qt::AlignVCenter}},
                            this);
    m_grid = ReadOnlyGrid(m_model, "extrato", this);
    // "Historico" takes whatever width the other columns leave.
    m_grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    frame.body()->addWidget(m_grid, 1);

    auto *entry = new QGridLayout;
    const auto field = [&](int column, const QString &caption, QWidget *w) {
        entry->addWidget(Caption(caption, this), 0, column);
        entry->addWidget(w, 1, column);
    };
    m_date = new QLineEdit(this);
    m_date->setObjectName(QStringLiteral("data"));
    DateMask(m_date);
    m_date->setFixedWidth(WidthForChars(m_date, 9));
    field(0, QStringLiteral("Data"), m_date);
    m_comanda = new QLineEdit(this);
    m_comanda->setObjectName(QStringLiteral("cupom"));
    m_comanda->setMaxLength(10);
    m_comanda->setFixedWidth(WidthForChars(m_comanda, 8));
    field(1, QStringLiteral("Cupom/Serv"), m_comanda);
    m_history = new QLineEdit(this);
    m_history->setObjectName(QStringLiteral("historico"));
    // 49 because ConfirmEntry adds a ":" prefix and refuses histories longer than 50.
    m_history->setMaxLength(49);
    ForceUpperCase(m_history);
    field(2, QStringLiteral("Historico"), m_history);
    m_dc = new QComboBox(this);
    m_dc->setObjectName(QStringLiteral("dc"));
    m_dc->addItems({QStringLiteral("D"), QStringLiteral("C")});
    // Credit is the default; ConfirmEntry stores anything other than "D" as a credit.
    m_dc->setCurrentText(QStringLiteral("C"));
    field(3, QStringLiteral("D/C"), m_dc);
    // "N" means no commission release unless the operator types "S".
    m_lv = new QLineEdit(QStringLiteral("N"), this);
    m_lv->setObjectName(QStringLiteral("lv"));
    m_lv->setMaxLength(1);
    m_lv->setFixedWidth(WidthForChars(m_lv, 3));
    ForceUpperCase(m_lv);
    field(4, QStringLiteral("LV"), m_lv);
    m_value = new QLineEdit(this);
    m_value->setObjectName(QStringLiteral("valor"));
    m_value->setAlignment(Qt::AlignRight);
    m_value->setFixedWidth(WidthForChars(m_value, 12));
    DecimalCommaField(m_value);
    field(5, QStringLiteral("Valor"), m_value);
    entry->addWidget(Caption(QStringLiteral("Libera Comissão Vendedor"), this), 2, 4, 1, 2);
    entry->setColumnStretch(2, 1);
    frame.body()->addLayout(entry);

    auto *bottom = new QHBoxLayout;
    m_cash = new QLabel(this);
    m_cash->setObjectName(QStringLiteral("caixa"));
    QFont bold = m_cash->font();
    bold.setBold(true);
    m_cash->setFont(bold);
    bottom->addWidget(m_cash);
    bottom->addWidget(new QLabel(
        QStringLiteral("Para informar pagamentos ou informar débitos, é necessario abrir o caixa"), this), 1);
    frame.body()->addLayout(bottom);

    m_confirm = frame.addButton(QStringLiteral("F7/Con&firmar"), "confirmar");
    m_return = frame.addButton(QStringLiteral("F8/&Retornar"), "retornar");
    connect(new QShortcut(QKeySequence(Qt::Key_F7), this), &QShortcut::activated, this, &ReceivablesScreen::confirm);
    connect(new QShortcut(QKeySequence(Qt::Key_F8), this), &QShortcut::activated, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &ReceivablesScreen::confirm);
    connect(m_return, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_openItems, &QPushButton::clicked, this, &ReceivablesScreen::openItems);
    connect(m_search, &QPushButton::clicked, this, &ReceivablesScreen::search);
    connect(m_delete, &QPushButton::clicked, this, &ReceivablesScreen::deleteEntry);
    // Enter in "Codigo" looks up the client. Focus moves to "Data" only when a client is chosen
    // and the field is enabled, that is, when the cash is open.
    connect(m_code, &QLineEdit::returnPressed, this, [this] {
        leaveCode();
        if (m_chosen != 0 && m_date->isEnabled())
            m_date->setFocus();
    });
    EnterWalk({m_date, m_comanda, m_history, m_dc, m_lv, m_value});
    // Enter in the last field confirms the entry.
    connect(m_value, &QLineEdit::returnPressed, this, &ReceivablesScreen::confirm);
    // Entering "Data" clears "Cupom/Serv": a comanda belongs to the entry being typed.
    m_date->installEventFilter(this);
    // Editing the code resets the name label, so an old name never sits next to a different code.
    connect(m_code, &QLineEdit::textEdited, this, [this] { m_client->setText(QStringLiteral("Cliente")); });

    try {
        // The cash state is read only here; later openings or closings are not seen while the
        // screen is open, although ConfirmEntry rechecks the cash in its own transaction.
        m_open = OpenCashSession(m_session.main()) != 0;
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    m_cash->setText(m_open ? QStringLiteral("|     Caixa Aberto      |") : QStringLiteral("|    Caixa Fechado      |"));
    // Only these five widgets follow the cash state. The open-items and search buttons check
    // cashOpen themselves, and the delete button relies on the access gate.
    for (QWidget *w : {static_cast<QWidget *>(m_confirm), static_cast<QWidget *>(m_code),
                       static_cast<QWidget *>(m_history), static_cast<QWidget *>(m_value), static_cast<QWidget *>(m_date)})
        w->setEnabled(m_open);
    resize(860, 560);
    m_code->setFocus();
}

bool ReceivablesScreen::cashOpen() const { return m_open; }

bool ReceivablesScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The base result is returned, so the focus event still reaches the field after the comanda is
    // cleared.
    if (watched == m_date && event->type() == QEvent::FocusIn)
        m_comanda->clear();
    return QDialog::eventFilter(watched, event);
}

bool ReceivablesScreen::findClient()
{
    bool ok = false;
    // A code that is not a number skips the query and is reported as a client not found.
    const int code = m_code->text().trimmed().toInt(&ok);
    std::optional<QString> name;
    try {
        if (ok)
            name = AccountClientName(m_session.main(), code);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return false;
    }
    if (!name) {
        Notice(ClientNotFoundText(), this);
        m_code->setFocus();
        return false;
    }
    m_client->setText(*name);
    // m_chosen changes only on success, so a failed lookup keeps the previous client's statement
    // in the grid.
    m_chosen = code;
    return true;
}

void ReceivablesScreen::showStatement(StatementOccasion occasion)
{
    try {
        // With no client chosen, or after a failure, the grid is emptied.
        m_lines = m_chosen != 0 ? ClientStatement(m_session.main(), m_chosen, occasion) : QList<StatementLine>{};
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        m_lines.clear();
    }
    QList<QStringList> texts;
    for (const StatementLine &l : m_lines)
        texts << StatementLineTexts(l);
    m_model->setRows(texts);
    m_grid->resizeColumnsToContents();
    // resizeColumnsToContents overrides the resize mode, so the stretch on "Historico" is set
    // again.
    m_grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    if (!m_lines.isEmpty())
        m_grid->scrollToBottom();
}

void ReceivablesScreen::leaveCode()
{
    if (findClient())
        showStatement(StatementOccasion::ClientChosen);
}

void ReceivablesScreen::openItems()
{
    if (!cashOpen()) {
        Notice(CashMustBeOpenText(), this);
        return;
    }
    if (findClient())
        showStatement(StatementOccasion::OpenItemsButton);
}

void ReceivablesScreen::search()
{
    if (!cashOpen()) {
        Notice(CashMustBeOpenText(), this);
        return;
    }
    // A chosen client fills the code, plus the history with the client's name cut to 49
    // characters. The statement loads only when Enter is pressed or the button is used.
    if (const std::optional<int> code = ClientSearch::ChooseClient(this, m_session.main())) {
        m_code->setText(QString::number(*code));
        try {
            m_history->setText(AccountClientName(m_session.main(), *code).value_or(QString()).left(49));
        } catch (const std::exception &e) {
            ShowFailure(e, this);
        }
    }
    m_code->setFocus();
}

void ReceivablesScreen::confirm()
{
    // The F7 shortcut and Enter in "Valor" still reach this slot while the button is disabled, so
    // the cash check is repeated here.
    if (!cashOpen())
        return;
    try {
        ConfirmEntry(*m_session.connections, {m_code->text(), m_date->text(), m_comanda->text(), m_history->text(),
                                              m_dc->currentText(), m_lv->text(), m_value->text()});
    } catch (const AccountRefused &r) {
        Notice(r.text, this);
        return;
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return;
    }
    // The comanda is cleared after each entry, so the next release needs it typed again.
    m_comanda->clear();
    bool ok = false;
    const int code = m_code->text().trimmed().toInt(&ok);
    // The entry went to the typed client: the statement follows it.
    if (ok && code != m_chosen)
        findClient();
    // AfterEntry shows the open items only.
    showStatement(StatementOccasion::AfterEntry);
    m_history->clear();
    m_value->clear();
    m_date->clear();
    // Focusing "Data" fires the event filter, which clears "Cupom/Serv" again.
    m_date->setFocus();
}

void ReceivablesScreen::deleteEntry()
{
    // The profile is preset to "N", so a gate closed without granting access reads as refused.
    // Only "S" or "C" may continue.
    m_session.GateProfile = QStringLiteral("N");
    AccessGateDialog gate(m_session, this);
    gate.exec();
    const QString profile = m_session.GateProfile.trimmed().toUpper();
    if (profile != QLatin1String("S") && profile != QLatin1String("C")) {
        Notice(QStringLiteral("     Usuario não autorizado      "), this);
        return;
    }
    EntryDeletionDialog dialog(this);
    if (dialog.exec() == QDialog::Accepted) {
        try {
            // With m_chosen at 0 the number matches any client's entry. The result is not
            // reported; the reload below shows whether the line went.
            DeleteEntry(*m_session.connections, m_chosen, dialog.number());
        } catch (const std::exception &e) {
            ShowFailure(e, this);
        }
    }
    // The statement reloads even when the dialog was cancelled or the deletion failed.
    showStatement(StatementOccasion::AfterDeletion);
}

EntryDeletionDialog::EntryDeletionDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral(".: Excluir lançamento :."));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Excluir lançamento"));
    FormRows rows(this);
    m_number = rows.line(QStringLiteral("Lançamento"), 10, "lancamento");
    // "0" is the default, and DeleteEntry refuses it, so confirming untouched deletes nothing.
    m_number->setText(QStringLiteral("0"));
    frame.body()->addLayout(rows.layout());
    auto *warning = new QLabel(QStringLiteral("Esse processo é irreversível"), this);
    warning->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    frame.body()->addWidget(warning);
    QPushButton *confirm = frame.addButton(QStringLiteral("Confirmar"), "confirmar");
    QPushButton *back = frame.addButton(QStringLiteral("Retornar"), "retornar");
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the number moves focus to "Confirmar" instead of accepting at once.
    connect(m_number, &QLineEdit::returnPressed, confirm, [confirm] { confirm->setFocus(); });
    m_number->selectAll();
}

// The text is returned as typed; DeleteEntry parses it and treats anything that is not a number as
// 0.
QString EntryDeletionDialog::number() const { return m_number->text(); }

} // namespace orlena
