#pragma once
// "Despesas Diarias" (the expenses of the open session), "Altera Lançamento" (a product chosen)
// and its movement editor "Altera Lancamento". The rules live in corrections.h.
#include "cash/corrections.h"
#include "data/session.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;

namespace orlena {

class RowsModel;

// Opens "Despesas Diarias" for the open session; while the register is closed it says so and
// opens nothing.
void OpenExpenses(Session &session, QWidget *parent);

class ExpenseScreen : public QDialog {
    Q_OBJECT
public:
    ExpenseScreen(Session &session, int cashSession, QWidget *parent = nullptr);
    QTableView *grid() const { return m_grid; }
    QLineEdit *historyField() const { return m_history; }
    QLineEdit *amountField() const { return m_amount; }
    QPushButton *newButton() const { return m_new; }
    QPushButton *changeButton() const { return m_change; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *returnButton() const { return m_return; }

private:
    void reload(int selectId = 0);
    void startNew();
    void startChange();
    // Stores what the fields hold; false (the fields stay open, the notice shown) when refused.
    bool save();
    void setEditing(bool on);
    void removeCurrent();
    void leave();

    Session &m_session;
    int m_cash;
    QList<Expense> m_rows;
    bool m_editing = false;
    int m_editedId = 0; // 0: a new expense
    RowsModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QLineEdit *m_history = nullptr;
    QLineEdit *m_amount = nullptr;
    QLineEdit *m_date = nullptr;
    QPushButton *m_new = nullptr;
    QPushButton *m_change = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_return = nullptr;
};

// "Altera Lançamento": the product whose movements are to be corrected.
class CorrectionScreen : public QDialog {
    Q_OBJECT
public:
    explicit CorrectionScreen(Session &session, QWidget *parent = nullptr);
    QLineEdit *codeField() const { return m_code; }
    QLineEdit *nameField() const { return m_name; }
    QPushButton *findButton() const { return m_find; }
    QPushButton *confirmButton() const { return m_confirm; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Leaving the code: the product's name, or the notice and the cursor back.
    bool checkCode();
    Session &m_session;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_name = nullptr;
    QPushButton *m_find = nullptr;
    QPushButton *m_confirm = nullptr;
};

// "Altera Lancamento": the product's movements; "&Alterar Lanc." opens the fields of the one
// under the cursor, "&Confirma" stores them with the stock, "&Excluir" deletes it.
class MovementEditor : public QDialog {
    Q_OBJECT
public:
    MovementEditor(Session &session, const QString &productCode, QWidget *parent = nullptr);
    QTableView *grid() const { return m_grid; }
    QLineEdit *field(int index) const { return m_fields.at(index); } // Codigo, Data, Historico, Entrada, Saida
    QPushButton *changeButton() const { return m_change; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *deleteButton() const { return m_delete; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reload(int selectId);
    void showCurrent();
    void setEditing(bool on);
    void confirm();
    void removeCurrent();
    int currentId() const;

    Session &m_session;
    QString m_product;
    QList<Movement> m_rows;
    bool m_editing = false;
    RowsModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QList<QLineEdit *> m_fields;
    QPushButton *m_change = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_delete = nullptr;
};

} // namespace orlena
