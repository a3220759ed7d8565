/*
 * Builds the group box that picks where a report goes and sends a report there: OutputChoice::send
 * passes the state of the printer button to SendOutput, which opens the preview or prints and
 * reports a failure.
 */
#include "ui/outputchoice.h"

#include "ui/failure.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace orlena {

OutputChoice::OutputChoice(const QString &title, QWidget *parent) : QGroupBox(title, parent)
{
    auto *column = new QVBoxLayout(this);
    m_printer = new QRadioButton(QStringLiteral("Impressora"), this);
    m_preview = new QRadioButton(QStringLiteral("Video/Impressora"), this);
    column->addWidget(m_printer);
    column->addWidget(m_preview);
    // The preview starts checked, so toPrinter() is false until the operator picks "Impressora".
    m_preview->setChecked(true);
}

bool OutputChoice::toPrinter() const
{
    return m_printer->isChecked();
}

bool OutputChoice::send(const report::Output &output, QWidget *parent) const
{
    return SendOutput(output, toPrinter(), parent);
}

bool SendOutput(const report::Output &output, bool toPrinter, QWidget *parent)
{
    if (!toPrinter) {
        report::PreviewOutput(output, parent);
        return true;
    }
    QString error;
    // Only the printing path can fail; the preview path always returns true.
    if (!report::PrintOutput(output, &error)) {
        ShowFailure(error, parent);
        return false;
    }
    return true;
}

} // namespace orlena
