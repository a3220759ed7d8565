/*
 * A dialog with two buttons: Imprimir builds the supplier list from the session's database and
 * company values and previews it, and Retornar rejects. Unlike the stock report screens, it
 * neither disables the button nor closes after the preview, and a failure is shown in a message.
 */
#include "stock/supplierlistscreen.h"

#include "report/output.h"
#include "stock/supplierlist.h"
#include "ui/failure.h"
#include "ui/form.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orlena {

SupplierListScreen::SupplierListScreen(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral("Relacao de Fornecedor"));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Listagem de Fornecedor"));
    frame.body()->addStretch();
    m_print = frame.addButton(QStringLiteral("&Imprimir"), "imprimir");
    QPushButton *back = frame.addButton(QStringLiteral("&Retornar"), "retornar");
    connect(m_print, &QPushButton::clicked, this, [this] {
        try {
            // The screen stays open: the list can be printed again.
            report::PreviewOutput(SupplierList(m_session.main(), m_session.company), this);
        } catch (const std::exception &e) {
            ShowFailure(e, this);
        }
    });
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    m_print->setFocus();
    resize(360, 160);
}

} // namespace orlena
