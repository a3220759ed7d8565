#pragma once
// ".: Composição de Custo :." (the kit editor), "Pesquisa Composição" (the kit lookup),
// ".: Ver Kits / Composições:." (the kit list) and the editor's help window.
//
// Choosing a kit from another screen (the counter's "Pesquisa Composição"):
//
//     const QString kit = KitLookup::choose(session.main(), this);
//     if (const auto item = FindSaleItem(session.main(), QLatin1Char('*') + kit)) ...
//
// `kit` is the code of the kit under the cursor when the lookup closed, however it was closed,
// without the "*" the counter puts before it; empty when there is no kit.
#include "data/session.h"
#include "stock/kits.h"
#include "ui/form.h"
#include "ui/lookup.h"
#include "ui/registry.h"

#include <QDialog>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTableView;
class QToolButton;

namespace orlena {

class KitEditor : public QDialog {
    Q_OBJECT
public:
    explicit KitEditor(Session &session, QWidget *parent = nullptr);

    // The kit's fields: "CODIGO" (shown, not editable), "NOVO" (the new-code field), "NOME",
    // "VALOT", "COMISSAO", "CUSTO"; the component's: "CODPROD", "NOMEPROD", "QUANT".
    QLineEdit *field(const QString &name) const { return m_fieldsByName.value(name); }
    // Buttons by object name: novoKit, confirmaKit, excluirKit, novoProd, confirmaProd,
    // excluirProd, pesquisaProd, retornar.
    QAbstractButton *button(const QString &name) const;
    NavigationButtons *navigation() const { return m_navigation; }
    QTableView *components() const { return m_components; }
    RowsModel *componentRows() const { return m_componentRows; }
    QMenuBar *menu() const { return m_menu; }
    // A menu entry by its text ("&A-Visualizar Arquivos" ...).
    QAction *menuAction(const QString &text) const;
    // The kit on screen; empty when none is.
    QString currentKit() const { return m_kit; }

    // Escape, the close box, "&Retornar" and "&Z-Sair do Kits" keep what was typed in the kit's
    // fields, as moving to another kit does.
    void reject() override;

private:
    QSqlDatabase main() const { return m_session.main(); }
    bool showKit(const QString &code);
    void showNothing();
    void showComponents();
    bool storeKit();
    void move(Move move);
    void newKit();
    void leaveNewCode();
    void deleteKit();
    void enterComponentCode();
    void leaveComponentCode();
    void lookUpProduct();
    void newComponent();
    void confirmComponent();
    void deleteComponent();
    void viewKits();
    void notice(const QString &text);
    void keepFocus(QLineEdit *field);

    Session &m_session;
    std::unique_ptr<ScreenFrame> m_frame;
    QMenuBar *m_menu = nullptr;
    NavigationButtons *m_navigation = nullptr;
    QHash<QString, QLineEdit *> m_fieldsByName;
    QList<QAbstractButton *> m_buttons;
    QTableView *m_components = nullptr;
    RowsModel *m_componentRows = nullptr;
    QList<KitComponent> m_componentList;
    BoundFields m_fields;
    QString m_kit;
    bool m_creating = false;       // "Novo Kit": the new-code field waits for a code
    // The component the operator picked in the grid: "Confirma" gives it the typed product and
    // quantity. Without one (after "Novo Prod", after each store) "Confirma" adds a component.
    std::optional<int> m_editing;
    bool m_listing = false;        // the grid is being filled, not moved by the operator
    bool m_keepingFocus = false;   // the cursor goes back to a field after a message
};

// "Pesquisa Composição": every kit by code; typing moves to the first whose name begins with the
// text. Hands back the kit code under the cursor however it closes.
class KitLookup : public LookupDialog {
    Q_OBJECT
public:
    explicit KitLookup(const QSqlDatabase &main, QWidget *parent = nullptr);
    static QString choose(const QSqlDatabase &main, QWidget *parent = nullptr);
    QLabel *currentKitLabel() const { return m_current; }

protected:
    void searchChanged(const QString &text) override;

private:
    QList<KitRow> m_kits;
    QLabel *m_current = nullptr;
};

// ".: Ver Kits / Composições:.": every kit; a double click or any key in the grid closes it, and
// the kit under the cursor becomes the editor's.
class KitList : public LookupDialog {
    Q_OBJECT
public:
    KitList(const QSqlDatabase &main, const QString &current, QWidget *parent = nullptr);
    QPushButton *returnButton() const { return m_return; }

private:
    QPushButton *m_return = nullptr;
};

// "Ajuda - Como utilizar a composição de Pratos / drinks".
class KitHelp : public QDialog {
    Q_OBJECT
public:
    explicit KitHelp(QWidget *parent = nullptr);
    static QString helpText();

private:
    std::unique_ptr<ScreenFrame> m_frame;
};

} // namespace orlena
