/*
 * Sends a closing's receipt lines to one of three places, as CounterSettings chooses: nowhere, the
 * ReceiptViewer dialog, or a printer through report::PrintDirect. When printing fails, the viewer
 * opens instead so the receipt can still be printed elsewhere or saved. The viewer keeps the lines
 * and font size for its own Imprimir, Salvar (RTF written through RichText) and Salvar PDF
 * buttons. The two save buttons share AskSaveName to get the file name.
 */
#include "counter/receiptoutput.h"

#include "report/render.h"
#include "ui/failure.h"
#include "ui/form.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace orlena {

QByteArray RichText(const QStringList &lines, int fontPt)
{
    // RTF font sizes are in half-points, so 7 pt becomes \fs14.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern Lucida Console;}}\\f0\\fs"
        + QByteArray::number(fontPt * 2) + ' ';
    for (const QString &line : lines) {
        for (QChar c : line) {
            const ushort u = c.unicode();
            if (u == '\\' || u == '{' || u == '}')
                rtf += '\\' + QByteArray(1, char(u));
            else if (u < 128)
                rtf += char(u);
            else
                rtf += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
        rtf += "\\par\r\n";
    }
    rtf += '}';
    return rtf;
}

void OutputReceipt(const QStringList &lines, const CounterSettings &settings, QWidget *parent)
{
    // Any value other than exactly "S" means no output at all, not even the viewer.
    if (settings.PrintReceipt != QLatin1String("S"))
        return;
    const QString printer = settings.ReceiptPrinter.trimmed();
    // The viewer has its own font size (fonte.INI); setup.INI's is the printer's.
    auto view = [&] {
        ReceiptViewer viewer(lines, ViewerFontSize(), parent);
        viewer.exec();
    };
    // "VI - Video (Visualiza)" is what the settings screen proposes for a new installation: it
    // promises the viewer, as "Visualizar" does.
    if (printer == QLatin1String("Visualizar") || printer == CounterSettings::Defaults().ReceiptPrinter.trimmed()) {
        view();
        return;
    }
    if (printer == QLatin1String("Nao Imprimir"))
        return;
    // The printer uses the setup font size from settings, while the viewer uses its own
    // ViewerFontSize.
    report::TextDocument doc{QStringLiteral("Cupom"), lines, double(settings.fontSize())};
    QString error;
    if (!report::PrintDirect(report::PagesOf(doc), settings.ReceiptPrinter, &error)) {
        // The receipt is not lost: the viewer prints it on another printer or saves it.
        ShowFailure(QStringLiteral("A venda foi gravada, mas o cupom não foi impresso:\r\n") + error
                        + QStringLiteral("\r\nO cupom é mostrado agora: imprima-o em outra impressora ou salve-o."),
                    parent);
        view();
    }
}

ReceiptViewer::ReceiptViewer(const QStringList &lines, int fontPt, QWidget *parent)
    : QDialog(parent), m_lines(lines), m_fontPt(fontPt)
{
    setWindowTitle(QStringLiteral("Visualizador Relatório "));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Visualizador Relatório "));
    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    // Only the on-screen font falls back to 7 pt. Print and both saves pass m_fontPt as given.
    m_text->setFont(report::ReceiptFont(fontPt > 0 ? fontPt : 7));
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setPlainText(lines.join(QLatin1Char('\n')));
    frame.body()->addWidget(m_text, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Impressora"), this));
    m_printers = new QComboBox(this);
    // The list starts on the first installed printer, which is what Imprimir uses unless the
    // operator picks another.
    m_printers->addItems(QPrinterInfo::availablePrinterNames());
    row->addWidget(m_printers, 1);
    frame.body()->addLayout(row);
    QPushButton *print = frame.addButton(QStringLiteral("&Imprimir"), "imprimir");
    QPushButton *doc = frame.addButton(QStringLiteral("&Salvar"), "salvar");
    QPushButton *pdf = frame.addButton(QStringLiteral("Salvar &PDF"), "pdf");
    QPushButton *close = frame.addButton(QStringLiteral("&Fechar"), "fechar");
    connect(print, &QPushButton::clicked, this, &ReceiptViewer::print);
    connect(doc, &QPushButton::clicked, this, &ReceiptViewer::saveDoc);
    connect(pdf, &QPushButton::clicked, this, &ReceiptViewer::savePdf);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    close->setFocus();
    resize(520, 640);
}

void ReceiptViewer::print()
{
    report::TextDocument doc{QStringLiteral("Cupom"), m_lines, double(m_fontPt)};
    QString error;
    if (!report::PrintDirect(report::PagesOf(doc), m_printers->currentText(), &error))
        ShowFailure(error, this);
}

namespace {
// The name to save under, with its suffix added by the dialog itself, before the dialog asks
// whether an existing file of that name may be replaced; empty when the operator gave up.
QString AskSaveName(QWidget *parent, const QString &title, const QString &filter, const QString &suffix)
{
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog); // a native dialog may ask before the suffix
    dialog.setDefaultSuffix(suffix);
    // Cancelling, or accepting with no file selected, returns an empty name, which both save
    // methods treat as giving up.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}
} // namespace

void ReceiptViewer::saveDoc()
{
    const QString name = AskSaveName(this, QStringLiteral("Salvar"), QStringLiteral("Arquivo Word (*.Doc)"),
                                     QStringLiteral("doc"));
    if (name.isEmpty())
        return;
    QSaveFile f(name);
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed write
    // therefore leaves any existing file of that name as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(RichText(m_lines, m_fontPt)) < 0 || !f.commit())
        ShowFailure(QStringLiteral("Não foi possível gravar %1:\r\n%2").arg(name, f.errorString()), this);
}

void ReceiptViewer::savePdf()
{
    const QString name = AskSaveName(this, QStringLiteral("Salvar PDF"), QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
    if (name.isEmpty())
        return;
    report::TextDocument doc{QStringLiteral("Cupom"), m_lines, double(m_fontPt)};
    QString error;
    if (!report::WritePdf(report::PagesOf(doc), name, &error))
        ShowFailure(error, this);
}

} // namespace orlena
