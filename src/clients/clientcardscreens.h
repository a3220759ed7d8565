/*
 * Declares two dialogs that work over a shared Session: the client card, with client, first and
 * last session, kind and item inputs, and the return list, with a from and to range. Each dialog
 * hands out its widgets through const accessors, so other code can reach the fields and buttons
 * directly. Every widget pointer starts out null.
 */
#pragma once
// "Movimento de Produto por clientes" (the client card) and "Visualiza Retorno Cliente" (the
// return list). Each previews its report and closes itself.
#include "data/session.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace orlena {

class ClientCardScreen : public QDialog {
    Q_OBJECT
public:
    // Explicit, so a Session never turns into a dialog by implicit conversion; the parent is
    // optional.
    explicit ClientCardScreen(Session &session, QWidget *parent = nullptr);
    QLineEdit *clientField() const { return m_client; }
    QToolButton *clientSearchButton() const { return m_clientSearch; }
    QLabel *clientName() const { return m_clientName; }
    QLineEdit *firstSessionField() const { return m_first; }
    QLineEdit *lastSessionField() const { return m_last; }
    QToolButton *firstPicker() const { return m_firstPicker; }
    QToolButton *lastPicker() const { return m_lastPicker; }
    QComboBox *kindChoice() const { return m_kind; }
    QLineEdit *itemField() const { return m_item; }
    QToolButton *itemLookupButton() const { return m_itemLookup; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *backButton() const { return m_back; }

private:
    bool clientLeft();
    void print();
    // Held by reference, so the Session must outlive the dialog.
    Session &m_session;
    QLineEdit *m_client = nullptr;
    QToolButton *m_clientSearch = nullptr;
    QLabel *m_clientName = nullptr;
    QLineEdit *m_first = nullptr;
    QToolButton *m_firstPicker = nullptr;
    QLineEdit *m_last = nullptr;
    QToolButton *m_lastPicker = nullptr;
    QComboBox *m_kind = nullptr;
    QLineEdit *m_item = nullptr;
    QToolButton *m_itemLookup = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_back = nullptr;
};

class ReturnListScreen : public QDialog {
    Q_OBJECT
public:
    // Explicit for the same reason as the client card's constructor.
    explicit ReturnListScreen(Session &session, QWidget *parent = nullptr);
    QLineEdit *fromField() const { return m_from; }
    QLineEdit *toField() const { return m_to; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *backButton() const { return m_back; }

private:
    void confirm();
    // Held by reference, so the Session must outlive this dialog too.
    Session &m_session;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_back = nullptr;
};

} // namespace orlena
