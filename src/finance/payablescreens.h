#pragma once
// "Arquivo de Duplicatas" (the titles the salon owes: registered, edited, settled, the settlement
// undone, deleted) and the title search "Localiza Duplicatas". The rules live in payables.h.
#include "data/session.h"
#include "finance/payables.h"
#include "ui/lookup.h"

#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace orlena {

class PayablesScreen : public QDialog {
    Q_OBJECT
public:
    PayablesScreen(Session &session, QWidget *parent = nullptr);

    QLineEdit *numberField() const { return m_number; }
    QToolButton *searchButton() const { return m_search; }
    QLineEdit *codeField() const { return m_code; }
    QToolButton *supplierButton() const { return m_supplierLookup; }
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *issuedField() const { return m_issued; }
    QLineEdit *dueField() const { return m_due; }
    QLineEdit *settledField() const { return m_settled; }
    QLineEdit *typeField() const { return m_type; }
    QComboBox *typeChoice() const { return m_types; }
    QLineEdit *bankField() const { return m_bank; }
    QLineEdit *valueField() const { return m_value; }
    QLineEdit *interestField() const { return m_interest; }
    QLineEdit *reversalField() const { return m_reversal; }
    QPushButton *settleButton() const { return m_settle; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *returnButton() const { return m_return; }
    QPushButton *clearSettlementButton() const { return m_clearSettlement; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *helpButton() const { return m_help; }
    QFrame *helpPanel() const { return m_helpPanel; }
    // The title the fields show (found or searched); 0 when none.
    int foundId() const { return m_foundId; }

    // The help text, line by line.
    static QString HelpText();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Mode { None, Registering, Settling, Reversing };

    void numberLeft(bool byEnter);
    // When the number typed is not the one last looked up, looks it up now (as leaving the
    // field does) and gives false: the operator sees what was found before anything is done.
    bool numberSettled();
    void codeLeft(bool byEnter);
    void lookUpSupplier();
    void searchTitle();
    void settle();
    void clearSettlement();
    void reversalLeft(bool byEnter);
    void confirm();
    void deleteTitle();
    void showTitle(const PayableTitle &title);
    void clearFields();
    void startOver();

    Session &m_session;
    Mode m_mode = Mode::None;
    int m_foundId = 0;
    QString m_lookedUp;  // the number the fields belong to ("" when none)
    QDate m_storedSettlement; // the shown title's settlement as stored
    QLineEdit *m_number = nullptr;
    QToolButton *m_search = nullptr;
    QLineEdit *m_code = nullptr;
    QToolButton *m_supplierLookup = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_issued = nullptr;
    QLineEdit *m_due = nullptr;
    QLineEdit *m_settled = nullptr;
    QLabel *m_reversalCaption = nullptr;
    QLineEdit *m_reversal = nullptr;
    QLineEdit *m_type = nullptr;
    QComboBox *m_types = nullptr;
    QLineEdit *m_bank = nullptr;
    QLineEdit *m_value = nullptr;
    QLineEdit *m_interest = nullptr;
    QLabel *m_state = nullptr;
    QPushButton *m_settle = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_return = nullptr;
    QPushButton *m_clearSettlement = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_help = nullptr;
    QFrame *m_helpPanel = nullptr;
};

// "Localiza Duplicatas": every title; "&Localiza" puts the cursor on the first title whose
// number is the one typed; Enter in the grid chooses. Hands back the ID of the title under the
// cursor however it closes; nothing when there are no titles.
class TitleSearch : public LookupDialog {
    Q_OBJECT
public:
    explicit TitleSearch(const QSqlDatabase &main, QWidget *parent = nullptr);
    static std::optional<int> choose(const QSqlDatabase &main, QWidget *parent);
    QPushButton *locateButton() const { return m_locate; }
    // Puts the cursor on the first title numbered `number`; false when none is.
    bool locate(const QString &number);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPushButton *m_locate = nullptr;
};

} // namespace orlena
