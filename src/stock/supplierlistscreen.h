#pragma once
// "Relacao de Fornecedor": prints the supplier list.
#include "data/session.h"

#include <QDialog>

class QPushButton;

namespace orlena {

class SupplierListScreen : public QDialog {
    Q_OBJECT
public:
    explicit SupplierListScreen(Session &session, QWidget *parent = nullptr);
    QPushButton *printButton() const { return m_print; }

private:
    Session &m_session;
    QPushButton *m_print = nullptr;
};

} // namespace orlena
