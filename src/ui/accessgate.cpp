#include "ui/accessgate.h"

#include "common/numberformat.h"
#include "data/accounts.h"
#include "ui/fields.h"
#include "ui/messagebox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace orlena {

void StarPasswordEcho(QLineEdit *edit)
{
    edit->setEchoMode(QLineEdit::Password);
    // The style decides the password character (a dot in most); people here expect "*".
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

void ShowDatabaseFailure(const std::exception &error, QWidget *parent)
{
    QString text = QString::fromUtf8(error.what()).trimmed();
    // A connection that is not open fails without any text from the driver; an empty box
    // would leave the operator guessing.
    if (text.isEmpty())
        text = QStringLiteral("Sem conexão com o banco de dados.");
    QMessageBox::critical(parent, QStringLiteral("Erro no banco de dados"), text);
}

AccessGateDialog::AccessGateDialog(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral("Operação Restrita"));
    setModal(true);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(MakeHeader(QStringLiteral("Controle de Acesso"), this));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 16, 20, 16);
    body->setSpacing(12);
    outer->addLayout(body);

    auto *text = new QLabel(QStringLiteral("Informe um usúario com permissão para esse procedimento"), this);
    text->setWordWrap(true);
    body->addWidget(text);

    m_name = new QLineEdit(this);
    m_password = new QLineEdit(this);
    ForceUpperCase(m_name);
    ForceUpperCase(m_password);
    StarPasswordEcho(m_password);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("USÚARIO"), m_name);
    form->addRow(QStringLiteral("SENHA"), m_password);
    body->addLayout(form);

    m_confirm = new QPushButton(QStringLiteral("&Confirma"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancela"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {m_confirm, m_cancel}) {
        // Enter is handled by the fields themselves; no button answers it on its own.
        b->setAutoDefault(false);
        b->setMinimumWidth(96);
        buttons->addWidget(b);
    }
    body->addLayout(buttons);

    EnterMovesTo(m_name, m_password);
    EnterPresses(m_password, m_confirm);
    connect(m_confirm, &QPushButton::clicked, this, &AccessGateDialog::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(420, sizeHint().height());
    m_name->setFocus();
}

void AccessGateDialog::confirm()
{
    // A match below overwrites it; anything else leaves the master check refusing.
    m_session.GateProfile = QStringLiteral("N");
    std::optional<Account> found;
    try {
        found = FindAccount(*m_session.connections, m_name->text(), m_password->text());
    } catch (const std::exception &e) {
        ShowDatabaseFailure(e, this);
        return;
    }
    if (found) {
        m_session.GateProfile = found->profile;
        m_session.GateRights = found->rights;
        accept();
        return;
    }
    ShowMessageBox(QStringLiteral("ATENÇÃO"), QStringLiteral("Usuário ou Senha -> Está Incorreta"), QStringLiteral("1"),
                   QString(), this);
    m_name->setFocus(Qt::OtherFocusReason);
    m_name->selectAll();
}

bool GateMasterCheck(Session &session, QWidget *parent)
{
    session.GateProfile = QStringLiteral("N");
    AccessGateDialog gate(session, parent);
    gate.exec();
    return session.GateProfile == QLatin1String("S");
}

bool GateRightCheck(Session &session, int bit, QWidget *parent)
{
    session.GateRights = 0;
    AccessGateDialog gate(session, parent);
    gate.exec();
    // Only the bit counts: a master without it is refused like anybody else.
    return HasRight(session.GateRights, bit) == QLatin1String("S");
}

bool GateOperatorFirstCheck(Session &session, int bit, QWidget *parent)
{
    if (HasRight(session.OperatorRights, bit) == QLatin1String("S"))
        return true;
    return GateRightCheck(session, bit, parent);
}

bool OperatorIsMaster(const Session &session)
{
    return session.OperatorProfile == QLatin1String("S");
}

void ShowUnauthorized(QWidget *parent)
{
    ShowMessageBox(QStringLiteral("ATENÇÃO"), QStringLiteral("     Usuario não autorizado      "), QStringLiteral("1"),
                   QString(), parent);
}

} // namespace orlena
