#pragma once
// "Ficha de Movimento / Fornecedor": one supplier's payables movements in a period, on the
// printer or in the preview (the report is SupplierCardReport in payables.h).
#include "data/session.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace orlena {

class SupplierCardScreen : public QDialog {
    Q_OBJECT
public:
    explicit SupplierCardScreen(Session &session, QWidget *parent = nullptr);

    QLineEdit *codeField() const { return m_code; }
    QToolButton *lookupButton() const { return m_lookup; }
    QLabel *nameLabel() const { return m_name; }
    QLineEdit *fromField() const { return m_from; }
    QLineEdit *toField() const { return m_to; }
    QRadioButton *printerChoice() const { return m_printer; }
    QRadioButton *previewChoice() const { return m_preview; }
    QPushButton *printButton() const { return m_print; }

private:
    void codeLeft();
    void lookUp();
    void print();

    Session &m_session;
    QLineEdit *m_code = nullptr;
    QToolButton *m_lookup = nullptr;
    QLabel *m_name = nullptr;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QRadioButton *m_printer = nullptr;
    QRadioButton *m_preview = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_back = nullptr;
};

} // namespace orlena
