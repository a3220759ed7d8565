#pragma once
// The screens of the stock card reports: the entries and the issues of a period, and one
// product's movement card. Each previews its Letter report and closes itself.
#include "data/session.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace orlena {

namespace report {
struct Output;
}

// What the three share: the period, "&Imprimir" (disabled while it works, enabled again by
// either date) and the way back.
class StockReportScreen : public QDialog {
    Q_OBJECT
public:
    QLineEdit *fromField() const { return m_from; }
    QLineEdit *toField() const { return m_to; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *backButton() const { return m_back; }

protected:
    StockReportScreen(Session &session, const QString &caption, QWidget *parent);
    // The report of the period; throws InputRefused for a choice that makes none.
    virtual report::Output produce(const QDate &from, const QDate &to) = 0;
    // Checks both dates, then previews and closes; a refusal or failure is shown and the screen
    // stays.
    void print();

    Session &m_session;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_back = nullptr;
};

// "Listagem de Entrada no estoque".
class StockEntriesScreen : public StockReportScreen {
    Q_OBJECT
public:
    explicit StockEntriesScreen(Session &session, QWidget *parent = nullptr);

protected:
    report::Output produce(const QDate &from, const QDate &to) override;
};

// "Relatorio de Saida": the period and, optionally, one product.
class StockIssuesScreen : public StockReportScreen {
    Q_OBJECT
public:
    explicit StockIssuesScreen(Session &session, QWidget *parent = nullptr);
    QLineEdit *codeField() const { return m_code; }

protected:
    report::Output produce(const QDate &from, const QDate &to) override;

private:
    QLineEdit *m_code = nullptr;
};

// "Ficha de Movimento": one product's card in a period.
class MovementCardScreen : public StockReportScreen {
    Q_OBJECT
public:
    explicit MovementCardScreen(Session &session, QWidget *parent = nullptr);
    QLineEdit *codeField() const { return m_code; }
    QLineEdit *nameField() const { return m_name; }
    QPushButton *locateButton() const { return m_locate; }

protected:
    report::Output produce(const QDate &from, const QDate &to) override;

private:
    void codeLeft();
    void locate();
    QLineEdit *m_code = nullptr;
    QLineEdit *m_name = nullptr;
    QPushButton *m_locate = nullptr;
};

} // namespace orlena
