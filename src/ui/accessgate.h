#pragma once
// The access gate: a restricted action asks again for a name and password, so that any user
// with enough rights (a manager at the reception desk, say) can authorise it. The calling
// protocol is the same everywhere; use these three functions.
#include "data/session.h"

#include <QDialog>
#include <QPixmap>
#include <exception>

class QLineEdit;
class QPushButton;

namespace orlena {

// "Operação Restrita": on a match sets session.GateProfile and session.GateRights and
// closes; otherwise says so and stays open for another try. "Cancela" changes nothing.
class AccessGateDialog : public QDialog {
    Q_OBJECT
public:
    AccessGateDialog(Session &session, QWidget *parent = nullptr);

    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *passwordEdit() const { return m_password; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void confirm();
    Session &m_session;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_password = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
};

// Master check: GateProfile := "N", the gate, then allowed only when GateProfile is "S".
bool GateMasterCheck(Session &session, QWidget *parent);
// Right check for bit N: GateRights := 0, the gate, then allowed only when the bit is set.
bool GateRightCheck(Session &session, int bit, QWidget *parent);
// Right check with the operator first: the operator's own rights, else GateRightCheck.
bool GateOperatorFirstCheck(Session &session, int bit, QWidget *parent);
// Master (user): the operator must be a master user; no gate is shown.
bool OperatorIsMaster(const Session &session);

// The refusal every caller shows: "ATENÇÃO" / "     Usuario não autorizado      ".
void ShowUnauthorized(QWidget *parent);

// A password field as the gate and the login screen have it: one "*" per typed character,
// whatever the platform's own password character is.
void StarPasswordEcho(QLineEdit *edit);

// A failure the operator must see (the database's own text, or the hashing library's), in a
// plain error box.
void ShowDatabaseFailure(const std::exception &error, QWidget *parent);

// The name-and-password form the login and the gate share: a header strip, an optional
// picture, a line of text, "USÚARIO" and "SENHA" (capitals, "*"), and two buttons. Enter walks
// from the name to the password and from the password presses the first button.
struct CredentialsForm {
    QLineEdit *name = nullptr;
    QLineEdit *password = nullptr;
    QPushButton *confirm = nullptr;
    QPushButton *second = nullptr;
};
CredentialsForm BuildCredentialsForm(QDialog *dialog, const QString &header, const QString &text,
                                     const QPixmap &picture, const QString &confirmCaption,
                                     const QString &secondCaption);

} // namespace orlena
