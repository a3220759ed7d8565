#pragma once
// "Cadastro de Produto" and "Localiza Produto".
//
// Choosing a product from another screen (the counter, the stock screens, the kits, the client
// card, the posting corrections):
//
//     const QString code = ProductLookup::choose(session.main(), this);
//     if (const auto item = FindSaleItem(session.main(), code)) ... // code, name, price
//
// `code` is the code of the row under the cursor when the lookup closed, however it was closed
// (there is no cancel): a product's CODIGO, or "*" + a kit's CODIGO when the operator switched to
// "Composições (kits)", exactly as the counter's item field takes kits. It is empty when the grid
// was empty.
#include "data/session.h"
#include "stock/products.h"
#include "ui/form.h"
#include "ui/lookup.h"
#include "ui/registry.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace orlena {

class ProductRegistry : public QDialog {
    Q_OBJECT
public:
    explicit ProductRegistry(Session &session, QWidget *parent = nullptr);

    // The editor's fields by column (ID and ESTGERAL are read-only).
    QLineEdit *field(const QString &column) const { return m_fieldsByColumn.value(column); }
    QComboBox *groupChoice() const { return m_group; }
    QPushButton *button(const QString &caption) const;
    QPushButton *confirmButton() const { return m_confirm; }
    NavigationButtons *navigation() const { return m_navigation; }
    QTableView *list() const { return m_list; }
    RowsModel *listRows() const { return m_listRows; }
    // The product on screen; std::nullopt when none is.
    std::optional<int> currentId() const { return m_currentId; }

    // Every way of closing (Retornar, Escape, the close box) leaves unconfirmed edits behind and
    // deletes the products this screen left without a name.
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSqlDatabase main() const { return m_session.main(); }
    bool showProduct(int id);
    void showNothing();
    void refreshList();
    void selectInList();
    QVariant groupValue() const;
    bool confirm();
    void newProduct();
    void deleteCurrent();
    void locate();
    void move(Move move);
    void focusColumn(const QString &column);

    Session &m_session;
    std::unique_ptr<ScreenFrame> m_frame;
    NavigationButtons *m_navigation = nullptr;
    QHash<QString, QLineEdit *> m_fieldsByColumn;
    QHash<QString, QString> m_captions;
    QComboBox *m_group = nullptr;
    QTableView *m_list = nullptr;
    RowsModel *m_listRows = nullptr;
    QList<int> m_listIds;
    QPushButton *m_confirm = nullptr;
    QList<QPushButton *> m_buttons;
    BoundFields m_fields;
    QVariant m_loadedGroup;
    int m_loadedGroupIndex = 0;
    std::optional<int> m_currentId;
    QString m_currentCode;
    // Placeholders made here and products whose name was cleared here: those still without a
    // name when the screen closes are deleted. Rows another desk is still filling in are not ours.
    QList<int> m_nameless;
    bool m_syncingList = false;
    bool m_listPressed = false; // a mouse button is down on the list
};

// "Localiza Produto": products (or kits) by name.
class ProductLookup : public LookupDialog {
    Q_OBJECT
public:
    explicit ProductLookup(const QSqlDatabase &main, QWidget *parent = nullptr);

    // Opens the lookup and returns what the operator chose (see the top of this file).
    static QString choose(const QSqlDatabase &main, QWidget *parent = nullptr);

    QRadioButton *productsChoice() const { return m_products; }
    QRadioButton *kitsChoice() const { return m_kits; }
    static constexpr int FirstRows = 20;

protected:
    void searchChanged(const QString &text) override;

private:
    ItemKind kind() const;
    // Shows the rows of `kind` matching `text`: at most `limit`, or all of them (read as the grid
    // scrolls) when limit is 0.
    void showRows(ItemKind kind, const QString &text, int limit);
    QSqlDatabase m_main;
    QRadioButton *m_products = nullptr;
    QRadioButton *m_kits = nullptr;
};

} // namespace orlena
