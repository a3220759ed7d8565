#pragma once
// ".: Controle do Contas a Rec - Selecione um Cliente :." (a client's account: statement, manual
// debits and credits, commission release) and the entry deletion dialog ".: Excluir lançamento :.".
// The rules live in receivables.h.
#include "data/session.h"
#include "finance/receivables.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace orlena {

class RowsModel;

class ReceivablesScreen : public QDialog {
    Q_OBJECT
public:
    ReceivablesScreen(Session &session, QWidget *parent = nullptr);

    QLineEdit *codeField() const { return m_code; }
    QLabel *clientLabel() const { return m_client; }
    QTableView *grid() const { return m_grid; }
    QLineEdit *dateField() const { return m_date; }
    QLineEdit *comandaField() const { return m_comanda; }
    QLineEdit *historyField() const { return m_history; }
    QComboBox *dcField() const { return m_dc; }
    QLineEdit *lvField() const { return m_lv; }
    QLineEdit *valueField() const { return m_value; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *openItemsButton() const { return m_openItems; }
    QPushButton *searchButton() const { return m_search; }
    QPushButton *deleteButton() const { return m_delete; }
    QLabel *cashLabel() const { return m_cash; }
    const QList<StatementLine> &lines() const { return m_lines; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool cashOpen() const;
    // Finds the typed client; false (and the notice) when there is none.
    bool findClient();
    void showStatement(StatementOccasion occasion);
    void leaveCode();
    void openItems();
    void search();
    void confirm();
    void deleteEntry();

    Session &m_session;
    int m_chosen = 0; // the client whose rows are shown; 0: none yet
    bool m_open = false;
    QList<StatementLine> m_lines;
    RowsModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QLineEdit *m_code = nullptr;
    QLabel *m_client = nullptr;
    QLineEdit *m_date = nullptr;
    QLineEdit *m_comanda = nullptr;
    QLineEdit *m_history = nullptr;
    QComboBox *m_dc = nullptr;
    QLineEdit *m_lv = nullptr;
    QLineEdit *m_value = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_return = nullptr;
    QPushButton *m_openItems = nullptr;
    QPushButton *m_search = nullptr;
    QPushButton *m_delete = nullptr;
    QLabel *m_cash = nullptr;
};

// ".: Excluir lançamento :.": the number typed in "Lançamento" (default "0").
class EntryDeletionDialog : public QDialog {
    Q_OBJECT
public:
    explicit EntryDeletionDialog(QWidget *parent = nullptr);
    QLineEdit *numberField() const { return m_number; }
    QString number() const;

private:
    QLineEdit *m_number = nullptr;
};

} // namespace orlena
