/*
 * The supplier registry screen and the supplier lookup. SupplierRegistry builds on RegistryScreen:
 * it binds one upper-case line edit per FORNECEDOR column, chains Enter through them to Confirme,
 * wires the tool buttons to the base's actions and starts on the first record. SupplierLookup
 * loads every supplier by name once and moves the cursor to the first name that starts with the
 * typed text. PickSupplier opens the lookup and turns the code it hands back into a number.
 */
#include "stock/supplierscreens.h"

#include "platform/catalog.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/messagebox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace orlena {

SupplierRegistry::SupplierRegistry(Session &session, QWidget *parent)
    : RegistryScreen(session,
                     {SupplierTable, QStringLiteral(".:  Cadastro de Fornecedor  :."),
                      QStringLiteral("Cadastro de Fornecedor"), QStringLiteral("Fornecedor Nao Cadastrado")},
                     parent)
{
    // These captions are the keys button() is looked up by below, so they must match exactly.
    addToolButtons({"Novo", "Alterar", "Excluir", "Localizar", "Retornar"});

    FormRows rows(this);
    rows.add(QStringLiteral("Codigo"), codeField());
    const struct {
        const char *column;
        const char *caption;
    } fields[] = {{"NOME", "Fornecedor"},    {"ENDERECO", "Endereço"},
                  {"CIDADE", "Cidade"},      {"ESTADO", "Estado"},
                  {"CEP", "CEP"},            {"CNPJ", "CNPJ/CPF"},
                  {"ESTADUAL", "I Estadual/Identidade"}, {"FONE", "Telefone"},
                  {"FAX", "Fax"}};
    for (const auto &f : fields) {
        const QString column = QLatin1String(f.column);
        // Each field's width follows its FORNECEDOR column as TextWidth reports it, with 20 passed
        // as the last argument.
        QLineEdit *edit = rows.line(QString::fromUtf8(f.caption), TextWidth(main(), QStringLiteral("FORNECEDOR"), column, 20),
                                    f.column);
        ForceUpperCase(edit);
        // Binding lets the base load and store the column; the hash keeps the edit for the Enter
        // chain and for field().
        this->fields().bind(column, edit);
        m_fieldsByColumn.insert(column, edit);
    }
    frame().body()->addLayout(rows.layout());
    frame().body()->addStretch();
    QPushButton *confirm = frame().addButton(QStringLiteral("Confirme"), "confirme");
    keepButton(confirm);
    // The code field leads to the supplier's fields on its own (leaving it shows the supplier);
    // from there Enter walks to "Confirme".
    m_firstField = m_fieldsByColumn.value(QStringLiteral("NOME"));
    // Links each field to the next in table order; with nine fields, i runs 0 to 7, giving eight
    // links from NOME through FONE to FAX.
    for (int i = 0; i + 1 < int(std::size(fields)); ++i)
        EnterMovesTo(m_fieldsByColumn.value(QLatin1String(fields[i].column)),
                     m_fieldsByColumn.value(QLatin1String(fields[i + 1].column)));
    EnterMovesTo(m_fieldsByColumn.value(QStringLiteral("FAX")), confirm);

    connect(button(QStringLiteral("Novo")), &QPushButton::clicked, this, [this] { offerNextCode(); });
    connect(button(QStringLiteral("Alterar")), &QPushButton::clicked, this, [this] { m_firstField->setFocus(); });
    connect(button(QStringLiteral("Excluir")), &QPushButton::clicked, this, [this] { deleteCurrent(); });
    connect(button(QStringLiteral("Localizar")), &QPushButton::clicked, this, [this] { locate(); });
    connect(button(QStringLiteral("Retornar")), &QPushButton::clicked, this, [this] { reject(); });
    connect(confirm, &QPushButton::clicked, this, [this] { storeChanges(); });

    // The first record is shown before focus settles on the code field.
    move(Move::First);
    codeField()->setFocus();
    resize(620, sizeHint().height());
}

void SupplierRegistry::codeIsNotANumber()
{
    QLineEdit *code = codeField();
    // Only a code that parses as a negative number is handled here; with "-5" the message appears
    // and the field goes back to the current code, or empty. Anything else goes to the base.
    if (const std::optional<int> n = CodeNumber(code->text()); n && *n < 0) {
        // A code below zero is said, as the other registries say it, instead of becoming 0 unseen.
        ShowMessageBox(QStringLiteral("ATENÇÃO"), QStringLiteral("O código do fornecedor deve ser maior que zero."),
                       QStringLiteral("1"), QString(), this);
        code->setText(currentCode().isValid() ? codeText(currentCode()) : QString());
        code->setFocus();
        code->selectAll();
        return;
    }
    RegistryScreen::codeIsNotANumber();
}

void SupplierRegistry::locate()
{
    // Pending changes must be stored first; when they are not, the screen stays on the current
    // record.
    if (!storeChanges())
        return;
    if (const auto code = PickSupplier(main(), this))
        showCode(*code);
}

SupplierLookup::SupplierLookup(const QSqlDatabase &main, QWidget *parent)
    : LookupDialog({QStringLiteral("Localiza Fornecedor"), QStringLiteral("Pesquisa Fornecedor"), QStringLiteral("Digite"),
                    QString(), true, true, false, true, QString()},
                   {{QStringLiteral("CODIGO"), Qt::AlignRight | Qt::AlignVCenter}, {QStringLiteral("NOME")},
                    {QStringLiteral("CNPJ")}},
                   0, parent)
{
    try {
        // On a failure the list stays empty and the dialog opens with no rows.
        m_suppliers = SuppliersByName(main);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    QList<QStringList> rows;
    for (const SupplierRow &s : m_suppliers)
        rows << QStringList{QString::number(s.code), s.name, s.cnpj};
    this->rows()->setRows(rows);
    grid()->resizeColumnsToContents();
    searchEdit()->setFocus();
}

void SupplierLookup::searchChanged(const QString &text)
{
    // An empty text or no match gives -1, and the cursor stays where it was.
    const int row = FirstNameStartingWith(m_suppliers, text);
    if (row >= 0)
        setCurrentRow(row);
}

std::optional<int> PickSupplier(const QSqlDatabase &main, QWidget *parent)
{
    SupplierLookup lookup(main, parent);
    lookup.exec();
    // Nothing when the handed-back code is not a number, for example when it is empty.
    return CodeNumber(lookup.chosenCode());
}

} // namespace orlena
