/*
 * Collects a supplier code and a period, then prints that supplier's movement card either directly
 * on the printer or through the preview. Leaving the code field, or picking a supplier with F4 or
 * the lookup button, fills the name label through codeLeft. print reads the code and the period,
 * builds the report with SupplierCardReport and accepts the dialog once the report has gone out.
 * The print button is disabled while the report is built, and editing the code or either date
 * enables it again.
 */
#include "finance/suppliercardscreen.h"

#include "common/dates.h"
#include "finance/payables.h"
#include "report/output.h"
#include "report/render.h"
#include "stock/supplierscreens.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/messagebox.h"
#include "ui/registry.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace orlena {

SupplierCardScreen::SupplierCardScreen(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral("Ficha de Movimento / Fornecedor"));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Ficha de Movimento"));
    FormRows rows(this);

    m_code = new QLineEdit(QStringLiteral("0"), this);
    m_code->setObjectName(QStringLiteral("codigo"));
    m_code->setMaxLength(9);
    m_code->setFixedWidth(WidthForChars(m_code, 8));
    m_lookup = LookupButton("fornecedor_ver", QStringLiteral("Localizar fornecedor no arquivo (F4)"), this);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("nome"));
    m_name->setMinimumWidth(WidthForChars(m_name, 30));
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(m_code);
    codeRow->addWidget(m_lookup);
    codeRow->addWidget(m_name, 1);
    rows.add(QStringLiteral("Codigo do  Fornecedor"), codeRow, m_code);
    std::tie(m_from, m_to) = AddPeriodRow(rows, QStringLiteral("Periodo"));
    frame.body()->addLayout(rows.layout());

    auto *options = new QGroupBox(QStringLiteral("Opção"), this);
    auto *column = new QVBoxLayout(options);
    m_printer = new QRadioButton(QStringLiteral("Impressora"), options);
    m_preview = new QRadioButton(QStringLiteral("Video/Impressora"), options);
    column->addWidget(m_printer);
    column->addWidget(m_preview);
    m_preview->setChecked(true);
    frame.body()->addWidget(options);
    frame.body()->addStretch();

    m_print = frame.addButton(QStringLiteral("&Imprimir"), "imprimir");
    m_back = frame.addButton(QStringLiteral("&Retornar"), "retornar");
    m_back->setToolTip(QStringLiteral("Retornar ao menu principal"));
    connect(m_print, &QPushButton::clicked, this, [this] { print(); });
    connect(m_back, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_lookup, &QToolButton::clicked, this, [this] { lookUp(); });
    connect(new QShortcut(QKeySequence(Qt::Key_F4), this), &QShortcut::activated, this, [this] { lookUp(); });
    WhenLeft(m_code, [this] {
        // If focus is still on the code field when the leave handler runs, the field was left
        // without focus moving elsewhere; only then is focus sent on to the start date, so a click
        // on another widget keeps its target.
        const bool byEnter = focusWidget() == m_code;
        codeLeft();
        if (byEnter)
            m_from->setFocus();
    });
    EnterMovesTo(m_to, m_print);
    setTabOrder(m_code, m_from);
    setTabOrder(m_from, m_to);
    setTabOrder(m_to, m_printer);
    setTabOrder(m_printer, m_preview);
    setTabOrder(m_preview, m_print);
    for (QLineEdit *e : {m_from, m_to, m_code})
        connect(e, &QLineEdit::textEdited, m_print, [this] { m_print->setEnabled(true); });
    m_code->setFocus();
    m_code->selectAll();
    resize(520, sizeHint().height());
}

void SupplierCardScreen::codeLeft()
{
    // The label is cleared first, so an empty, non-numeric or zero code leaves it blank instead of
    // keeping the previous supplier's name.
    m_name->clear();
    const std::optional<int> code = CodeNumber(m_code->text());
    if (!code || *code == 0)
        return;
    try {
        // An unknown code shows the trimmed not-found text. A database error is shown here and not
        // rethrown, so leaving the field never throws.
        m_name->setText(SupplierName(m_session.main(), *code).value_or(SupplierNotFoundText().trimmed()));
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
}

void SupplierCardScreen::lookUp()
{
    if (const std::optional<int> code = PickSupplier(m_session.main(), this)) {
        // The picked code is padded to six digits, e.g. 42 becomes "000042". codeLeft is then
        // called so the name shows at once.
        m_code->setText(QString::number(*code).rightJustified(6, QLatin1Char('0')));
        codeLeft();
    }
    // Focus moves to the start date whether or not a supplier was picked.
    m_from->setFocus();
}

void SupplierCardScreen::print()
{
    // An empty result means the text is not a number, which is a different case from code 0
    // handled below.
    const std::optional<int> code = CodeNumber(m_code->text());
    if (!code) {
        ShowMessageBox(QStringLiteral("ATENÇÃO"), QStringLiteral("Informe o código do fornecedor (F4 localiza)."),
                       QStringLiteral("1"), QString(), this);
        m_code->setFocus();
        m_code->selectAll();
        return;
    }
    // No supplier chosen: nothing to print, the screen goes away.
    if (*code == 0) {
        reject();
        return;
    }
    // An empty result leaves the dialog open and the print button untouched, because the button is
    // not disabled until after this point.
    const auto period = ReadPeriod(m_from, m_to, WrongDateText(), this);
    if (!period)
        return;
    // Every failure path below enables the button again. Only a finished output closes the dialog.
    m_print->setEnabled(false);
    try {
        const report::Output out = SupplierCardReport(m_session.main(), m_session.company, *code, period->first,
                                                      period->second);
        if (m_printer->isChecked()) {
            QString error;
            // A direct print that fails keeps the dialog open so the user can choose the preview
            // instead.
            if (!report::PrintDirect(report::PagesOf(*out.report), QString(), &error)) {
                ShowFailure(error, this);
                m_print->setEnabled(true);
                return;
            }
        } else {
            report::PreviewOutput(out, this);
        }
        accept();
        return;
    } catch (const AccountRefused &r) {
        ShowMessageBox(QStringLiteral("ATENÇÃO"), r.text, QStringLiteral("1"), QString(), this);
        m_code->setFocus();
        m_code->selectAll();
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    m_print->setEnabled(true);
}

} // namespace orlena
