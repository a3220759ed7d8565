#pragma once
// The access gate: a restricted action asks again for a name and password, so that any user
// with enough rights (a manager at the reception desk, say) can authorise it. The calling
// protocol is the same everywhere; use the check functions below.
#include "data/session.h"

#include <QDialog>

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

} // namespace orlena
