#pragma once
// The follow-up screens: birthdays of a month, clients who stopped coming, the client list, and
// the two e-mail lists. Each gathers its choices and hands them to the logic of followup.h.
#include "data/session.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace orlena {

// ".: Listagem dos Aniversariantes :.": the month, then "&Imprimir" previews the list. The screen
// stays open for another month.
class BirthdayListScreen : public QDialog {
    Q_OBJECT
public:
    explicit BirthdayListScreen(Session &session, QWidget *parent = nullptr);
    QLineEdit *monthField() const { return m_month; }
    QPushButton *printButton() const { return m_print; }

private:
    Session &m_session;
    QLineEdit *m_month = nullptr;
    QPushButton *m_print = nullptr;
};

// ":: Clientes ::": the period, then "&Confirme" previews the clients who stopped coming and
// closes the screen.
class LostClientsScreen : public QDialog {
    Q_OBJECT
public:
    explicit LostClientsScreen(Session &session, QWidget *parent = nullptr);
    QLineEdit *fromField() const { return m_from; }
    QLineEdit *toField() const { return m_to; }
    QPushButton *confirmButton() const { return m_confirm; }

private:
    void confirm();
    Session &m_session;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QPushButton *m_confirm = nullptr;
    QProgressBar *m_progress = nullptr;
};

// "Relação de Clientes": code or name order, then "&Imprimir" previews the list and closes.
class ClientListScreen : public QDialog {
    Q_OBJECT
public:
    explicit ClientListScreen(Session &session, QWidget *parent = nullptr);
    QRadioButton *codeOrder() const { return m_byCode; }
    QRadioButton *nameOrder() const { return m_byName; }
    QPushButton *printButton() const { return m_print; }

private:
    Session &m_session;
    QRadioButton *m_byCode = nullptr;
    QRadioButton *m_byName = nullptr;
    QPushButton *m_print = nullptr;
};

// ":: Gerar Endereços de E-mails ::": every client's address in a text box to copy.
class EmailListScreen : public QDialog {
    Q_OBJECT
public:
    explicit EmailListScreen(Session &session, QWidget *parent = nullptr);
    QPushButton *generateButton() const { return m_generate; }
    QPlainTextEdit *textBox() const { return m_text; }

private:
    Session &m_session;
    QPushButton *m_generate = nullptr;
    QPlainTextEdit *m_text = nullptr;
};

// "::  Gerar E-mails (endereços) ::": the addresses of the clients due for a return visit in a
// period, on one line to paste into a webmail.
class DueEmailsScreen : public QDialog {
    Q_OBJECT
public:
    explicit DueEmailsScreen(Session &session, QWidget *parent = nullptr);
    QLineEdit *fromField() const { return m_from; }
    QLineEdit *toField() const { return m_to; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPlainTextEdit *textBox() const { return m_text; }

private:
    void confirm();
    Session &m_session;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QPushButton *m_confirm = nullptr;
    QPlainTextEdit *m_text = nullptr;
};

} // namespace orlena
