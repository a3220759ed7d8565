/*
 * Builds the account maintenance dialog and keeps three things in step: m_accounts as read from
 * the main database, the table that shows them, and the fields of the current row. reload rereads
 * the list and refills the table with m_filling set, so the selection signals raised while filling
 * do not run the change handler; it then calls showCurrent to copy the chosen account into the
 * fields. "&Novo" keeps an unsaved account in m_pending, with no current row, until "&Confirmar"
 * stores it or moving to a stored row drops it. Confirming and deleting write through SaveAccount
 * and DeleteAccount and then reload the list.
 */
#include "app/usermaintenance.h"

#include "common/numberformat.h"
#include "platform/catalog.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/messagebox.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orlena {

namespace {
// Caption of the delete question box.
const QString Attention = QStringLiteral("ATENÇÃO");
} // namespace

UserMaintenanceDialog::UserMaintenanceDialog(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral("Manutenção de Senha"));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Manutenção de Usuário"));

    // Left the list of accounts, right the fields of the current one.
    auto *top = new QHBoxLayout;
    top->setSpacing(16);
    frame.body()->addLayout(top);

    // Name, profile and the rights number; read-only with single-row selection, so the current row
    // alone decides which account the fields show.
    m_list = new QTableWidget(0, 3, this);
    m_list->setHorizontalHeaderLabels({QStringLiteral("NOME"), QStringLiteral("MASTER"), QStringLiteral("CHAVE")});
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_list->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_list->setMinimumWidth(300);
    top->addWidget(m_list, 1);

    auto *right = new QVBoxLayout;
    top->addLayout(right);
    FormRows rows(this);
    // As wide as this database's columns, which an older installation may have made wider.
    const QSqlDatabase main = m_session.main();
    // NOME and SENHA of ZENTARO set the field lengths through TextWidth, with 15 and 10 passed for
    // each; the profile takes one character, the S or N the note below lists.
    m_name = rows.line(QStringLiteral("Nome"), TextWidth(main, QStringLiteral("ZENTARO"), QStringLiteral("NOME"), 15), "nome");
    m_password = rows.line(QStringLiteral("Senha"), TextWidth(main, QStringLiteral("ZENTARO"), QStringLiteral("SENHA"), 10), "senha");
    m_profile = rows.line(QStringLiteral("Tipo Master"), 1, "master");
    StarPasswordEcho(m_password);
    for (QLineEdit *e : {m_name, m_password, m_profile})
        ForceUpperCase(e);
    rows.enterWalk();
    right->addLayout(rows.layout());

    auto *boxFrame = new QFrame(this);
    boxFrame->setFrameShape(QFrame::StyledPanel);
    auto *boxes = new QVBoxLayout(boxFrame);
    // One box per Rights entry, in table order; tickRights and confirm rely on box i matching
    // Rights[i].
    for (const RightDef &r : Rights) {
        auto *box = new QCheckBox(QString::fromUtf8(r.caption), boxFrame);
        boxes->addWidget(box);
        m_rightBoxes << box;
    }
    right->addWidget(boxFrame);
    right->addStretch();

    auto *relogon = new QLabel(
        QStringLiteral("Para que as alterações sejam reconhecidas pelo sistema. fazer novo Logon ao programa"), this);
    QFont bold = relogon->font();
    bold.setBold(true);
    relogon->setFont(bold);
    frame.body()->addWidget(relogon);
    auto *note = new QLabel(QStringLiteral("É Obrigatório deixar uma senha com o tipo MASTER, pois somente uma senha do \n"
                                           "tipo MASTER é que é possivel cadastrar novas senhas e acessar determinadas areas \n"
                                           "do sistema\n"
                                           "TIPOS DE SENHAS\n"
                                           "  S - Master  (Acesso a todo o sistema\n"
                                           "  N - Não master acesso ao sistema  com restruição a determidadas areas\n"
                                           "AS SENHAS NÃO PODEM SER REPETIDAS"),
                            this);
    note->setTextFormat(Qt::PlainText);
    note->setFrameShape(QFrame::StyledPanel);
    note->setMargin(6);
    frame.body()->addWidget(note);

    frame.buttonsFromLeft();
    m_new = frame.addButton(QStringLiteral("&Novo"));
    m_confirm = frame.addButton(QStringLiteral("&Confirmar"));
    m_delete = frame.addButton(QStringLiteral("&Excluir"));
    m_return = frame.addButton(QStringLiteral("&Retornar"));

    // m_filling silences the changes reload and newAccount make to the current cell; row ==
    // previousRow ignores moves between columns of one row, so typed text is not overwritten.
    connect(m_list, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        if (m_filling || row == previousRow)
            return;
        // Moving to a stored account drops an account "&Novo" started and never confirmed.
        m_pending.reset();
        showCurrent();
    });
    // A click on the row already current only redraws the boxes, so that unconfirmed ticks
    // can be thrown away without losing what was typed.
    const auto redrawBoxes = [this](int row, int) {
        // Skipped while a new account is pending, since its boxes have no stored value to go back
        // to; rows out of range, such as -1, are skipped too.
        if (!m_pending && row >= 0 && row < m_accounts.size())
            tickRights(m_accounts.at(row).rights);
    };
    connect(m_list, &QTableWidget::cellClicked, this, redrawBoxes);
    connect(m_list, &QTableWidget::cellDoubleClicked, this, redrawBoxes);
    connect(m_new, &QPushButton::clicked, this, &UserMaintenanceDialog::newAccount);
    connect(m_confirm, &QPushButton::clicked, this, &UserMaintenanceDialog::confirm);
    connect(m_delete, &QPushButton::clicked, this, &UserMaintenanceDialog::remove);
    connect(m_return, &QPushButton::clicked, this, &QDialog::close);

    // Fixed width, height from the layout.
    resize(760, sizeHint().height());
    // Selects the first account, if any, and fills the fields from it.
    reload(0);
    m_list->setFocus();
}

void UserMaintenanceDialog::reload(int row)
{
    try {
        // When the read fails, m_accounts keeps its previous list (empty on the first call) and
        // the table shows that.
        m_accounts = ListAccounts(m_session.main());
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    m_filling = true;
    m_list->setRowCount(int(m_accounts.size()));
    for (int i = 0; i < m_accounts.size(); ++i) {
        const Account &a = m_accounts.at(i);
        m_list->setItem(i, 0, new QTableWidgetItem(a.name));
        auto *profile = new QTableWidgetItem(a.profile);
        profile->setTextAlignment(Qt::AlignCenter);
        m_list->setItem(i, 1, profile);
        auto *rights = new QTableWidgetItem(QString::number(a.rights));
        rights->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_list->setItem(i, 2, rights);
    }
    // Clamped into the list: with 3 accounts, row 5 becomes 2 and row -1 becomes 0; an empty list
    // gives -1, which selects no cell.
    const int current = m_accounts.isEmpty() ? -1 : qBound(0, row, int(m_accounts.size()) - 1);
    m_list->setCurrentCell(current, current < 0 ? -1 : 0);
    // Cleared before showCurrent is called directly, since the silenced signal did not call it.
    m_filling = false;
    showCurrent();
}

void UserMaintenanceDialog::showCurrent()
{
    const int row = m_list->currentRow();
    // With no current row, whether the list is empty or a new account is pending, the fields are
    // cleared and every box is unticked.
    const bool valid = row >= 0 && row < m_accounts.size();
    m_name->setText(valid ? m_accounts.at(row).name : QString());
    m_profile->setText(valid ? m_accounts.at(row).profile : QString());
    // Only the hash is stored: there is nothing to show, and an empty field keeps the password.
    m_password->clear();
    tickRights(valid ? m_accounts.at(row).rights : 0);
}

void UserMaintenanceDialog::tickRights(int rights)
{
    for (int i = 0; i < m_rightBoxes.size(); ++i)
        m_rightBoxes.at(i)->setChecked(HasRight(rights, Rights[i].bit) == QLatin1String("S"));
}

void UserMaintenanceDialog::newAccount()
{
    try {
        // The new account is asked for before the screen is cleared; on failure the current
        // account stays shown and nothing is pending.
        m_pending = NewAccount(*m_session.connections);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return;
    }
    m_filling = true;
    // Done under m_filling so the change handler does not drop the pending account just made.
    m_list->setCurrentCell(-1, -1);
    m_filling = false;
    m_name->clear();
    m_password->clear();
    m_profile->clear();
    tickRights(0);
    m_name->setFocus(Qt::OtherFocusReason);
}

void UserMaintenanceDialog::confirm()
{
    Account account;
    std::optional<Account> loaded; // the stored account as listed: only what differs is written
    const int row = m_list->currentRow();
    try {
        // The source in order: the pending account, then the current stored row, copied into
        // `loaded` for SaveAccount to compare, then, only with no valid row, a fresh NewAccount.
        if (m_pending) {
            account = *m_pending;
        } else if (row >= 0 && row < m_accounts.size()) {
            account = m_accounts.at(row);
            loaded = account;
        } else {
            account = NewAccount(*m_session.connections); // an empty list: the fields make a new account
        }

        account.name = m_name->text();
        account.profile = m_profile->text();
        QList<int> ticked;
        for (int i = 0; i < m_rightBoxes.size(); ++i) {
            if (m_rightBoxes.at(i)->isChecked())
                ticked << Rights[i].bit;
        }
        // The ticked bits are combined by RightsSum into the number the CHAVE column shows.
        account.rights = RightsSum(ticked);
        const QString typed = m_password->text();
        // An empty password field passes nullopt and keeps the stored password; anything typed is
        // passed to replace it.
        SaveAccount(m_session.main(), loaded, account, typed.isEmpty() ? std::nullopt : std::optional<QString>(typed));
    } catch (const std::exception &e) {
        // Nothing was stored; what was typed stays on the screen to be corrected.
        ShowFailure(e, this);
        return;
    }
    // The pending account is dropped only after a successful save; reload rereads the list, so the
    // table shows what was stored, and returns to the first row.
    m_pending.reset();
    reload(0);
}

void UserMaintenanceDialog::remove()
{
    // Only an "S" answer goes on; any other answer changes nothing.
    if (ShowMessageBox(Attention, QStringLiteral("Excluir Usuario?"), QStringLiteral("2"), QStringLiteral("1"), this)
        != QLatin1String("S"))
        return;
    int row = m_list->currentRow();
    // A pending account is only dropped, and the first row becomes current again.
    if (m_pending) {
        // Never stored: dropping it is all there is to delete.
        m_pending.reset();
        row = 0;
    } else if (row >= 0 && row < m_accounts.size()) {
        try {
            DeleteAccount(m_session.main(), m_accounts.at(row).id);
        } catch (const std::exception &e) {
            ShowFailure(e, this);
            return;
        }
    }
    // The row that took the deleted one's place (or the new last one) becomes current.
    reload(row);
}

} // namespace orlena
