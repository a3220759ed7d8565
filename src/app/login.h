#pragma once
// The login screen ".: Orlena :." and the user maintenance screen "Manutenção de Senha".
#include "data/accounts.h"
#include "data/session.h"

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <optional>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QCheckBox;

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

// "Manutenção de Senha": the list of accounts and the fields of the current one. Passwords are
// kept as hashes, so "Senha" starts empty: left empty it keeps the stored password, typed it
// replaces it.
class UserMaintenanceDialog : public QDialog {
    Q_OBJECT
public:
    UserMaintenanceDialog(Session &session, QWidget *parent = nullptr);

    QTableWidget *accountList() const { return m_list; }
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *passwordEdit() const { return m_password; }
    QLineEdit *profileEdit() const { return m_profile; }
    // In the order of the Rights table.
    const QList<QCheckBox *> &rightBoxes() const { return m_rightBoxes; }
    QPushButton *newButton() const { return m_new; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *returnButton() const { return m_return; }

private:
    void reload(int row);
    void showCurrent();
    void tickRights(int rights);
    void newAccount();
    void confirm();
    void remove();

    Session &m_session;
    QList<Account> m_accounts;
    // The account "&Novo" started; it is stored only by "&Confirmar".
    std::optional<Account> m_pending;
    bool m_filling = false;

    QTableWidget *m_list = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_profile = nullptr;
    QList<QCheckBox *> m_rightBoxes;
    QPushButton *m_new = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_return = nullptr;
};

} // namespace orlena
