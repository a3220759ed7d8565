#pragma once
// "Relatorio taxa de Serviço" (the commission report of a professional and a range of cash
// sessions) and its edit screen "Alterar Comissao  Atendente" (corrections of the service rows,
// releasing and holding commissions). The rules are in commissions.h.
#include "data/session.h"
#include "staff/commissions.h"

#include <QAbstractTableModel>
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace orlena {

class CommissionScreen : public QDialog {
    Q_OBJECT
public:
    explicit CommissionScreen(Session &session, QWidget *parent = nullptr);

    QLineEdit *firstField() const { return m_first; }
    QLineEdit *lastField() const { return m_last; }
    QToolButton *firstPicker() const { return m_firstPicker; }
    QToolButton *lastPicker() const { return m_lastPicker; }
    QComboBox *staffList() const { return m_staff; }
    QComboBox *kindList() const { return m_kind; }
    QLineEdit *percentField() const { return m_percent; }
    QComboBox *paymentList() const { return m_payments; }
    QLineEdit *feeField() const { return m_fee; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *editButton() const { return m_edit; }

    // The choices as the fields hold them, after putting "0" in those that hold no number.
    CommissionChoice readChoice();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void kindChosen();
    void print();
    void edit();
    Session &m_session;
    QLineEdit *m_first = nullptr;
    QLineEdit *m_last = nullptr;
    QToolButton *m_firstPicker = nullptr;
    QToolButton *m_lastPicker = nullptr;
    QComboBox *m_staff = nullptr;
    QComboBox *m_kind = nullptr;
    QLineEdit *m_percent = nullptr;
    QComboBox *m_payments = nullptr;
    QLineEdit *m_fee = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_edit = nullptr;
};

// The released and held rows of one professional and period, as the edit grid shows and changes
// them: a cell edited is stored at once, and a change that fails leaves the row as stored.
class ServiceRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The grid's columns, in order.
    enum Column { Date, Control, Released, ServiceName, Value, Type, ColumnCount };

    ServiceRowsModel(const QSqlDatabase &main, QList<ServiceRow> rows, QObject *parent = nullptr);

    const ServiceRow &row(int r) const { return m_rows.at(r); }
    // Releases or holds the row's commission; false (the failure shown) when it could not be.
    bool toggleRelease(int r);
    // Deletes the row; false (the failure shown) when it could not be.
    bool removeServiceRow(int r);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

Q_SIGNALS:
    // A change the database refused, for the screen to show.
    void failed(const QString &text);

private:
    void fail(const std::exception &error, int r);
    QSqlDatabase m_main;
    QList<ServiceRow> m_rows;
};

class CommissionEditScreen : public QDialog {
    Q_OBJECT
public:
    CommissionEditScreen(Session &session, int firstCash, int lastCash, int staffCode, QWidget *parent = nullptr);

    QTableView *grid() const { return m_grid; }
    ServiceRowsModel *rows() const { return m_rows; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *releaseButton() const { return m_release; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void release();
    void deleteCurrent();
    Session &m_session;
    QTableView *m_grid = nullptr;
    ServiceRowsModel *m_rows = nullptr;
    QPlainTextEdit *m_note = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_release = nullptr;
};

} // namespace orlena
