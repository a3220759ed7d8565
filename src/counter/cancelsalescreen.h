#pragma once
// "Cancelar Vendas": a closed sale found by its closing number, its stock rows listed, and the
// whole sale taken back.
#include "data/session.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace orlena {

class SalesGrid;

class CancelSaleScreen : public QDialog {
    Q_OBJECT
public:
    explicit CancelSaleScreen(Session &session, QWidget *parent = nullptr);

    QLineEdit *numberField() const { return m_number; }
    QPushButton *findButton() const { return m_find; }
    QPushButton *fileButton() const { return m_file; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *returnButton() const { return m_return; }
    // "| Arquivo de Faturamento |": the sales, shown by "Ver Arquivo".
    QWidget *filePanel() const { return m_panel; }
    SalesGrid *fileGrid() const { return m_fileGrid; }
    QPushButton *fileCloseButton() const { return m_fileClose; }
    QLabel *dateLabel() const { return m_date; }
    QListWidget *list() const { return m_list; }
    QStringList listed() const;

private:
    int typedNumber();
    void find();
    void showFile();
    void closeFile();
    void confirm();
    void clearList();

    Session &m_session;
    QLineEdit *m_number = nullptr;
    QPushButton *m_find = nullptr;
    QPushButton *m_file = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_return = nullptr;
    QLabel *m_date = nullptr;
    QStackedWidget *m_stack = nullptr;
    QListWidget *m_list = nullptr;
    QWidget *m_panel = nullptr;
    SalesGrid *m_fileGrid = nullptr;
    QPushButton *m_fileClose = nullptr;
};

} // namespace orlena
