#include "stock/productreportscreens.h"

#include "report/output.h"
#include "stock/productreports.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/outputchoice.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orlena {

GroupReportScreen::GroupReportScreen(Session &session, const QString &caption, const QString &header, QWidget *parent)
    : QDialog(parent), m_session(session), m_header(header)
{
    setWindowTitle(caption);
    setModal(true);
}

void GroupReportScreen::build(QWidget *options)
{
    ScreenFrame frame(this, m_header);
    FormRows rows(this);
    m_group = new QComboBox(this);
    m_group->setObjectName(QStringLiteral("grupo"));
    for (const GroupChoice &choice : GroupChoices(m_session.main()))
        m_group->addItem(choice.text, choice.code);
    // Room for "0000 - " and a group name of the width the database gives it.
    m_group->setMinimumWidth(WidthForChars(m_group, 30));
    rows.add(QStringLiteral("Grupo/Familia"), m_group);
    frame.body()->addLayout(rows.layout());
    if (options)
        frame.body()->addWidget(options);
    frame.body()->addStretch();
    m_print = frame.addButton(QStringLiteral("&Imprimir"), "imprimir");
    m_back = frame.addButton(QStringLiteral("&Retorna"), "retorna");
    m_back->setToolTip(QStringLiteral("Retornar ao menu principal"));
    EnterMovesTo(m_group, m_print);
    connect(m_print, &QPushButton::clicked, this, [this] { print(); });
    connect(m_back, &QPushButton::clicked, this, &QDialog::reject);
    m_group->setFocus();
}

int GroupReportScreen::chosenGroup() const
{
    // The code travels with the entry: a group code of five digits or more would not survive
    // being read back from the first four characters of the text.
    return m_group->currentData().toInt();
}

void GroupReportScreen::print()
{
    m_print->setEnabled(false);
    try {
        const report::Output output = produce();
        report::PreviewOutput(output, this);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        m_print->setEnabled(true);
        return;
    }
    m_print->setEnabled(true);
    accept();
}

ProductListScreen::ProductListScreen(Session &session, QWidget *parent)
    : GroupReportScreen(session, QStringLiteral("Listagem Geral dos Produtos"), QStringLiteral("Listagem Geral dos Produtos"),
                        parent)
{
    build(nullptr);
    resize(460, sizeHint().height());
}

report::Output ProductListScreen::produce()
{
    return ProductListing(m_session.main(), m_session.company, chosenGroup());
}

PriceTableScreen::PriceTableScreen(Session &session, QWidget *parent)
    : GroupReportScreen(session, QStringLiteral("Tabela de Venda"), QStringLiteral("Tabela de Venda"), parent)
{
    build(nullptr);
    resize(460, sizeHint().height());
}

report::Output PriceTableScreen::produce()
{
    return SalePriceTable(m_session.main(), m_session.company, chosenGroup());
}

namespace {
// A framed pair of choices, the second one chosen.
QGroupBox *ChoiceBox(const QString &title, QRadioButton *first, QRadioButton *second, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    auto *column = new QVBoxLayout(box);
    column->addWidget(first);
    column->addWidget(second);
    second->setChecked(true);
    return box;
}
} // namespace

StockPrintScreen::StockPrintScreen(Session &session, QWidget *parent)
    : GroupReportScreen(session, QStringLiteral(".: Estoque Atual - Impressão Rapida :."),
                        QStringLiteral("Estoque Atual - Impressão Rapida"), parent)
{
    auto *options = new QWidget(this);
    auto *row = new QHBoxLayout(options);
    row->setContentsMargins(0, 0, 0, 0);
    m_cost = new QRadioButton(QStringLiteral("Valor de custo"), options);
    m_sale = new QRadioButton(QStringLiteral("Vialor de venda"), options);
    row->addWidget(ChoiceBox(QStringLiteral("| Usar valores |"), m_cost, m_sale, options));
    auto *output = new OutputChoice(QStringLiteral("| Opção |"), options);
    m_printer = output->printer();
    m_preview = output->preview();
    row->addWidget(output);
    build(options);
    // Tab walks the screen top to bottom; Enter in the group choice still goes straight to
    // "&Imprimir" with the choices as they stand.
    setTabOrder(groupChoice(), m_cost);
    setTabOrder(m_cost, m_sale);
    setTabOrder(m_sale, m_printer);
    setTabOrder(m_printer, m_preview);
    setTabOrder(m_preview, printButton());
    resize(460, sizeHint().height());
}

report::Output StockPrintScreen::produce()
{
    return StockValueReport(m_session.main(), m_session.company, chosenGroup(),
                            m_cost->isChecked() ? StockValueBasis::Cost : StockValueBasis::Sale);
}

void StockPrintScreen::print()
{
    printButton()->setEnabled(false);
    report::Output output;
    try {
        output = produce();
    } catch (const std::exception &e) {
        // The report ends here and the screen closes, but the operator reads why first.
        ShowFailure(e, this);
        printButton()->setEnabled(true);
        reject();
        return;
    }
    if (!SendOutput(output, m_printer->isChecked(), this)) {
        // The printer went away: nothing was printed, so the screen stays for the preview.
        printButton()->setEnabled(true);
        return;
    }
    printButton()->setEnabled(true);
    accept();
}

void ShowKitReport(Session &session, QWidget *parent)
{
    try {
        const report::Output output = KitListing(session.main(), session.company);
        report::PreviewOutput(output, parent);
    } catch (const std::exception &e) {
        ShowFailure(e, parent);
    }
}

} // namespace orlena
