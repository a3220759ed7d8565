#pragma once
// The screens of the cash reports: the daily closing ("Fechamento do Caixa"), the period
// turnover, the day's sales by receipt and the expense report. Each takes session numbers
// (typed, or chosen in the cash picker) and hands them to the logic of dailyclosing.h and
// cashreports.h.
#include "data/session.h"

#include <QDialog>
#include <QString>

class QLineEdit;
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

} // namespace orlena
