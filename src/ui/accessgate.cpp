/*
 * A credentials dialog, plus checks built on it. On a matching name and password, the dialog
 * copies the account's profile and rights into the session's gate fields. GateMasterCheck passes
 * when the gate profile becomes "S", and GateRightCheck when the gate rights carry the bit.
 * GateOperatorFirstCheck tries the logged-in operator's own rights first and opens the dialog only
 * when they lack the bit. Each check resets the field it reads before opening the dialog, so a
 * cancel answers no.
 */
#include "ui/accessgate.h"

#include "common/numberformat.h"
#include "data/accounts.h"
#include "ui/credentialsform.h"
#include "ui/failure.h"
#include "ui/messagebox.h"

#include <QLineEdit>
#include <QPushButton>

namespace orlena {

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
        // A failed lookup is shown, and the dialog stays open for another try.
        ShowFailure(e, this);
        return;
    }
    if (found) {
        // Both profile and rights come from the matched account, whichever check opened the
        // dialog.
        m_session.GateProfile = found->profile;
        m_session.GateRights = found->rights;
        accept();
        return;
    }
    ShowMessageBox(QStringLiteral("ATENÇÃO"), QStringLiteral("Usuário ou Senha -> Está Incorreta"), QStringLiteral("1"),
                   QString(), this);
    // A wrong name or password keeps the dialog open, with the name selected for retyping.
    m_name->setFocus(Qt::OtherFocusReason);
    m_name->selectAll();
}

bool GateMasterCheck(Session &session, QWidget *parent)
{
    // Reset before the dialog opens, so cancelling leaves "N" and the check fails.
    session.GateProfile = QStringLiteral("N");
    AccessGateDialog gate(session, parent);
    gate.exec();
    return session.GateProfile == QLatin1String("S");
}

bool GateRightCheck(Session &session, int bit, QWidget *parent)
{
    // Reset to 0, so cancelling or never matching leaves no bit set.
    session.GateRights = 0;
    AccessGateDialog gate(session, parent);
    gate.exec();
    // Only the bit counts: a master without it is refused like anybody else.
    return HasRight(session.GateRights, bit) == QLatin1String("S");
}

bool GateOperatorFirstCheck(Session &session, int bit, QWidget *parent)
{
    // The operator's own rights are tried first; the dialog appears only when they lack the bit.
    if (HasRight(session.OperatorRights, bit) == QLatin1String("S"))
        return true;
    return GateRightCheck(session, bit, parent);
}

bool OperatorIsMaster(const Session &session)
{
    // Reads only the logged-in operator's profile; no dialog is shown.
    return session.OperatorProfile == QLatin1String("S");
}

void ShowUnauthorized(QWidget *parent)
{
    ShowMessageBox(QStringLiteral("ATENÇÃO"), QStringLiteral("     Usuario não autorizado      "), QStringLiteral("1"),
                   QString(), parent);
}

} // namespace orlena
