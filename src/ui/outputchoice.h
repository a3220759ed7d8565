#pragma once
// Where a report goes, as the print screens offer it: "Impressora" prints it at once,
// "Video/Impressora" shows the print preview, from which the operator prints or saves a PDF.
// The preview is chosen when the screen opens.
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

private:
    QRadioButton *m_printer = nullptr;
    QRadioButton *m_preview = nullptr;
};

} // namespace orlena
