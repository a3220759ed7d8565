#pragma once
// "Abertura e Fechamento do Movimento do Caixa" and the cash picker ".: Ver Caixas :.".
#include "cash/cashsession.h"
#include "data/session.h"
#include "ui/lookup.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace orlena {

class ScreenFrame;

// Opens, closes and reopens the cash session. It closes by itself once a session was opened;
// whoever opened it reads the cash state again afterwards (ReadCashState), whatever happened.
class CashSessionScreen : public QDialog {
    Q_OBJECT
public:
    explicit CashSessionScreen(Session &session, QWidget *parent = nullptr);
    ~CashSessionScreen() override;

    QLabel *statusLabel() const { return m_status; }
    QLabel *numberLabel() const { return m_number; }
    QLineEdit *dateField() const { return m_date; }
    QLineEdit *amountField() const { return m_amount; }
    QLineEdit *reopenField() const { return m_reopen; }
    QPushButton *openButton() const { return m_openButton; }
    QPushButton *confirmOpenButton() const { return m_confirmOpen; }
    QPushButton *closeButton() const { return m_closeButton; }
    QPushButton *reopenButton() const { return m_reopenButton; }
    QPushButton *confirmReopenButton() const { return m_confirmReopen; }
    QPushButton *returnButton() const { return m_return; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    // The register's state in the status and number captions.
    void showState(const CashState &state);
    void startOpening();
    void confirmOpening();
    void closeSession();
    void startReopening();
    void reopen();
    void say(const QString &message);

    Session &m_session;
    std::unique_ptr<ScreenFrame> m_frame;
    QLabel *m_status = nullptr;
    QLabel *m_number = nullptr;
    QLineEdit *m_date = nullptr;
    QLineEdit *m_amount = nullptr;
    QLineEdit *m_reopen = nullptr;
    QPushButton *m_openButton = nullptr;
    QPushButton *m_confirmOpen = nullptr;
    QPushButton *m_closeButton = nullptr;
    QPushButton *m_reopenButton = nullptr;
    QPushButton *m_confirmReopen = nullptr;
    QPushButton *m_return = nullptr;
};

// The sessions that have stock-card postings, newest first, as DATA and CAIXA. A double click,
// Enter or any typed key chooses the row under the cursor (the arrow and page keys only move);
// closing the window otherwise chooses nothing.
class CashPicker : public LookupDialog {
    Q_OBJECT
public:
    explicit CashPicker(const QSqlDatabase &main, QWidget *parent = nullptr);
};

// What reports call to let the user choose a session: shows the picker and returns the session
// chosen, or 0 when the picker was closed without a choice (put it in the session field as
// text: "0" then, as the fields have always shown).
int PickCashSession(const QSqlDatabase &main, QWidget *parent);

// The picker's button beside a session field (a picture, "Ver Caixas"): it puts the session
// chosen in the field ("0" when none was) and the cursor back there. It takes no focus of its
// own, so that pressing it is no leaving of the field.
QToolButton *CashPickerButton(const QSqlDatabase &main, QLineEdit *field, QWidget *parent);

// The tooltip of the reports' "Imprimir": what to check when nothing comes out of the printer.
QString ReportPrintTip();

} // namespace orlena
