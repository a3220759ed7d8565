#pragma once
// ".:  Cadastro de Fornecedor  :." and "Localiza Fornecedor".
#include "stock/suppliers.h"
#include "ui/lookup.h"
#include "ui/registryscreen.h"

class QPushButton;

namespace orlena {

class SupplierRegistry : public RegistryScreen {
    Q_OBJECT
public:
    explicit SupplierRegistry(Session &session, QWidget *parent = nullptr);

    QLineEdit *field(const QString &column) const { return m_fieldsByColumn.value(column); }

protected:
    void codeIsNotANumber() override;

private:
    void locate();
    QHash<QString, QLineEdit *> m_fieldsByColumn;
};

// Suppliers by name; typing moves to the first whose name begins with the text. Hands back the
// code under the cursor however it closes.
class SupplierLookup : public LookupDialog {
    Q_OBJECT
public:
    explicit SupplierLookup(const QSqlDatabase &main, QWidget *parent = nullptr);

protected:
    void searchChanged(const QString &text) override;

private:
    QList<SupplierRow> m_suppliers;
};

// Opens the supplier lookup; the code it hands back, nothing when it holds no supplier.
std::optional<int> PickSupplier(const QSqlDatabase &main, QWidget *parent);

} // namespace orlena
