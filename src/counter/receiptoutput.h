#pragma once
// Putting a receipt (or another narrow text) out as the counter settings say: nowhere, on the
// receipt viewer, or on a printer as one job in a monospace font.
#include "counter/countersettings.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace orlena {

// RTF of the text in a monospace font: what "Salvar" writes into its ".doc" file.
QByteArray RichText(const QStringList &lines, int fontPt);

// Outputs a closing's receipt: nothing unless PrintReceipt is "S"; "Visualizar" shows the
// viewer; "Nao Imprimir" nothing; any other text names the printer (the default printer when it
// is not installed). A failure to print is shown to the operator; the sale is stored already.
void OutputReceipt(const QStringList &lines, const CounterSettings &settings, QWidget *parent);

// "Visualizador Relatório ": the text, a printer list, and buttons to print it or save it as
// ".doc" rich text or as PDF.
class ReceiptViewer : public QDialog {
    Q_OBJECT
public:
    ReceiptViewer(const QStringList &lines, int fontPt, QWidget *parent = nullptr);
    QPlainTextEdit *text() const { return m_text; }
    QComboBox *printers() const { return m_printers; }

private:
    void print();
    void saveDoc();
    void savePdf();
    QStringList m_lines;
    int m_fontPt;
    QPlainTextEdit *m_text = nullptr;
    QComboBox *m_printers = nullptr;
};

} // namespace orlena
