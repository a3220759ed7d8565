/*
 * Dialogs that collect session numbers and produce the cash reports. DailyClosingScreen reads one
 * number. Its full form previews the paged closing report; its short form sends 40-column text to
 * the viewer, to nothing or to a printer, as ClosingTextOutputFor decides. SessionReportScreen is
 * the shared base for the range and single-session screens: its constructor builds the fields from
 * Texts, readRange checks them, and each subclass's print reads its report and previews it.
 * Exceptions thrown while reading are shown with ShowFailure rather than passed on.
 */
#include "cash/cashreportscreens.h"

#include "cash/cashreports.h"
#include "cash/cashscreens.h"
#include "cash/cashsession.h"
#include "cash/dailyclosing.h"
#include "counter/countersettings.h"
#include "counter/receiptoutput.h"
#include "report/render.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace orlena {

ClosingTextOutput ClosingTextOutputFor(bool preview, const QString &receiptPrinter)
{
    // The "Visualizar" choice wins whatever printer is set.
    if (preview)
        return ClosingTextOutput::Viewer;
    const QString printer = receiptPrinter.trimmed();
    // Example: " Nao Imprimir " matches once trimmed; any other name, an empty one included, is
    // sent to the printer.
    if (printer == QLatin1String("Visualizar"))
        return ClosingTextOutput::Viewer;
    if (printer == QLatin1String("Nao Imprimir"))
        return ClosingTextOutput::Nothing;
    return ClosingTextOutput::Printer;
}

namespace {

// A session number field: digits only, with the cash picker's button beside it (picture only),
// which puts the session chosen in the field, "0" when none was.
std::pair<QLineEdit *, QToolButton *> SessionField(const QSqlDatabase &main, const char *objectName, QWidget *parent,
                                                   QHBoxLayout *row)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(objectName));
    // The validator accepts an empty field, so empty text can reach print and readRange, which
    // handle it.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    // Nine digits keep any typed number (at most 999,999,999) within int.
    field->setMaxLength(9);
    field->setFixedWidth(WidthForChars(field, 10));
    field->setAlignment(Qt::AlignRight);
    QToolButton *pick = CashPickerButton(main, field, parent);
    row->addWidget(field);
    row->addWidget(pick);
    return {field, pick};
}

QRadioButton *Choice(const QString &caption, const char *objectName, QWidget *parent)
{
    auto *b = new QRadioButton(caption, parent);
    b->setObjectName(QLatin1String(objectName));
    return b;
}

} // namespace

DailyClosingScreen::DailyClosingScreen(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral("Fechamento do Caixa"));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Relatório Fechamento do Caixa"));
    FormRows rows(this);
    auto *numberRow = new QHBoxLayout;
    std::tie(m_number, m_pick) = SessionField(m_session.main(), "caixa", this, numberRow);
    numberRow->addStretch();
    rows.add(QStringLiteral("Numero do caixa"), numberRow, m_number);
    frame.body()->addLayout(rows.layout());

    auto *kinds = new QGroupBox(QStringLiteral("| Tipos de Relatorios |"), this);
    auto *kindsLayout = new QVBoxLayout(kinds);
    m_short = Choice(QStringLiteral("1 - Resumido 40 (Mini Impressora)"), "resumido", kinds);
    m_full = Choice(QStringLiteral("2 - Completo  80 Colulas  (jato de tinta)"), "completo", kinds);
    kindsLayout->addWidget(m_short);
    kindsLayout->addWidget(m_full);
    auto *kindGroup = new QButtonGroup(this);
    kindGroup->addButton(m_short);
    kindGroup->addButton(m_full);
    // The short, 40-column form is the default.
    m_short->setChecked(true);
    frame.body()->addWidget(kinds);

    auto *outputs = new QGroupBox(QStringLiteral("Opção de Impressão"), this);
    auto *outputsLayout = new QHBoxLayout(outputs);
    m_preview = Choice(QStringLiteral("Visualizar"), "visualizar", outputs);
    m_printOut = Choice(QStringLiteral("Imprimir"), "imprimir_opcao", outputs);
    outputsLayout->addWidget(m_preview);
    outputsLayout->addWidget(m_printOut);
    outputsLayout->addStretch();
    auto *outputGroup = new QButtonGroup(this);
    outputGroup->addButton(m_preview);
    outputGroup->addButton(m_printOut);
    // Preview is the default output.
    m_preview->setChecked(true);
    frame.body()->addWidget(outputs);
    frame.body()->addStretch();

    m_print = frame.addButton(QStringLiteral("Imprimir"), "imprimir");
    m_print->setToolTip(ReportPrintTip());
    QPushButton *back = frame.addButton(QStringLiteral("Retornar"), "retornar");
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_print, &QPushButton::clicked, this, &DailyClosingScreen::print);
    EnterMovesTo(m_number, m_print);

    // If reading the cash state fails, the failure is shown, the field starts at 0, and the dialog
    // still opens.
    int open = 0;
    try {
        open = ReadCashState(m_session.main()).number;
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    m_number->setText(QString::number(open));
    m_number->setFocus();
    m_number->selectAll();
    resize(440, 300);
}

void DailyClosingScreen::print()
{
    // A field left empty (or holding what is no number) is session 0, as it always was.
    const int number = SessionNumberOrZero(m_number->text());
    // Writes the normalised number back so the field shows the session that was actually used.
    m_number->setText(QString::number(number));
    try {
        // The full form ignores the output choice and always previews the paged report.
        if (m_full->isChecked()) {
            const DailyClosing closing = ReadDailyClosing(m_session.main(), number, true);
            const report::Report pages = DailyClosingPages(closing, LoadCompanyValues(m_session.main()));
            report::ShowPreview(report::PagesOf(pages), this);
            return;
        }
        const DailyClosing closing = ReadDailyClosing(m_session.main(), number, false);
        // The short text uses m_session.company, while the full form loads the company values
        // afresh.
        const QStringList lines = DailyClosingText(closing, m_session.company, m_session.printer.NormalPitchCode);
        const CounterSettings settings = LoadCounterSettings();
        switch (ClosingTextOutputFor(m_preview->isChecked(), settings.ReceiptPrinter)) {
        case ClosingTextOutput::Viewer: {
            ReceiptViewer viewer(lines, ViewerFontSize(), this);
            viewer.exec();
            break;
        }
        case ClosingTextOutput::Nothing: break;
        case ClosingTextOutput::Printer: {
            const report::TextDocument doc{QStringLiteral("Movimento do Caixa"), lines, double(settings.fontSize())};
            QString error;
            // PrintDirect reports failure through its return value and error text, not by
            // throwing, so it is shown here.
            if (!report::PrintDirect(report::PagesOf(doc), settings.ReceiptPrinter, &error))
                ShowFailure(error, this);
            break;
        }
        }
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
}

SessionReportScreen::SessionReportScreen(Session &session, const Texts &texts, QWidget *parent)
    : QDialog(parent), m_session(session)
{
    setWindowTitle(texts.caption);
    setModal(true);
    ScreenFrame frame(this, texts.banner);
    auto *section = new QGroupBox(texts.section, this);
    auto *row = new QHBoxLayout(section);
    row->addWidget(new QLabel(texts.firstCaption, section));
    std::tie(m_first, m_firstPick) = SessionField(m_session.main(), "caixa_de", this, row);
    // An empty lastCaption makes a one-session screen: m_last and m_lastPick stay null, and so do
    // their getters.
    if (!texts.lastCaption.isEmpty()) {
        row->addSpacing(12);
        row->addWidget(new QLabel(texts.lastCaption, section));
        std::tie(m_last, m_lastPick) = SessionField(m_session.main(), "caixa_ate", this, row);
    }
    row->addStretch();
    frame.body()->addWidget(section);
    if (texts.progress) {
        m_progress = new QProgressBar(this);
        m_progress->setObjectName(QStringLiteral("progresso"));
        // A 0 to 1 range at 0 shows an empty bar until a report is read.
        m_progress->setRange(0, 1);
        m_progress->setValue(0);
        m_progress->setTextVisible(false);
        frame.body()->addWidget(m_progress);
    }
    frame.body()->addStretch();
    m_print = frame.addButton(texts.print, "imprimir");
    m_print->setToolTip(ReportPrintTip());
    QPushButton *back = frame.addButton(texts.back, "retornar");
    if (!texts.backTip.isEmpty())
        back->setToolTip(texts.backTip);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    // Exceptions from a subclass's print, including those readAndPreview rethrows, end here and
    // are shown.
    connect(m_print, &QPushButton::clicked, this, [this] {
        try {
            print();
        } catch (const std::exception &e) {
            ShowFailure(e, this);
        }
    });
    // Both fields start at "0"; the loop skips the missing last field.
    for (QLineEdit *f : {m_first, m_last})
        if (f)
            f->setText(QStringLiteral("0"));
    if (m_last) {
        EnterMovesTo(m_first, m_last);
        EnterMovesTo(m_last, m_print);
    } else {
        EnterMovesTo(m_first, m_print);
    }
    m_first->setFocus();
    m_first->selectAll();
    resize(520, 200);
}

std::optional<std::pair<int, int>> SessionReportScreen::readRange()
{
    std::pair<int, int> range;
    for (QLineEdit *f : {m_first, m_last}) {
        if (!f)
            continue;
        // No value means text that gives no session number, such as an empty field.
        const std::optional<int> n = SessionNumberOf(f->text());
        if (!n) {
            ShowMessageBox(QStringLiteral("ATENÇÃO"), MissingSessionText(), QStringLiteral("1"), QString(), this);
            f->setFocus();
            return std::nullopt;
        }
        (f == m_first ? range.first : range.second) = *n;
    }
    // A one-session screen yields the range (n, n).
    if (!m_last)
        range.second = range.first;
    if (range.second < range.first) {
        ShowMessageBox(QStringLiteral("ATENÇÃO"), ReversedRangeText(), QStringLiteral("1"), QString(), this);
        // m_last is never null here: without it the second number equals the first, so the range
        // cannot be reversed.
        m_last->setFocus();
        m_last->selectAll();
        return std::nullopt;
    }
    return range;
}

void SessionReportScreen::readAndPreview(const std::function<report::Output()> &read)
{
    // One statement reads the whole range: the bar says the report is being made, then full.
    if (m_progress) {
        // A 0 to 0 range makes the bar a busy indicator; repaint draws it now, because read()
        // blocks the event loop.
        m_progress->setRange(0, 0);
        m_progress->repaint();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    report::Output out;
    try {
        out = read();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        if (m_progress) {
            m_progress->setRange(0, 1);
            m_progress->setValue(0);
        }
        throw;
    }
    QApplication::restoreOverrideCursor();
    if (m_progress) {
        m_progress->setRange(0, 1);
        m_progress->setValue(1);
    }
    report::PreviewOutput(out, this);
}

TurnoverScreen::TurnoverScreen(Session &session, QWidget *parent)
    : SessionReportScreen(session,
                          {QStringLiteral("Faturamento por Periodo"), QStringLiteral("Faturamento por Periodo"),
                           QStringLiteral("Fechamento do Caixa - Não Fiscal"), QStringLiteral("Caixa Numero de"),
                           QStringLiteral("a"), QStringLiteral("Imprimir"), QStringLiteral("Retornar"),
                           QStringLiteral("Retornar ao menu principal"), true},
                          parent)
{
}

void TurnoverScreen::print()
{
    const auto range = readRange();
    if (!range)
        return;
    // The lambda captures `range` by reference, which works because readAndPreview calls it before
    // returning.
    readAndPreview([&] {
        return TurnoverReport(m_session.main(), LoadCompanyValues(m_session.main()), range->first, range->second);
    });
}

DaySalesScreen::DaySalesScreen(Session &session, QWidget *parent)
    : SessionReportScreen(session,
                          {QStringLiteral("Relatorio de venda por nota"), QStringLiteral("Relatório de Venda"),
                           QStringLiteral("Venda do Dia / Por nota"), QStringLiteral("Caixa Numero"), QString(),
                           QStringLiteral("Imprimir"), QStringLiteral("Retornar"), QString()},
                          parent)
{
}

void DaySalesScreen::print()
{
    const auto range = readRange();
    if (!range)
        return;
    // A one-session screen uses only the first number, and this report is read without the bar or
    // the wait cursor.
    report::PreviewOutput(DaySalesReport(m_session.main(), LoadCompanyValues(m_session.main()), range->first), this);
}

ExpenseReportScreen::ExpenseReportScreen(Session &session, QWidget *parent)
    : SessionReportScreen(session,
                          {QStringLiteral(".: Relatório de despesas :."), QStringLiteral("Relatório de despesas"),
                           QStringLiteral("Relatório de Despesas"), QStringLiteral("Caixa Numero de "), QStringLiteral("a"),
                           QStringLiteral("&Imprimir"), QStringLiteral("&Retornar"), QString()},
                          parent)
{
}

void ExpenseReportScreen::print()
{
    const auto range = readRange();
    if (!range)
        return;
    // Uses m_session.company rather than LoadCompanyValues.
    report::PreviewOutput(ExpenseReport(m_session.main(), m_session.company, range->first, range->second), this);
    // Closes the dialog once PreviewOutput returns; if reading throws, accept is skipped and the
    // screen stays open.
    accept();
}

} // namespace orlena
