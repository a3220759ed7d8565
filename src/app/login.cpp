#include "app/login.h"

#include "common/numberformat.h"
#include "ui/accessgate.h"
#include "ui/fields.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orlena {

namespace {

const QString Attention = QStringLiteral("ATENÇÃO");

// Room the logo may take on the login screen; a bigger picture is shrunk to fit, a smaller
// one is shown as it is.
constexpr int LogoWidth = 380;
constexpr int LogoHeight = 170;

QPushButton *plainButton(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    // Enter is handled by the fields themselves; no button answers it on its own.
    b->setAutoDefault(false);
    b->setMinimumWidth(96);
    return b;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Login

LoginDialog::LoginDialog(Session &session, const QPixmap &logo, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral(".: Orlena :."));
    setModal(true);

    const QPixmap shown = !logo.isNull() && (logo.width() > LogoWidth || logo.height() > LogoHeight)
                              ? logo.scaled(LogoWidth, LogoHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                              : logo;
    const CredentialsForm form = BuildCredentialsForm(this, QStringLiteral("Orlena Salão de Beleza 24"),
                                                      QStringLiteral("Informe um usúario com permissão para acessar o sistema"),
                                                      shown, QStringLiteral("Confirmar"), QStringLiteral("Sair"));
    m_name = form.name;
    m_password = form.password;
    m_confirm = form.confirm;
    m_quit = form.second;
    connect(m_confirm, &QPushButton::clicked, this, &LoginDialog::confirm);
    connect(m_quit, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(LogoWidth + 40, sizeHint().height());
    m_name->setFocus();
}

void LoginDialog::confirm()
{
    std::optional<Account> found;
    try {
        // Receipts and reports print the company block from here on.
        m_session.company = LoadCompanyValues(m_session.main());
        found = FindAccount(*m_session.connections, m_name->text(), m_password->text());
    } catch (const std::exception &e) {
        // Not the operator's fault: it does not count as a wrong try.
        ShowDatabaseFailure(e, this);
        return;
    }
    if (found) {
        m_session.OperatorName = found->name;
        m_session.OperatorProfile = found->profile;
        m_session.OperatorRights = found->rights;
        m_session.GateRights = found->rights;
        accept();
        return;
    }
    ++m_failures;
    ShowMessageBox(Attention, QStringLiteral("Usuário ou Senha -> Está Incorreta"), QStringLiteral("1"), QString(), this);
    m_name->setFocus(Qt::OtherFocusReason);
    m_name->selectAll();
    if (m_failures > 3) {
        QApplication::beep();
        ShowMessageBox(Attention, QStringLiteral("Número de tentativas esgotadas."), QStringLiteral("1"), QString(), this);
        done(AttemptsExhausted);
    }
}

// ---------------------------------------------------------------------------------------------
// User maintenance

UserMaintenanceDialog::UserMaintenanceDialog(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral("Manutenção de Senha"));
    setModal(true);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(MakeHeader(QStringLiteral("Manutenção de Usuário"), this));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 12);
    body->setSpacing(10);
    outer->addLayout(body);

    // Left the list of accounts, right the fields of the current one.
    auto *top = new QHBoxLayout;
    top->setSpacing(16);
    body->addLayout(top);

    m_list = new QTableWidget(0, 3, this);
    m_list->setHorizontalHeaderLabels({QStringLiteral("NOME"), QStringLiteral("MASTER"), QStringLiteral("CHAVE")});
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(24);
    m_list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_list->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_list->setMinimumWidth(300);
    top->addWidget(m_list, 1);

    auto *right = new QVBoxLayout;
    right->setSpacing(8);
    top->addLayout(right);

    m_name = new QLineEdit(this);
    m_name->setMaxLength(15);
    m_password = new QLineEdit(this);
    m_password->setMaxLength(10);
    StarPasswordEcho(m_password);
    m_profile = new QLineEdit(this);
    m_profile->setMaxLength(1);
    m_profile->setFixedWidth(40);
    for (QLineEdit *e : {m_name, m_password, m_profile})
        ForceUpperCase(e);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("Nome"), m_name);
    form->addRow(QStringLiteral("Senha"), m_password);
    form->addRow(QStringLiteral("Tipo Master"), m_profile);
    right->addLayout(form);

    auto *boxFrame = new QFrame(this);
    boxFrame->setFrameShape(QFrame::StyledPanel);
    auto *boxes = new QVBoxLayout(boxFrame);
    boxes->setContentsMargins(10, 8, 10, 8);
    for (const RightDef &r : Rights) {
        auto *box = new QCheckBox(QString::fromUtf8(r.caption), boxFrame);
        boxes->addWidget(box);
        m_rightBoxes << box;
    }
    right->addWidget(boxFrame);
    right->addStretch();

    m_new = plainButton(QStringLiteral("&Novo"), this);
    m_confirm = plainButton(QStringLiteral("&Confirmar"), this);
    m_delete = plainButton(QStringLiteral("&Excluir"), this);
    m_return = plainButton(QStringLiteral("&Retornar"), this);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_new, m_confirm, m_delete, m_return})
        buttons->addWidget(b);
    buttons->addStretch();
    body->addLayout(buttons);

    auto *relogon =
        new QLabel(QStringLiteral("Para que as alterações sejam reconhecidas pelo sistema. fazer novo Logon ao programa"),
                   this);
    QFont bold = relogon->font();
    bold.setBold(true);
    relogon->setFont(bold);
    body->addWidget(relogon);

    auto *note = new QFrame(this);
    note->setFrameShape(QFrame::StyledPanel);
    auto *noteLines = new QVBoxLayout(note);
    noteLines->setContentsMargins(10, 6, 10, 6);
    noteLines->setSpacing(1);
    for (const QString &line : {QStringLiteral("É Obrigatório deixar uma senha com o tipo MASTER, pois somente uma senha do "),
                                QStringLiteral("tipo MASTER é que é possivel cadastrar novas senhas e acessar determinadas areas "),
                                QStringLiteral("do sistema"), QStringLiteral("TIPOS DE SENHAS"),
                                QStringLiteral("  S - Master  (Acesso a todo o sistema"),
                                QStringLiteral("  N - Não master acesso ao sistema  com restruição a determidadas areas"),
                                QStringLiteral("AS SENHAS NÃO PODEM SER REPETIDAS")}) {
        auto *l = new QLabel(line, note);
        l->setTextFormat(Qt::PlainText);
        noteLines->addWidget(l);
    }
    body->addWidget(note);

    EnterMovesTo(m_name, m_password);
    EnterMovesTo(m_password, m_profile);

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
        if (!m_pending && row >= 0 && row < m_accounts.size())
            tickRights(m_accounts.at(row).rights);
    };
    connect(m_list, &QTableWidget::cellClicked, this, redrawBoxes);
    connect(m_list, &QTableWidget::cellDoubleClicked, this, redrawBoxes);
    connect(m_new, &QPushButton::clicked, this, &UserMaintenanceDialog::newAccount);
    connect(m_confirm, &QPushButton::clicked, this, &UserMaintenanceDialog::confirm);
    connect(m_delete, &QPushButton::clicked, this, &UserMaintenanceDialog::remove);
    connect(m_return, &QPushButton::clicked, this, &QDialog::close);

    resize(760, sizeHint().height());
    reload(0);
    m_list->setFocus();
}

void UserMaintenanceDialog::reload(int row)
{
    try {
        m_accounts = ListAccounts(m_session.main());
    } catch (const std::exception &e) {
        ShowDatabaseFailure(e, this);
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
    const int current = m_accounts.isEmpty() ? -1 : qBound(0, row, int(m_accounts.size()) - 1);
    m_list->setCurrentCell(current, current < 0 ? -1 : 0);
    m_filling = false;
    showCurrent();
}

void UserMaintenanceDialog::showCurrent()
{
    const int row = m_list->currentRow();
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
        m_pending = NewAccount(*m_session.connections);
    } catch (const std::exception &e) {
        ShowDatabaseFailure(e, this);
        return;
    }
    m_filling = true;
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
    const int row = m_list->currentRow();
    try {
        if (m_pending)
            account = *m_pending;
        else if (row >= 0 && row < m_accounts.size())
            account = m_accounts.at(row);
        else
            account = NewAccount(*m_session.connections); // an empty list: the fields make a new account

        account.name = m_name->text();
        account.profile = m_profile->text();
        QList<int> ticked;
        for (int i = 0; i < m_rightBoxes.size(); ++i) {
            if (m_rightBoxes.at(i)->isChecked())
                ticked << Rights[i].bit;
        }
        account.rights = RightsSum(ticked);
        const QString typed = m_password->text();
        SaveAccount(m_session.main(), account, typed.isEmpty() ? std::nullopt : std::optional<QString>(typed));
    } catch (const std::exception &e) {
        // Nothing was stored; what was typed stays on the screen to be corrected.
        ShowDatabaseFailure(e, this);
        return;
    }
    m_pending.reset();
    reload(0);
}

void UserMaintenanceDialog::remove()
{
    if (ShowMessageBox(Attention, QStringLiteral("Excluir Usuario?"), QStringLiteral("2"), QStringLiteral("1"), this)
        != QLatin1String("S"))
        return;
    int row = m_list->currentRow();
    if (m_pending) {
        // Never stored: dropping it is all there is to delete.
        m_pending.reset();
        row = 0;
    } else if (row >= 0 && row < m_accounts.size()) {
        try {
            DeleteAccount(m_session.main(), m_accounts.at(row).id);
        } catch (const std::exception &e) {
            ShowDatabaseFailure(e, this);
            return;
        }
    }
    // The row that took the deleted one's place (or the new last one) becomes current.
    reload(row);
}

} // namespace orlena
