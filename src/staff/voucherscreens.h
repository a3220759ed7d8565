#pragma once
// ".: Controle de débito de funcionário :." (a voucher, debit or credit, and its receipt) and
// ".: Ficha de acompanhamento de débito :." (a professional's statement from a date). The rules
// are in vouchers.h.
#include "data/session.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orlena {

// The professional's code with its search button and what leaving it shows: the name and the
// balance. Both screens start with it.
class StaffCodeRow;

class VoucherScreen : public QDialog {
    Q_OBJECT
public:
    explicit VoucherScreen(Session &session, QWidget *parent = nullptr);

    QLineEdit *codeField() const;
    QPushButton *searchButton() const;
    QLabel *nameLabel() const;
    QLabel *balanceLabel() const;
    QLineEdit *dateField() const { return m_date; }
    QLineEdit *historyField() const { return m_history; }
    QLineEdit *amountField() const { return m_amount; }
    QLineEdit *kindField() const { return m_kind; }
    QLabel *kindCaption() const { return m_kindCaption; }
    QPushButton *confirmButton() const { return m_confirm; }

private:
    void confirm();
    void clearFields();
    Session &m_session;
    StaffCodeRow *m_staff = nullptr;
    QLineEdit *m_date = nullptr;
    QLineEdit *m_history = nullptr;
    QLineEdit *m_amount = nullptr;
    QLineEdit *m_kind = nullptr;
    QLabel *m_kindCaption = nullptr;
    QPushButton *m_confirm = nullptr;
};

class StaffStatementScreen : public QDialog {
    Q_OBJECT
public:
    explicit StaffStatementScreen(Session &session, QWidget *parent = nullptr);

    QLineEdit *codeField() const;
    QLabel *nameLabel() const;
    QLabel *balanceLabel() const;
    QLineEdit *fromField() const { return m_from; }
    QLineEdit *toField() const { return m_to; }
    QPushButton *printButton() const { return m_print; }

private:
    void print();
    Session &m_session;
    StaffCodeRow *m_staff = nullptr;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QPushButton *m_print = nullptr;
};

} // namespace orlena
