#pragma once
// The small dialogs around an open comanda that the counter opens: deleting it without closing
// ("Excluir Serviço"), confirming which comanda goes to the closing ("Recebimentos"), and
// programming the client's return when a service is launched.
#include "counter/comanda.h"
#include "data/session.h"

#include <QDialog>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orlena {

class ScreenFrame;

// "..::  Excluir Serviço ::..": accepted once the comanda and its lines are gone.
class DeleteComandaDialog : public QDialog {
    Q_OBJECT
public:
    struct Shown {
        int number = 0;
        int attendant = 0;
        QString client;
        QString total; // as the counter shows it
    };
    DeleteComandaDialog(Session &session, const Shown &shown, QWidget *parent = nullptr);
    ~DeleteComandaDialog() override;

    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *returnButton() const { return m_return; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void confirm();
    Session &m_session;
    int m_number;
    std::unique_ptr<ScreenFrame> m_frame;
    QLabel *m_numberCaption = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_return = nullptr;
};

// "Recebimentos": the operator confirms (or changes) the comanda to close. Accepted with the
// comanda whose number the field holds when "&Confirma" is pressed; none when that number is no
// open comanda.
class ReceiptsDialog : public QDialog {
    Q_OBJECT
public:
    ReceiptsDialog(Session &session, const ComandaHeader &current, QWidget *parent = nullptr);
    ~ReceiptsDialog() override;

    QLineEdit *numberField() const { return m_number; }
    QLabel *clientLabel() const { return m_client; }
    QPushButton *confirmButton() const { return m_confirm; }
    const std::optional<ComandaHeader> &chosen() const { return m_current; }

private:
    void locate();
    Session &m_session;
    std::optional<ComandaHeader> m_current;
    std::unique_ptr<ScreenFrame> m_frame;
    QLineEdit *m_number = nullptr;
    QLabel *m_client = nullptr;
    QPushButton *m_confirm = nullptr;
};

// ".: Programar retorno do Cliente :.": one HISTORICO row with the date the client should come
// back; accepted once it is stored.
class ReturnProgramDialog : public QDialog {
    Q_OBJECT
public:
    struct Shown {
        QDate serviceDate;
        QString service;
        QString staffName;
        int client = 0;
        QString clientName;
    };
    ReturnProgramDialog(Session &session, const Shown &shown, QWidget *parent = nullptr);
    ~ReturnProgramDialog() override;

    QLineEdit *returnDateField() const { return m_returnDate; }
    QLineEdit *observationField() const { return m_observation; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *returnButton() const { return m_return; }

private:
    void confirm();
    Session &m_session;
    Shown m_shown;
    std::unique_ptr<ScreenFrame> m_frame;
    QLineEdit *m_returnDate = nullptr;
    QLineEdit *m_observation = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_return = nullptr;
};

} // namespace orlena
