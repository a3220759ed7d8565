/*
 * Builds the "Setup da Comanda" dialog, which edits seven of setup.INI's twenty lines. The
 * constructor loads CounterSettingsForScreen into m_settings, lays out the fields, fills them from
 * those values and puts the cursor on the printer list. save() copies m_settings and overwrites
 * only the shown fields, then applies correctForSaving and writes every line. The dialog is
 * accepted only when the write succeeds; on failure it stays open and names the file.
 */
#include "counter/countersetupscreen.h"

#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/registry.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace orlena {

namespace {
// A list that takes any typed text as well; what is typed never joins the list.
QComboBox *FreeList(QWidget *parent, const QStringList &items, int chars, const char *objectName)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(objectName));
    // Being editable, the list accepts a value it does not offer, and NoInsert stops Enter from
    // appending that value to the items.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    box->setMaxVisibleItems(12);
    box->setFixedWidth(WidthForChars(box, chars) + 24);
    return box;
}

// A text field as wide as `chars` characters; a longer text read from the file is kept whole.
QLineEdit *TextField(QWidget *parent, int chars, const char *objectName)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(objectName));
    edit->setFixedWidth(WidthForChars(edit, chars));
    ForceUpperCase(edit);
    return edit;
}
} // namespace

CounterSetupScreen::CounterSetupScreen(Session &session, QWidget *parent)
    : QDialog(parent), m_session(session), m_settings(CounterSettingsForScreen())
{
    setWindowTitle(QStringLiteral("Setup da Comanda"));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Setup da Comanda"));

    auto *group = new QGroupBox(QStringLiteral("| Configuração do Cupom / Pagamento "), this);
    auto *groupLayout = new QVBoxLayout(group);
    FormRows rows(group);

    // The choices are the printers Qt finds when the dialog opens; a saved printer that is no
    // longer installed still shows, because the list is filled through setEditText.
    m_printer = FreeList(group, ReceiptPrinterChoices(QPrinterInfo::availablePrinterNames()), 30, "impressora");
    rows.add(QStringLiteral("Tipo de Impressora -"), m_printer);
    QStringList sizes;
    // Sizes 5 to 14 are offered, but any other typed value is saved as it is.
    for (int size = 5; size <= 14; ++size)
        sizes << QString::number(size);
    m_fontSize = FreeList(group, sizes, 3, "fonte");
    rows.add(QStringLiteral("Tamanho da fonte"), m_fontSize);
    m_drawer = TextField(group, 1, "gaveta");
    // One character is enough for the S/N answer; the same limit is set on "Imprimir Cupom".
    m_drawer->setMaxLength(1);
    rows.add(QStringLiteral("Utiliza Gaveta Confirme (S/N)"), m_drawer);
    m_paperFeed = TextField(group, 4, "avanco");
    rows.add(QStringLiteral("Avanço do Papel  (numero de Linhas / Padrão 7 linhas) "), m_paperFeed);
    m_printReceipt = TextField(group, 1, "imprimir");
    m_printReceipt->setMaxLength(1);
    rows.add(QStringLiteral("Imprimir Cupom / Pagamento Serviço"), m_printReceipt);
    // The messages close a receipt of 38 columns; they keep their blanks, so they can be centred.
    m_message1 = TextField(group, 38, "mensagem1");
    rows.add(QStringLiteral("| Mensagem Cupom  |"), m_message1);
    m_message2 = TextField(group, 38, "mensagem2");
    // An empty caption puts the second message line under the caption of the first.
    rows.add(QString(), m_message2);
    groupLayout->addLayout(rows.layout());
    frame.body()->addWidget(group);

    m_save = frame.addButton(QStringLiteral("&B- Confirmar/Gravar"), "gravar");
    m_cancel = frame.addButton(QStringLiteral("&A- Cancelar/retornar"), "cancelar");
    for (QPushButton *b : {m_save, m_cancel})
        b->setMinimumWidth(WidthForChars(b, 18));

    // Leaving "Imprimir Cupom" says plainly what the closing will do: only "N" prints nothing.
    WhenLeft(m_printReceipt, [this] { m_printReceipt->setText(CounterSettings::YesUnlessNo(m_printReceipt->text())); });
    rows.enterWalk(m_save);

    // setEditText, not a choice from the list, so a value outside the list, such as a font size of
    // "16", is shown as read.
    m_printer->setEditText(m_settings.ReceiptPrinter);
    m_fontSize->setEditText(m_settings.ReceiptFontSize);
    m_drawer->setText(m_settings.drawer);
    m_paperFeed->setText(m_settings.PaperFeed);
    m_printReceipt->setText(m_settings.PrintReceipt);
    m_message1->setText(m_settings.ReceiptMessage1);
    m_message2->setText(m_settings.ReceiptMessage2);

    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_printer->setFocus();
}

void CounterSetupScreen::save()
{
    // The copy carries the lines this screen does not show, such as the service caption and the
    // cover, so they are written back unchanged. m_settings stays as it was read, even when the
    // write fails.
    CounterSettings s = m_settings;
    s.ReceiptPrinter = m_printer->currentText();
    s.ReceiptFontSize = m_fontSize->currentText();
    s.drawer = m_drawer->text();
    // The paper feed is taken as typed; correctForSaving turns a value such as "abc" into "7".
    s.PaperFeed = m_paperFeed->text();
    // Saved by its shortcut the field may not have been left: the same rule applies.
    s.PrintReceipt = CounterSettings::YesUnlessNo(m_printReceipt->text());
    s.ReceiptMessage1 = m_message1->text();
    s.ReceiptMessage2 = m_message2->text();
    s.correctForSaving();
    QString error;
    // On failure the dialog stays open with the entries untouched, so saving can be tried again.
    if (!SaveCounterSettings(s, &error)) {
        ShowFailure(QStringLiteral("Não foi possível gravar %1:\r\n%2").arg(CounterSettingsPath(), error), this);
        return;
    }
    // The dialog is accepted only once the file has been written.
    accept();
}

} // namespace orlena
