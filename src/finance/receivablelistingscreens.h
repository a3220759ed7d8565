#pragma once
// The screens of the printed lists of what clients owe: every client's debt, one client's
// account statement (80 or 40 columns), and the titles by payment method and salesperson. Each
// sends its list where the output choice says: "Impressora" prints at once, "Video/Impressora"
// (the default) shows the print preview. The rules live in receivablelistings.h.
#include "data/session.h"
#include "finance/receivablelistings.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace orlena {

// "|      Não Localizado       |"
QString AccountNotLocatedText();
// "|     Erro no relatório, verifique as datas     |"
QString CheckTheDatesText();

// ".: Listagem de Débito :.": every client's debt, stored in LIMITE and printed.
class ClientDebtListScreen : public QDialog {
    Q_OBJECT
public:
    explicit ClientDebtListScreen(Session &session, QWidget *parent = nullptr);
    QRadioButton *printerChoice() const { return m_printer; }
    QRadioButton *previewChoice() const { return m_preview; }
    QProgressBar *progressBar() const { return m_progress; }
    QPushButton *printButton() const { return m_print; }

private:
    void print();

    Session &m_session;
    QRadioButton *m_printer = nullptr;
    QRadioButton *m_preview = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_print = nullptr;
};

// ".: Relatório por cliente :.": one client's account statement in 80 or 40 columns.
class ClientAccountPrintScreen : public QDialog {
    Q_OBJECT
public:
    explicit ClientAccountPrintScreen(Session &session, QWidget *parent = nullptr);
    QLineEdit *codeField() const { return m_code; }
    QLabel *clientLabel() const { return m_client; }
    QToolButton *searchButton() const { return m_search; }
    QRadioButton *narrowChoice() const { return m_narrow; }
    QRadioButton *wideChoice() const { return m_wide; }
    QRadioButton *printerChoice() const { return m_printer; }
    QRadioButton *previewChoice() const { return m_preview; }
    QPushButton *printButton() const { return m_print; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void leaveCode();
    void search();
    void print();

    Session &m_session;
    QLineEdit *m_code = nullptr;
    QLabel *m_client = nullptr;
    QToolButton *m_search = nullptr;
    QRadioButton *m_narrow = nullptr;
    QRadioButton *m_wide = nullptr;
    QRadioButton *m_printer = nullptr;
    QRadioButton *m_preview = nullptr;
    QPushButton *m_print = nullptr;
};

// "Listagem de Titulos Emitidos" (banner "Listagem por forma Pagamento"): the titles of a period
// by payment method and salesperson.
class ReceivablesByMethodScreen : public QDialog {
    Q_OBJECT
public:
    explicit ReceivablesByMethodScreen(Session &session, QWidget *parent = nullptr);
    QLineEdit *fromField() const { return m_from; }
    QLineEdit *toField() const { return m_to; }
    QLineEdit *staffField() const { return m_staff; }
    QComboBox *methodChoice() const { return m_method; }
    QRadioButton *issueOrder() const { return m_issue; }
    QRadioButton *dueOrder() const { return m_due; }
    QRadioButton *openChoice() const { return m_open; }
    QRadioButton *settledChoice() const { return m_settled; }
    QRadioButton *allChoice() const { return m_all; }
    QRadioButton *printerChoice() const { return m_printer; }
    QRadioButton *previewChoice() const { return m_preview; }
    QPushButton *printButton() const { return m_print; }
    // The choices as "&Imprimir" reads them; nothing (and the notice) when a date is wrong.
    std::optional<MethodListingChoice> readChoice();

private:
    void print();

    Session &m_session;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QLineEdit *m_staff = nullptr;
    QComboBox *m_method = nullptr;
    QRadioButton *m_issue = nullptr;
    QRadioButton *m_due = nullptr;
    QRadioButton *m_open = nullptr;
    QRadioButton *m_settled = nullptr;
    QRadioButton *m_all = nullptr;
    QRadioButton *m_printer = nullptr;
    QRadioButton *m_preview = nullptr;
    QPushButton *m_print = nullptr;
};

} // namespace orlena
