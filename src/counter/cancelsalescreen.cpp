/*
 * Runs the "Cancelar Vendas" dialog. typedNumber normalizes the typed closing number, "Localizar"
 * lists the sale's stock rows from SaleStockLines, and "Confirma" hands the number to CancelSale.
 * A QStackedWidget switches between that list and the sales file panel that "Ver Arquivo" opens.
 * Closing the panel copies the chosen sale's number back into the field. A database error from
 * either call is shown through ShowFailure and leaves the list as it was.
 */
#include "counter/cancelsalescreen.h"

#include "common/dates.h"
#include "counter/comanda.h"
#include "counter/salecancel.h"
#include "counter/salesgrid.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/messagebox.h"
#include "ui/registry.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orlena {

namespace {
// Warning box used for the not-found and cancelled messages.
void Notice(const QString &text, QWidget *parent)
{
    ShowMessageBox(QStringLiteral("ATENÇÃO"), text, QStringLiteral("1"), QString(), parent);
}
} // namespace

CancelSaleScreen::CancelSaleScreen(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral("Cancelar Vendas"));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Cancelar Vendas"));

    auto *top = new QGridLayout;
    top->setHorizontalSpacing(10);
    auto *prompt = new QLabel(QStringLiteral("Entre com o numero da venda"), this);
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("numero"));
    // A closing number is a whole number: nine digits hold any of them.
    m_number->setMaxLength(9);
    m_number->setFixedWidth(WidthForChars(m_number, 10));
    TellWhenCut(m_number, prompt->text());
    prompt->setBuddy(m_number);
    m_find = new QPushButton(QStringLiteral("Localizar"), this);
    m_find->setObjectName(QStringLiteral("localizar"));
    m_file = new QPushButton(QStringLiteral("Ver Arquivo"), this);
    m_file->setObjectName(QStringLiteral("verarquivo"));
    // With autoDefault off, neither button becomes the dialog's default button through focus.
    for (QPushButton *b : {m_find, m_file}) {
        b->setAutoDefault(false);
        EnterPresses(b, b);
    }
    auto *dateCaption = new QLabel(QStringLiteral("Data"), this);
    m_date = new QLabel(this);
    m_date->setObjectName(QStringLiteral("data"));
    m_date->setFrameShape(QFrame::StyledPanel);
    m_date->setMinimumWidth(WidthForChars(m_date, 9));
    top->addWidget(prompt, 0, 0);
    top->addWidget(m_number, 0, 1);
    top->addWidget(m_find, 0, 2);
    top->addWidget(m_file, 0, 3);
    top->addWidget(dateCaption, 1, 0, Qt::AlignRight);
    top->addWidget(m_date, 1, 1);
    top->setColumnStretch(4, 1);
    frame.body()->addLayout(top);

    // The sale's stock rows, or the sales file in their place while it is open.
    m_stack = new QStackedWidget(this);
    // The fixed-width font gives every character of the SaleStockLineText lines the same width.
    // With no focus, tabbing skips the list.
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lista"));
    m_list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_list->setFocusPolicy(Qt::NoFocus);
    m_stack->addWidget(m_list);

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("arquivo"));
    static_cast<QFrame *>(m_panel)->setFrameShape(QFrame::StyledPanel);
    auto *panel = new QVBoxLayout(m_panel);
    auto *panelTitle = new QLabel(QStringLiteral("| Arquivo de Faturamento |"), m_panel);
    QFont bold = panelTitle->font();
    bold.setBold(true);
    panelTitle->setFont(bold);
    panel->addWidget(panelTitle);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // The grid shows SaleRow values; the lambda turns each one into the five column texts and
    // leaves DATA empty for an invalid date.
    m_fileGrid = new SalesGrid({{QStringLiteral("NOTA"), right},
                                {QStringLiteral("CAIXA"), right},
                                {QStringLiteral("DATA")},
                                {QStringLiteral("SERVICO"), right},
                                {QStringLiteral("CLIENTE")}},
                               [](const SaleRow &s) {
                                   return QStringList{QString::number(s.number), QString::number(s.cash),
                                                      s.date.isValid() ? ShortDateText(s.date) : QString(),
                                                      QString::number(s.comanda), s.client};
                               },
                               m_panel);
    m_fileGrid->setObjectName(QStringLiteral("grade"));
    for (int column : {0, 1, 3})
        m_fileGrid->setColumnChars(column, 7);
    m_fileGrid->setColumnChars(2, 8);
    panel->addWidget(m_fileGrid, 1);
    m_fileClose = new QPushButton(QStringLiteral("Confirmar/Fechar"), m_panel);
    m_fileClose->setObjectName(QStringLiteral("fechararquivo"));
    m_fileClose->setAutoDefault(false);
    EnterPresses(m_fileClose, m_fileClose);
    auto *panelButtons = new QHBoxLayout;
    panelButtons->addStretch();
    panelButtons->addWidget(m_fileClose);
    panel->addLayout(panelButtons);
    m_stack->addWidget(m_panel);
    frame.body()->addWidget(m_stack, 1);

    m_confirm = frame.addButton(QStringLiteral("Confirma"), "confirma");
    m_return = frame.addButton(QStringLiteral("Retornar"), "retornar");

    // Leaving the field with anything but a whole number leaves "0" there, which finds nothing
    // and cancels nothing.
    WhenLeft(m_number, [this] { typedNumber(); });
    EnterMovesTo(m_number, m_find);
    QWidget::setTabOrder(m_number, m_find);
    QWidget::setTabOrder(m_find, m_file);
    QWidget::setTabOrder(m_file, m_confirm);
    QWidget::setTabOrder(m_confirm, m_return);

    connect(m_find, &QPushButton::clicked, this, [this] { find(); });
    connect(m_file, &QPushButton::clicked, this, [this] { showFile(); });
    connect(m_fileClose, &QPushButton::clicked, this, [this] { closeFile(); });
    // Choosing a row in the grid acts as pressing "Confirmar/Fechar", which copies that sale's
    // number into the field.
    connect(m_fileGrid, &SalesGrid::chosen, m_fileClose, &QPushButton::click);
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(); });
    // "Retornar" closes the dialog without cancelling anything.
    connect(m_return, &QPushButton::clicked, this, &QDialog::reject);

    resize(700, 440);
    m_number->setFocus();
}

// The texts of the listed stock rows, in display order.
QStringList CancelSaleScreen::listed() const
{
    QStringList lines;
    for (int i = 0; i < m_list->count(); ++i)
        lines << m_list->item(i)->text();
    return lines;
}

// TypedClosingNumber gives 0 for anything that is not a usable closing number, and the field is
// then overwritten with "0" so it shows the value that will be used.
int CancelSaleScreen::typedNumber()
{
    const int number = TypedClosingNumber(m_number->text());
    if (number == 0)
        m_number->setText(QStringLiteral("0"));
    return number;
}

void CancelSaleScreen::clearList()
{
    m_list->clear();
    m_date->clear();
}

void CancelSaleScreen::find()
{
    // A zero number skips the query and goes straight to the not-found notice.
    const int number = typedNumber();
    QList<SaleStockLine> lines;
    try {
        if (number != 0)
            lines = SaleStockLines(m_session.main(), number);
    } catch (const std::exception &e) {
        // On a database failure, the previous list and date stay on screen.
        ShowFailure(e, this);
        return;
    }
    m_stack->setCurrentWidget(m_list);
    clearList();
    if (lines.isEmpty()) {
        Notice(SaleNotFoundText, this);
        // Back to the number, ready for another one.
        m_number->setFocus();
        m_number->selectAll();
        return;
    }
    for (const SaleStockLine &l : lines)
        m_list->addItem(SaleStockLineText(l));
    // The date shown is the last stock row's date, blank when that date is invalid.
    m_date->setText(lines.last().date.isValid() ? ShortDateText(lines.last().date) : QString());
}

void CancelSaleScreen::showFile()
{
    // The grid is reloaded on every opening, so sales closed since the last look appear.
    m_fileGrid->reload(m_session.main());
    m_stack->setCurrentWidget(m_panel);
    m_fileGrid->setFocus();
}

void CancelSaleScreen::closeFile()
{
    // The grid's chosen signal also clicks this button, so this guard ignores the click unless the
    // file panel is the page showing.
    if (m_stack->currentWidget() != m_panel)
        return;
    // With no current row, the field keeps its text. The number is only copied: the sale is not
    // looked up until "Localizar".
    if (const std::optional<SaleRow> sale = m_fileGrid->current())
        m_number->setText(QString::number(sale->number));
    m_stack->setCurrentWidget(m_list);
    m_number->setFocus();
}

void CancelSaleScreen::confirm()
{
    const int number = typedNumber();
    // Zero means nothing usable was typed, so no cancellation is tried and no notice appears.
    if (number != 0) {
        try {
            // One transaction: the receivables, stock rows, sale header and commission rows go
            // together, and the products get back the stock the sale took.
            const bool cancelled = CancelSale(m_session.main(), number);
            m_stack->setCurrentWidget(m_list);
            clearList();
            // CancelSale returns false when no sale has that number.
            Notice(cancelled ? SaleCancelledText : SaleNotFoundText, this);
        } catch (const std::exception &e) {
            ShowFailure(e, this);
        }
    }
    // The field is emptied after every confirm, whether the sale was cancelled, not found or
    // failed.
    m_number->clear();
    m_number->setFocus();
}

} // namespace orlena
