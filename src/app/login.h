#pragma once
// The login screen ".: Orlena :.".
#include "data/accounts.h"
#include "data/session.h"

#include <QDialog>
#include <QPixmap>

class QLineEdit;
class QPushButton;

namespace orlena {

class LoginDialog : public QDialog {
    Q_OBJECT
public:
    // exec() results: Accepted (logged in: the session's operator and company values are set),
    // Rejected ("Sair"), or AttemptsExhausted (the fourth failure).
    static constexpr int AttemptsExhausted = 2;

    LoginDialog(Session &session, const QPixmap &logo, QWidget *parent = nullptr);

    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *passwordEdit() const { return m_password; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *quitButton() const { return m_quit; }
    int failedAttempts() const { return m_failures; }

private:
    void confirm();
    Session &m_session;
    int m_failures = 0;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_password = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_quit = nullptr;
};

} // namespace orlena
