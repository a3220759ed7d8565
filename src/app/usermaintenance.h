#pragma once
// The user maintenance screen "Manutenção de Senha".
#include "data/accounts.h"
#include "data/session.h"

#include <QDialog>
#include <QList>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace orlena {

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
