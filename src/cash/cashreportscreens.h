#pragma once
// The screens of the cash reports: the daily closing ("Fechamento do Caixa"), the period
// turnover, the day's sales by receipt and the expense report. Each takes session numbers
// (typed, or chosen in the cash picker) and hands them to the logic of dailyclosing.h and
// cashreports.h.
#include "data/session.h"
#include "report/output.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace orlena {

// How the 40-column text of the daily closing is put out: "Visualizar" shows it in the receipt
// viewer; "Imprimir" does what setup.INI's printer line says: the viewer for "Visualizar",
// nothing for "Nao Imprimir", else that printer (the default one when it is not installed).
enum class ClosingTextOutput { Viewer, Nothing, Printer };
ClosingTextOutput ClosingTextOutputFor(bool preview, const QString &receiptPrinter);

// "Fechamento do Caixa".
class DailyClosingScreen : public QDialog {
    Q_OBJECT
public:
    explicit DailyClosingScreen(Session &session, QWidget *parent = nullptr);
    QLineEdit *sessionField() const { return m_number; }
    QToolButton *pickButton() const { return m_pick; }
    QRadioButton *shortForm() const { return m_short; }
    QRadioButton *fullForm() const { return m_full; }
    QRadioButton *previewChoice() const { return m_preview; }
    QRadioButton *printChoice() const { return m_printOut; }
    QPushButton *printButton() const { return m_print; }

private:
    void print();
    Session &m_session;
    QLineEdit *m_number = nullptr;
    QToolButton *m_pick = nullptr;
    QRadioButton *m_short = nullptr;
    QRadioButton *m_full = nullptr;
    QRadioButton *m_preview = nullptr;
    QRadioButton *m_printOut = nullptr;
    QPushButton *m_print = nullptr;
};

// The screens over a range of sessions ("Faturamento por Periodo", ".: Relatório de despesas :.")
// and over one session ("Relatorio de venda por nota"): the session fields with their picker
// buttons, "Imprimir" previews the report.
class SessionReportScreen : public QDialog {
    Q_OBJECT
public:
    QLineEdit *firstField() const { return m_first; }
    QLineEdit *lastField() const { return m_last; } // null on a one-session screen
    QToolButton *firstPick() const { return m_firstPick; }
    QToolButton *lastPick() const { return m_lastPick; }
    QPushButton *printButton() const { return m_print; }
    // Busy while the report is read, full once it was; null on a screen without one.
    QProgressBar *progressBar() const { return m_progress; }

protected:
    struct Texts {
        QString caption, banner, section, firstCaption, lastCaption, print, back, backTip;
        bool progress = false;
    };
    SessionReportScreen(Session &session, const Texts &texts, QWidget *parent);
    // The numbers typed, or nothing after the notice (an empty field, a reversed range).
    std::optional<std::pair<int, int>> readRange();
    // Reads the report with the bar busy and the wait cursor, then previews it with the bar full.
    void readAndPreview(const std::function<report::Output()> &read);
    Session &m_session;

private:
    virtual void print() = 0;
    QLineEdit *m_first = nullptr;
    QLineEdit *m_last = nullptr;
    QToolButton *m_firstPick = nullptr;
    QToolButton *m_lastPick = nullptr;
    QPushButton *m_print = nullptr;
    QProgressBar *m_progress = nullptr;
};

// "Faturamento por Periodo": the range may hold years of sessions, so a bar shows the reading.
class TurnoverScreen : public SessionReportScreen {
    Q_OBJECT
public:
    explicit TurnoverScreen(Session &session, QWidget *parent = nullptr);

private:
    void print() override;
};

// "Relatorio de venda por nota".
class DaySalesScreen : public SessionReportScreen {
    Q_OBJECT
public:
    explicit DaySalesScreen(Session &session, QWidget *parent = nullptr);

private:
    void print() override;
};

// ".: Relatório de despesas :.": closes once the report was shown.
class ExpenseReportScreen : public SessionReportScreen {
    Q_OBJECT
public:
    explicit ExpenseReportScreen(Session &session, QWidget *parent = nullptr);

private:
    void print() override;
};

} // namespace orlena
