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

CredentialsForm BuildCredentialsForm(QDialog *dialog, const QString &header, const QString &text,
                                     const QPixmap &picture, const QString &confirmCaption,
                                     const QString &secondCaption)
{
    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(MakeHeader(header, dialog));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 16, 20, 16);
    body->setSpacing(12);
    outer->addLayout(body);

    if (!picture.isNull()) {
        auto *label = new QLabel(dialog);
        label->setObjectName(QStringLiteral("logo"));
        label->setPixmap(picture);
        label->setAlignment(Qt::AlignCenter);
        body->addWidget(label);
    }

    auto *caption = new QLabel(text, dialog);
    caption->setWordWrap(true);
    body->addWidget(caption);

    CredentialsForm f;
    f.name = new QLineEdit(dialog);
    f.password = new QLineEdit(dialog);
    ForceUpperCase(f.name);
    ForceUpperCase(f.password);
    StarPasswordEcho(f.password);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("USÚARIO"), f.name);
    form->addRow(QStringLiteral("SENHA"), f.password);
    body->addLayout(form);

    f.confirm = new QPushButton(confirmCaption, dialog);
    f.second = new QPushButton(secondCaption, dialog);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {f.confirm, f.second}) {
        // Enter is handled by the fields themselves; no button answers it on its own.
        b->setAutoDefault(false);
        b->setMinimumWidth(96);
        buttons->addWidget(b);
    }
    body->addLayout(buttons);

    EnterMovesTo(f.name, f.password);
    EnterPresses(f.password, f.confirm);
    return f;
}

AccessGateDialog::AccessGateDialog(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral("Operação Restrita"));
    setModal(true);

    const CredentialsForm form = BuildCredentialsForm(this, QStringLiteral("Controle de Acesso"),
                                                      QStringLiteral("Informe um usúario com permissão para esse procedimento"),
                                                      QPixmap(), QStringLiteral("&Confirma"), QStringLiteral("Cancela"));
    m_name = form.name;
    m_password = form.password;
    m_confirm = form.confirm;
    m_cancel = form.second;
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
