#pragma once
// "Fechar Servico": takes the payment of one comanda — client, due date, administrative fee,
// discount, up to three payment methods — and posts the sale. Accepted once the sale is stored
// (and its receipt put out); rejected when the comanda goes back to the counter untouched.
#include "counter/closing.h"
#include "counter/comanda.h"
#include "counter/paymethods.h"
#include "data/session.h"

#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace orlena {

class ClosingScreen : public QDialog {
    Q_OBJECT
public:
    ClosingScreen(Session &session, const ComandaHeader &header, QWidget *parent = nullptr);
    ~ClosingScreen() override;

    QLineEdit *clientField() const { return m_clientCode; }
    QToolButton *clientSearchButton() const { return m_clientSearch; }
    QLabel *clientName() const { return m_clientName; }
    QLineEdit *dueDateField() const { return m_dueDate; }
    QLineEdit *feeField() const { return m_fee; }
    QLineEdit *discountField() const { return m_discount; }
    QLabel *linesTotalLabel() const { return m_linesTotalLabel; }
    QLabel *amountDueLabel() const { return m_dueRight; }
    QLabel *bigAmountDueLabel() const { return m_dueLeft; }
    QLabel *balanceCaption() const { return m_balanceCaption; } // "Falta" or "Troco"
    QLabel *balanceLabel() const { return m_balance; }
    QComboBox *methodList(int row) const { return m_methods.at(row); }
    QLineEdit *amountField(int row) const { return m_amounts.at(row); }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *returnButton() const { return m_return; }
    QPushButton *promissoryButton() const { return m_promissory; }

    // The sale posted by the close button (number 0 until then).
    const ClosedSale &sale() const { return m_sale; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void open();
    void clientByCode();
    void clientBySearch();
    bool showClient(int code, int labelChars);
    void dueDateLeft();
    void feeLeft();
    void discountLeft();
    void amountLeft();
    void closeComanda();
    void promissoryNote();
    void showAmountDue();
    void showBalance(const Balance &balance);
    QList<PaymentRow> paymentRows() const;
    void say(const QString &text);

    Session &m_session;
    ComandaHeader m_header;
    QList<PaymentMethod> m_methodsOnFile;
    // What the client owes: the lines less the discount.
    Money amountDue() const { return m_linesTotal - m_discountValue; }
    Money m_linesTotal;
    Money m_discountValue;
    int m_closingClient = 0;
    QString m_closingClientName;
    int m_noteClient = 0; // the client the comanda carried when the screen opened
    ClosedSale m_sale;

    QLabel *m_heading = nullptr;
    QLineEdit *m_clientCode = nullptr;
    QToolButton *m_clientSearch = nullptr;
    QLabel *m_clientName = nullptr;
    QLineEdit *m_dueDate = nullptr;
    QLineEdit *m_fee = nullptr;
    QLineEdit *m_discount = nullptr;
    QLabel *m_linesTotalLabel = nullptr;
    QLabel *m_dueRight = nullptr;
    QLabel *m_dueLeft = nullptr;
    QLabel *m_balanceCaption = nullptr;
    QLabel *m_balance = nullptr;
    std::array<QComboBox *, 3> m_methods{};
    std::array<QLineEdit *, 3> m_amounts{};
    QPushButton *m_close = nullptr;
    QPushButton *m_return = nullptr;
    QPushButton *m_promissory = nullptr;
};

} // namespace orlena
