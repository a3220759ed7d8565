#include "ui/outputchoice.h"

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
    m_preview->setChecked(true);
}

bool OutputChoice::toPrinter() const
{
    return m_printer->isChecked();
}

} // namespace orlena
