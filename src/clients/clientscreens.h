#pragma once
// "Cadastro de Cliente" and the client search "Pesquisa de Clientes".
//
// Any screen that needs a client (the counter, the closing, the agenda, the client card,
// receivables) asks with
//     if (const std::optional<int> code = ClientSearch::ChooseClient(this, session.main())) ...
// which opens the search over `parent` and gives the code of the client the operator chose
// (Enter, a double click, or closing the window: the client under the cursor), or nothing when
// the list was empty. Look the client up by that code (LoadByCode with ClientTable).
#include "clients/clientindex.h"
#include "clients/clients.h"
#include "ui/lookup.h"
#include "ui/registryscreen.h"

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace orlena {

class ClientRegistry : public RegistryScreen {
    Q_OBJECT
public:
    explicit ClientRegistry(Session &session, QWidget *parent = nullptr);

    // The field of a column (NOME, EMAIL, DEPEN3 ..., OPERADOR, ULTFATURA).
    QLineEdit *field(const QString &column) const { return m_fieldsByColumn.value(column); }
    QPlainTextEdit *memo() const { return m_memo; }
    QLabel *photo() const { return m_photo; }
    // button(): "Novo", "Alterar", "Excluir", "Localizar", "Retornar", "Procura",
    // "Colocar/Alterar Foto", and "Confirma / Alterar" (shown as "Alterar" over "Confirmar").
    // Whether the photo frame shows the placeholder rather than a client's photograph.
    bool showsPlaceholder() const { return m_placeholder; }

    void reject() override; // the birthday rules apply before what was typed is kept

protected:
    void showEvent(QShowEvent *event) override;
    void codeIsNotANumber() override;
    void recordShown(const QVariant &code) override;
    ColumnValues alsoStore() override;
    ColumnValues newRow() override;
    void createRecord(const QVariant &code, const ColumnValues &columns) override;
    void deleteRecord(const QVariant &code) override;

private:
    void showPhoto(const QVariant &code);
    void changePhoto();
    void locate();
    void birthdayLeft(QLineEdit *field, bool day);
    void applyBirthdayRules();

    QHash<QString, QLineEdit *> m_fieldsByColumn;
    QPlainTextEdit *m_memo = nullptr;
    QLabel *m_photo = nullptr;
    bool m_placeholder = true;
    bool m_folderChecked = false;
};

class ClientSearch : public LookupDialog {
    Q_OBJECT
public:
    explicit ClientSearch(const QSqlDatabase &main, QWidget *parent = nullptr);

    // Opens the search modally over `parent`: the code of the chosen client, or std::nullopt
    // when the list had no rows.
    static std::optional<int> ChooseClient(QWidget *parent, const QSqlDatabase &main);

    // Rows the list shows before it is scrolled, and at opening.
    static constexpr int FirstRows = 30;
    static constexpr int OpeningRows = 50;

protected:
    void searchChanged(const QString &text) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSqlDatabase m_main;
};

} // namespace orlena
