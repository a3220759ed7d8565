#pragma once
#include "data/session.h"

#include <QDialog>
#include <array>

class QLineEdit;
class QPushButton;

namespace orlena {

// "Cadastro da Empresa".
class CompanyDialog : public QDialog {
    Q_OBJECT
public:
    // The fields in the order Enter walks through them.
    enum Field { Name, Address, City, State, Cnpj, StateRegistration, Phone, FieldCount };

    CompanyDialog(Session &session, QWidget *parent = nullptr);

    QLineEdit *field(Field f) const { return m_fields[f]; }
    QPushButton *returnButton() const { return m_return; }

    // Escape and the window's close box store the row too: leaving is always "confirm and return".
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool store();
    Session &m_session;
    std::array<QLineEdit *, FieldCount> m_fields{};
    QPushButton *m_return = nullptr;
    CompanyValues m_loaded; // as read on opening: only what differs from it is stored
    QString m_loadError;    // the row could not be read: nothing is stored and the screen closes
};

// "Reorganiza todos os Arquivos".
class CleanupDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int FieldCount = 6;

    CleanupDialog(Session &session, QWidget *parent = nullptr);

    // The one-letter fields in screen order: products, stock card, receivables, payables,
    // cash and sales, services.
    QLineEdit *groupField(int index) const { return m_fields[index]; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *returnButton() const { return m_return; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void confirm();
    Session &m_session;
    std::array<QLineEdit *, FieldCount> m_fields{};
    QPushButton *m_confirm = nullptr;
    QPushButton *m_return = nullptr;
};

} // namespace orlena
