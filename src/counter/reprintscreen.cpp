/*
 * Builds the modal "Reimprimir Cupom" dialog: a SalesGrid filled from the session's main database,
 * plus a return button and a view button. Enter or a double click on the grid clicks "Visualizar
 * Nota". That click asks currentReprint for the reprint of the sale under the cursor and previews
 * it. Any failure is shown in a message instead of escaping the slot.
 */
#include "counter/reprintscreen.h"

#include "common/numberformat.h"
#include "counter/salesgrid.h"
#include "ui/failure.h"
#include "ui/form.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace orlena {

ReceiptReprintScreen::ReceiptReprintScreen(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral("..:: Reimprimir Cupom ::.."));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Reimprimir Cupom"));
    // FATURA has no terminal column: the sales are told apart by cash session and number.
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    m_grid = new SalesGrid({{QStringLiteral("CAIXA"), right},
                            {QStringLiteral("NOTA"), right},
                            {QStringLiteral("CODCLIENTE"), right},
                            {QStringLiteral("CLIENTE")},
                            {QStringLiteral("VALOR"), right}},
                           [](const SaleRow &s) {
                               // A client code of 0 leaves its cell empty rather than showing "0".
                               return QStringList{QString::number(s.cash), QString::number(s.number),
                                                  s.clientCode ? QString::number(s.clientCode) : QString(), s.client,
                                                  FormatNumber(QStringLiteral("#,##0.00"), s.value)};
                           },
                           this);
    m_grid->setObjectName(QStringLiteral("grade"));
    frame.body()->addWidget(m_grid, 1);

    frame.buttonsFromLeft();
    m_return = frame.addButton(QStringLiteral("&R-Retornar"), "retornar");
    m_show = frame.addButton(QStringLiteral("&V-Visualizar Nota"), "visualizar");
    connect(m_return, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_show, &QPushButton::clicked, this, [this] { showReprint(); });
    // Sending the grid's choice through the button's click gives keyboard, mouse and button one
    // path, showReprint.
    connect(m_grid, &SalesGrid::chosen, m_show, &QPushButton::click);

    resize(720, 460);
    m_grid->reload(m_session.main());
    for (int column : {0, 1, 2})
        m_grid->setColumnChars(column, 7);
    // setColumnChars never goes below the title's width, so column 2 is at least as wide as
    // "CODCLIENTE" plus the two-letter margin, even though only 7 characters were asked for.
    m_grid->setColumnChars(3, 30);
    m_grid->setFocus();
}

std::optional<report::Output> ReceiptReprintScreen::currentReprint() const
{
    const std::optional<SaleRow> sale = m_grid->current();
    if (!sale)
        return std::nullopt;
    // ReceiptReprint is not guarded here, so its exceptions reach the caller; showReprint is the
    // caller that catches them.
    return ReceiptReprint(m_session.main(), m_session.company, sale->cash, sale->number);
}

void ReceiptReprintScreen::showReprint()
{
    try {
        if (const std::optional<report::Output> out = currentReprint())
            report::PreviewOutput(*out, this);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
}

} // namespace orlena
