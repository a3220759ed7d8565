#pragma once
// Where a report goes, as the print screens offer it: "Impressora" prints it at once,
// "Video/Impressora" shows the print preview, from which the operator prints or saves a PDF.
// The preview is chosen when the screen opens.
#include "report/output.h"

#include <QGroupBox>

class QRadioButton;

namespace orlena {

class OutputChoice : public QGroupBox {
    Q_OBJECT
public:
    explicit OutputChoice(const QString &title, QWidget *parent = nullptr);
    QRadioButton *printer() const { return m_printer; }
    QRadioButton *preview() const { return m_preview; }
    bool toPrinter() const;
    // SendOutput where the choice says.
    bool send(const report::Output &output, QWidget *parent) const;

private:
    QRadioButton *m_printer = nullptr;
    QRadioButton *m_preview = nullptr;
};

// Prints the report at once (`toPrinter`) or opens its preview. False, after telling why, when
// the printer took nothing: the screen stays for the preview or another try.
bool SendOutput(const report::Output &output, bool toPrinter, QWidget *parent);

} // namespace orlena
