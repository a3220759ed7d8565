/*
 * Runs the sign-in screen: it shows the logo with the name and password form, and on Confirmar
 * checks them through SignIn against the session's connections. A match fills the session's
 * company, operator and rights, then accepts. A miss counts toward a limit that ends the dialog
 * with its own result code.
 */
#include "app/login.h"

#include "data/audit.h"
#include "ui/credentialsform.h"
#include "ui/failure.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace orlena {

namespace {

const QString Attention = QStringLiteral("ATENÇÃO");

// Room the logo may take on the login screen; a bigger picture is shrunk to fit, a smaller
// one is shown as it is.
constexpr int LogoWidth = 380;
constexpr int LogoHeight = 170;

} // namespace

LoginDialog::LoginDialog(Session &session, const QPixmap &logo, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral(".: Orlena :."));
    setModal(true);

    // Only a picture larger than the room in either direction is scaled, keeping its aspect ratio;
    // a null logo or a smaller one passes through untouched.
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

    // The height comes from the layout once the form is built, so only the width is tied to the
    // logo's room plus a margin of 40.
    setFixedSize(LogoWidth + 40, sizeHint().height());
    m_name->setFocus();
}

void LoginDialog::confirm()
{
    std::optional<SignedIn> found;
    try {
        found = SignIn(*m_session.connections, m_name->text(), m_password->text());
    } catch (const std::exception &e) {
        // Not the operator's fault: it does not count as a wrong try.
        ShowFailure(e, this);
        return;
    }
    if (found) {
        // Receipts and reports print the company block from here on.
        m_session.company = found->company;
        m_session.OperatorName = found->account.name;
        SetAuditOperator(found->account.name);
        m_session.OperatorProfile = found->account.profile;
        m_session.OperatorRights = found->account.rights;
        // The gate rights start as a copy of the operator's own rights.
        m_session.GateRights = found->account.rights;
        accept();
        return;
    }
    // An exception returned earlier, so only a real mismatch of name and password reaches this
    // count.
    ++m_failures;
    ShowMessageBox(Attention, QStringLiteral("Usuário ou Senha -> Está Incorreta"), QStringLiteral("1"), QString(), this);
    // Focus returns to the name with its text selected, so the next try can type over it.
    m_name->setFocus(Qt::OtherFocusReason);
    m_name->selectAll();
    // The count is tested after the first message, so the fourth wrong try shows both messages and
    // then ends the dialog with AttemptsExhausted instead of accept or reject.
    if (m_failures > 3) {
        QApplication::beep();
        ShowMessageBox(Attention, QStringLiteral("Número de tentativas esgotadas."), QStringLiteral("1"), QString(), this);
        done(AttemptsExhausted);
    }
}

} // namespace orlena
