/*
 * Runs the product registration dialog and the product lookup dialog. The registry edits one
 * PRODUTOS row at a time: showProduct loads a row into the bound fields and remembers what was
 * read, confirm validates and saves the edits against that loaded copy, and refreshList and
 * selectInList keep the grid beside the form pointing at the same product. m_syncingList marks
 * selection changes made by code, so the grid's row-change handler does not reload the product.
 * Placeholder rows created by Novo, and rows whose name was cleared, are collected in m_nameless
 * and deleted by done. The lookup fills its grid with either the first rows or a full listing read
 * page by page as the grid scrolls.
 */
#include "stock/productscreens.h"

#include "common/numberformat.h"
#include "data/tablewrite.h"
#include "platform/catalog.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/messagebox.h"
#include "ui/rowsmodel.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace orlena {

namespace {

// Returns the value of the first entry whose column matches case-insensitively, or a null QVariant
// when none does; callers read that as empty text or as no group.
QVariant valueIn(const ColumnValues &row, const char *column)
{
    for (const ColumnValue &c : row)
        if (c.column.compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
            return c.value;
    return {};
}

// Shown ahead of the failure text when newProduct cannot create a placeholder product.
const QString NovoFailed = QStringLiteral(" Ultimo codigo não é numerico,\r\nimpossivel gerar codigo automatico \r\n"
                                          "use a Opção \"ADCIONAR\" um codigo manual ");

} // namespace

// Steps here run in a fixed order: the group combo is filled and the list is refreshed before
// move(Move::First), because showProduct looks up the loaded group among the combo's items and
// selectInList looks up the product among the list's ids.
ProductRegistry::ProductRegistry(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral("Cadastro de Produto"));
    setModal(true);
    m_frame = std::make_unique<ScreenFrame>(this, QStringLiteral("Cadastro de Produto"));
    // button() finds these by their text, so each caption must stay unique and match the strings
    // used in the connects below.
    for (const char *caption : {"Novo", "Excluir", "Localizar"})
        m_buttons << m_frame->addToolButton(QString::fromUtf8(caption));
    m_navigation = new NavigationButtons(this);
    m_frame->addToolWidget(m_navigation);
    // "Retornar" stands apart, at the right end of the toolbar.
    auto *gap = new QWidget(this);
    QSizePolicy wide(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // 255 is the largest stretch Qt accepts, so the gap takes all the spare toolbar width.
    wide.setHorizontalStretch(255);
    gap->setSizePolicy(wide);
    m_frame->addToolWidget(gap);
    m_buttons << m_frame->addToolButton(QStringLiteral("Retornar"));

    // The fallback is handed straight on to TextWidth together with the PRODUTOS column name.
    const auto width = [this](const char *column, int fallback) {
        return TextWidth(main(), QStringLiteral("PRODUTOS"), QLatin1String(column), fallback);
    };
    FormRows rows(this);
    // ID is not bound to m_fields, so it is never part of read() or loaded() and never saved;
    // showProduct writes it by hand.
    auto *id = new QLineEdit(this);
    id->setObjectName(QStringLiteral("ID"));
    id->setReadOnly(true);
    id->setFocusPolicy(Qt::NoFocus);
    id->setFixedWidth(WidthForChars(id, 9));
    rows.add(QStringLiteral("ID"), id);
    m_fieldsByColumn.insert(QStringLiteral("ID"), id);

    // Each text column is registered three times: in m_fieldsByColumn for field() and focusColumn,
    // in m_captions for messages, and in m_fields so that fill, read and loaded include it. A
    // column left out of m_fields would be shown but never saved.
    const auto text = [&](const char *column, const char *caption, int chars) {
        QLineEdit *edit = rows.line(QString::fromUtf8(caption), chars, column);
        ForceUpperCase(edit);
        m_fieldsByColumn.insert(QLatin1String(column), edit);
        m_captions.insert(QLatin1String(column), QString::fromUtf8(caption));
        m_fields.bind(QLatin1String(column), edit);
        return edit;
    };
    QLineEdit *code = text("CODIGO", "Codigo", width("CODIGO", 14));
    QLineEdit *name = text("NOME", "Produto", width("NOME", 40));
    m_group = new QComboBox(this);
    m_group->setObjectName(QStringLiteral("CLASSE"));
    m_group->setFixedWidth(WidthForChars(m_group, 20) + 30); // room for the arrow
    rows.add(QStringLiteral("Grupo/Familia"), m_group);
    QLineEdit *unit = text("UNIDADE", "Unidade", width("UNIDADE", 2));

    rows.nextColumn();
    // Decimal fields share one setup: a 14-character limit, right alignment and the Decimal
    // binding kind. Their captions are what confirm passes to AmountFromText for its messages.
    const auto amount = [&](const char *column, const char *caption) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(column));
        edit->setMaxLength(14);
        edit->setFixedWidth(WidthForChars(edit, 10));
        edit->setAlignment(Qt::AlignRight);
        DecimalCommaField(edit);
        TellWhenCut(edit, QString::fromUtf8(caption));
        m_fieldsByColumn.insert(QLatin1String(column), edit);
        m_captions.insert(QLatin1String(column), QString::fromUtf8(caption));
        m_fields.bind(QLatin1String(column), edit, BoundFields::Kind::Decimal);
        return edit;
    };
    QLineEdit *cost = amount("CUSTO", "Custo do Produto");
    // The label is read back from m_captions, so the row's label is the same text that the refusal
    // messages use.
    rows.add(m_captions.value(QStringLiteral("CUSTO")), cost);
    QLineEdit *price = amount("VALOR", "Valor do Prod/Serv");
    rows.add(m_captions.value(QStringLiteral("VALOR")), price);
    // The PESO column holds the commission percentage. The field is placed in a layout with a "%"
    // label, and that layout, not the field, fills the row.
    QLineEdit *commission = amount("PESO", "Comissao do serviço (func)");
    commission->setToolTip(QStringLiteral("Informar o percentual de comissão sobre o produto/serviço"));
    auto *percent = new QHBoxLayout;
    percent->addWidget(commission);
    percent->addWidget(new QLabel(QStringLiteral("%"), this));
    rows.add(m_captions.value(QStringLiteral("PESO")), percent, commission);
    // ESTGERAL is read-only and unbound, so confirm never writes it; the balance is moved only by
    // RecordStockMovement's UPDATE.
    auto *stock = new QLineEdit(this);
    stock->setObjectName(QStringLiteral("ESTGERAL"));
    stock->setReadOnly(true);
    stock->setFocusPolicy(Qt::NoFocus);
    stock->setAlignment(Qt::AlignRight);
    stock->setFixedWidth(WidthForChars(stock, 10));
    rows.add(QStringLiteral("Estoque->"), stock);
    m_fieldsByColumn.insert(QStringLiteral("ESTGERAL"), stock);
    m_frame->body()->addLayout(rows.layout());

    // The list of every product, and beside it the confirm button.
    auto *below = new QHBoxLayout;
    // Row n of this model belongs to the product m_listIds[n]; refreshList builds both lists in
    // the same loop.
    m_listRows = new RowsModel({{QStringLiteral("CODIGO")},
                                {QStringLiteral("NOME")},
                                {QStringLiteral("GRUPO"), Qt::AlignRight | Qt::AlignVCenter},
                                {QStringLiteral("VALOR"), Qt::AlignRight | Qt::AlignVCenter}},
                               this);
    m_list = ReadOnlyGrid(m_listRows, "lista", this);
    m_list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_list->setMinimumHeight(220);
    below->addWidget(m_list, 1);
    m_confirm = new QPushButton(QStringLiteral("Confirmar\nCadastro\nAlteração"), this);
    m_confirm->setObjectName(QStringLiteral("confirmar"));
    m_confirm->setToolTip(QStringLiteral("Confirme a alteração, cadastro"));
    m_confirm->setAutoDefault(false);
    m_confirm->setMinimumSize(120, 80);
    EnterPresses(m_confirm, m_confirm);
    auto *side = new QVBoxLayout;
    side->addWidget(m_confirm);
    side->addStretch();
    below->addLayout(side);
    m_frame->body()->addLayout(below, 1);

    // Enter walks from Codigo to Confirmar; the group combo is left out of the chain.
    EnterMovesTo(code, name);
    EnterMovesTo(name, unit);
    EnterMovesTo(unit, cost);
    EnterMovesTo(cost, price);
    EnterMovesTo(price, commission);
    EnterMovesTo(commission, m_confirm);

    connect(button(QStringLiteral("Novo")), &QPushButton::clicked, this, [this] { newProduct(); });
    connect(button(QStringLiteral("Excluir")), &QPushButton::clicked, this, [this] { deleteCurrent(); });
    connect(button(QStringLiteral("Localizar")), &QPushButton::clicked, this, [this] { locate(); });
    connect(button(QStringLiteral("Retornar")), &QPushButton::clicked, this, [this] { reject(); });
    // Every navigation move goes through move(), which loads the product it lands on in place of
    // the fields on screen.
    connect(m_navigation, &NavigationButtons::moved, this, [this](Move m) { move(m); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(); });
    // A click on a line the list shows only in part must not scroll the list under the mouse
    // while the button is down: the release would then land on the next line, highlighting it
    // while the editor holds the line clicked. The line is brought into full view once the
    // click is over.
    m_list->viewport()->installEventFilter(this);
    // Ignored while m_syncingList is set, so that selections made by code do not reload the
    // product. The bound check guards a model with more rows than m_listIds, and choosing the row
    // already shown does nothing.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (m_syncingList || !current.isValid() || current.row() >= m_listIds.size())
                    return;
                const int id = m_listIds.at(current.row());
                if (id != m_currentId)
                    showProduct(id);
            });

    // Index 0, with null data, stands for no group; showProduct and showNothing fall back to it.
    m_group->addItem(QString(), QVariant());
    // If the groups cannot be read, the failure is shown and the dialog still opens with only the
    // empty entry.
    try {
        for (const ProductGroup &g : GroupsByName(main()))
            m_group->addItem(g.name, g.code);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    refreshList();
    move(Move::First);
    name->setFocus();
    resize(900, 640);
}

// Linear search by text; returns nullptr when no button has that caption.
QPushButton *ProductRegistry::button(const QString &caption) const
{
    for (QPushButton *b : m_buttons)
        if (b->text() == caption)
            return b;
    return nullptr;
}

// Returns false, leaving m_currentId as it was, when the read fails or the row no longer exists.
// Example of matching the group: CLASSE 7 with items [empty, 3, 7] gives index 2. CLASSE 9, which
// is not among the items, gives index 0, but m_loadedGroup keeps 9.
bool ProductRegistry::showProduct(int id)
{
    std::optional<ColumnValues> row;
    try {
        row = LoadProduct(main(), id);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return false;
    }
    if (!row) {
        refreshList(); // another desk deleted it
        return false;
    }
    // m_currentId is set before selectInList runs below, so the grid selects the row just loaded.
    m_currentId = id;
    m_fields.fill(*row);
    m_currentCode = valueIn(*row, "CODIGO").toString();
    field(QStringLiteral("ID"))->setText(QString::number(id));
    field(QStringLiteral("ESTGERAL"))->setText(AmountText(valueIn(*row, "ESTGERAL")));
    m_loadedGroup = valueIn(*row, "CLASSE");
    m_loadedGroupIndex = 0;
    // The loop compares the codes as integers; if two items hold the same code, the later index
    // wins.
    if (!m_loadedGroup.isNull())
        for (int i = 1; i < m_group->count(); ++i)
            if (m_group->itemData(i).toInt() == m_loadedGroup.toInt())
                m_loadedGroupIndex = i;
    m_group->setCurrentIndex(m_loadedGroupIndex);
    selectInList();
    return true;
}

// After this, confirm finds no current product and returns true without saving anything.
void ProductRegistry::showNothing()
{
    m_currentId.reset();
    m_currentCode.clear();
    m_fields.clear();
    field(QStringLiteral("ID"))->clear();
    field(QStringLiteral("ESTGERAL"))->clear();
    m_loadedGroup = QVariant();
    m_loadedGroupIndex = 0;
    m_group->setCurrentIndex(0);
    selectInList();
}

// If the read fails, the old grid and m_listIds stay as they were, so they still match each other.
void ProductRegistry::refreshList()
{
    QList<ProductListRow> products;
    try {
        products = ProductList(main());
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return;
    }
    QList<QStringList> cells;
    m_listIds.clear();
    for (const ProductListRow &p : products) {
        // The group code is shown as integer text, and a null group as an empty cell.
        cells << QStringList{p.code, p.name, p.group.isNull() ? QString() : QString::number(p.group.toInt()),
                             AmountText(p.price)};
        m_listIds << p.id;
    }
    // Resetting the rows can change the current row; the flag keeps that change from loading a
    // product.
    m_syncingList = true;
    m_listRows->setRows(cells);
    m_syncingList = false;
    m_list->resizeColumnToContents(0);
    selectInList();
}

// Records whether a mouse button is down on the list. On release, the scroll is queued with a
// zero-delay timer so it runs only after the view has handled the release. The event is always
// passed on and never consumed.
bool ProductRegistry::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_listPressed = true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_listPressed = false;
            QTimer::singleShot(0, this, [this] {
                if (m_list->currentIndex().isValid())
                    m_list->scrollTo(m_list->currentIndex());
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The row is -1 when nothing is on screen or the product is not in the list, for example when the
// list could not be read after it was created. While the mouse is down, the scroll is left to
// eventFilter's queued call.
void ProductRegistry::selectInList()
{
    m_syncingList = true;
    const int row = m_currentId ? int(m_listIds.indexOf(*m_currentId)) : -1;
    if (row >= 0) {
        m_list->setCurrentIndex(m_listRows->index(row, 0));
        if (!m_listPressed)
            m_list->scrollTo(m_listRows->index(row, 0));
    } else {
        m_list->clearSelection();
        m_list->setCurrentIndex(QModelIndex());
    }
    m_syncingList = false;
}

// The value is chosen by comparing the current index with the index found at load time. Example:
// CLASSE 9 was loaded and is not in the combo, so it sat at index 0; leaving the combo at index 0
// saves 9, not null.
QVariant ProductRegistry::groupValue() const
{
    const int index = m_group->currentIndex();
    // A group left as it was gives back the very code read, even one no longer in TIPOS.
    if (index == m_loadedGroupIndex)
        return m_loadedGroup;
    return m_group->itemData(index);
}

// The column is upper-cased because exception columns may arrive in any case; an unknown column
// does nothing.
void ProductRegistry::focusColumn(const QString &column)
{
    if (QLineEdit *f = field(column.toUpper())) {
        f->setFocus();
        f->selectAll();
    }
}

// Returns true when there is nothing to save, so newProduct can go on. The three amounts are
// parsed only as a check, and the parsed values are dropped. CLASSE is added by hand to both the
// loaded and the edited lists, because it is not a bound field.
bool ProductRegistry::confirm()
{
    if (!m_currentId)
        return true;
    for (const char *column : {"CUSTO", "VALOR", "PESO"}) {
        const QString c = QLatin1String(column);
        try {
            AmountFromText(field(c)->text(), m_captions.value(c));
        } catch (const InputRefused &e) {
            ShowMessageBox(QStringLiteral("ATENÇÃO"), e.text, QStringLiteral("1"), QString(), this);
            focusColumn(c);
            return false;
        }
    }
    ColumnValues edited = m_fields.read();
    edited << ColumnValue{"CLASSE", groupValue()};
    ColumnValues loaded = m_fields.loaded();
    loaded << ColumnValue{"CLASSE", m_loadedGroup};
    const int id = *m_currentId;
    // Read from the loaded copy before saving, so the name rule below compares what the row had
    // with what it has now.
    const bool hadName = !valueIn(loaded, "NOME").toString().trimmed().isEmpty();
    try {
        // Each ChangedElsewhere lets the operator settle the conflict; SettleConflict rewrites
        // loaded and edited, and the save is tried again. The loop ends only when the save
        // succeeds or another exception is thrown.
        for (;;) {
            try {
                SaveProductChanges(main(), id, loaded, edited);
                break;
            } catch (const ChangedElsewhere &conflict) {
                // Conflict captions come from the widgets; CLASSE has no line edit, so it is
                // mapped to the combo.
                SettleConflict(conflict, AskHowToSettle(this, conflict, [this](const QString &column) {
                                   return FieldCaption(column == QLatin1String("CLASSE") ? static_cast<QWidget *>(m_group)
                                                                                          : field(column));
                               }),
                               loaded, edited);
            }
        }
    } catch (const InputRefused &e) {
        ShowMessageBox(QStringLiteral("ATENÇÃO"), e.text, QStringLiteral("1"), QString(), this);
        focusColumn(e.column);
        return false;
    } catch (const CodeTaken &e) {
        ShowMessageBox(QStringLiteral("ATENÇÃO"), e.text(), QStringLiteral("1"), QString(), this);
        focusColumn(QStringLiteral("CODIGO"));
        return false;
    } catch (const ValueTooLong &e) {
        ShowMessageBox(QStringLiteral("ATENÇÃO"), e.text(), QStringLiteral("1"), QString(), this);
        focusColumn(e.column);
        return false;
    } catch (const std::exception &e) {
        // The edits stay on screen, to be confirmed again once the cause is cleared.
        ShowFailure(e, this);
        return false;
    }
    // The list is rebuilt first, so that showProduct's selectInList finds the row with its saved
    // code and name.
    refreshList();
    // A name cleared here makes the product one to delete on leaving; a row another desk has not
    // named yet stays theirs.
    if (showProduct(id) && hadName && field(QStringLiteral("NOME"))->text().isEmpty() && !m_nameless.contains(id))
        m_nameless << id;
    return true;
}

// If confirm refuses, the product stays on screen and no placeholder is made.
void ProductRegistry::newProduct()
{
    // What was typed into the product on screen is kept before the next one is started.
    if (!confirm())
        return;
    int id = 0;
    try {
        // The placeholder is created through the session's connections rather than through main().
        id = CreatePlaceholderProduct(*m_session.connections);
    } catch (const std::exception &e) {
        ShowFailure(NovoFailed + QStringLiteral("\r\n\r\n") + FailureText(e), this);
        move(Move::First);
        return;
    }
    // Listed so that closing without naming the product deletes it again.
    m_nameless << id;
    refreshList();
    showProduct(id);
    focusColumn(QStringLiteral("NOME"));
}

// The product is reloaded first, so the dialog asks about the stored values. Only the answer "S"
// deletes it. The id is removed from m_nameless so that done does not delete it a second time, and
// m_currentId is cleared so that move starts from no code and lands on the first product.
void ProductRegistry::deleteCurrent()
{
    if (!m_currentId)
        return;
    const int id = *m_currentId;
    showProduct(id); // what was typed and not confirmed is left behind
    if (ShowMessageBox(QStringLiteral("ATENÇÃO"), QStringLiteral("Deseja Excluir Este Registro ?"), QStringLiteral("2"),
                       QStringLiteral("1"), this)
        != QLatin1String("S"))
        return;
    try {
        DeleteProduct(main(), id);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return;
    }
    m_nameless.removeAll(id);
    m_currentId.reset();
    refreshList();
    move(Move::First);
}

// Edits are dropped by reloading before the lookup opens. An empty choice, or a code with no id,
// leaves the screen as it was.
void ProductRegistry::locate()
{
    if (m_currentId)
        showProduct(*m_currentId);
    const QString code = ProductLookup::choose(main(), this);
    if (code.isEmpty())
        return;
    try {
        if (const auto id = ProductIdByCode(main(), code))
            showProduct(*id);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
}

// The move is tried from the current product's code. At either end, the current product is shown
// again. If the current product is gone or none is shown, the first product is loaded, and if
// there is none, the form is cleared. Example: pressing next on the last product gives no target,
// so that product is redisplayed.
void ProductRegistry::move(Move move)
{
    try {
        std::optional<int> to = MoveProduct(main(), move, m_currentId ? m_currentCode : QString());
        if (to && showProduct(*to))
            return;
        if (m_currentId && showProduct(*m_currentId))
            return; // past either end: it stays, what was typed and not confirmed left behind
        // Nothing on screen, or the product on screen is gone: the first one, if any.
        to = MoveProduct(main(), Move::First, QString());
        if (!to || !showProduct(*to))
            showNothing();
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
}

// If deleting the nameless products fails, the failure is shown and the list is still cleared, so
// no later close tries again.
void ProductRegistry::done(int result)
{
    if (!m_nameless.isEmpty()) {
        try {
            DeleteNamelessProducts(main(), m_nameless);
        } catch (const std::exception &e) {
            ShowFailure(e, this);
        }
        m_nameless.clear();
    }
    QDialog::done(result);
}

// Column 3, ITEM, holds ItemCodeFor's code for each row.
ProductLookup::ProductLookup(const QSqlDatabase &main, QWidget *parent)
    : LookupDialog({QStringLiteral("Localiza Produto"), QStringLiteral("Pesquisa de Produto"), QStringLiteral("Digite"),
                    QStringLiteral("Parte do nome; % vale qualquer texto"), true, true, false, false, QString()},
                   {{QStringLiteral("CODIGO")},
                    {QStringLiteral("NOME")},
                    {QStringLiteral("VALOR"), Qt::AlignRight | Qt::AlignVCenter},
                    {QStringLiteral("ITEM")}},
                   3, parent)
    , m_main(main)
{
    // The code handed back ("*" before a kit's) travels in a column the operator does not see.
    grid()->setColumnHidden(3, true);
    // Without this the last, hidden column would take the spare width; NOME takes it instead.
    grid()->horizontalHeader()->setStretchLastSection(false);
    grid()->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    body()->insertWidget(0, new QLabel(QStringLiteral("Visualiza os 20 primeiros produtos"), this));
    auto *choice = new QGroupBox(QStringLiteral("| Cadastro de |"), this);
    auto *options = new QHBoxLayout(choice);
    m_products = new QRadioButton(QStringLiteral("Nome/Produtos"), choice);
    m_kits = new QRadioButton(QStringLiteral("Composições (kits)"), choice);
    m_products->setChecked(true);
    options->addWidget(m_products);
    options->addWidget(m_kits);
    options->addStretch();
    body()->insertWidget(2, choice); // under the search field, above the grid
    // One signal for a change of the choice, whichever button brought it.
    connect(m_kits, &QRadioButton::toggled, this, [this] { showRows(kind(), searchEdit()->text(), FirstRows); });

    // The search text can be no longer than PRODUTOS.NOME, or 40 when no width is given.
    searchEdit()->setMaxLength(TextWidth(main, QStringLiteral("PRODUTOS"), QStringLiteral("NOME"), 40));
    TellWhenCut(searchEdit(), QStringLiteral("Digite"));
    // The grid opens with the first FirstRows products and an empty search text.
    showRows(ItemKind::Products, QString(), FirstRows);
    searchEdit()->setFocus();
}

// The result of exec is ignored; the code is read from the dialog after it closes, whatever way it
// was closed.
QString ProductLookup::choose(const QSqlDatabase &main, QWidget *parent)
{
    ProductLookup lookup(main, parent);
    lookup.exec();
    return lookup.chosenCode();
}

ItemKind ProductLookup::kind() const
{
    return m_kits->isChecked() ? ItemKind::Kits : ItemKind::Products;
}

// Any non-empty text switches from the first-FirstRows view to the full listing, read page by
// page.
void ProductLookup::searchChanged(const QString &text)
{
    // Emptying the field leaves the grid as it was.
    if (!text.isEmpty())
        showRows(kind(), text, 0);
}

// With a limit, the rows are read once. With limit 0, one Batch is read, and only a full batch
// installs a Source for further pages. Example: when Batch rows come back, offset starts at Batch
// and each later call reads up to max rows from it, moving on by the number of rows it actually
// got. A shorter first read means there are no more pages.
void ProductLookup::showRows(ItemKind kind, const QString &text, int limit)
{
    const auto cells = [kind](const QList<LookupRow> &rows) {
        QList<QStringList> list;
        for (const LookupRow &r : rows)
            list << QStringList{r.code, r.name, AmountText(r.value), ItemCodeFor(kind, r.code)};
        return list;
    };
    try {
        if (limit > 0) {
            rows()->setRows(cells(LookupItems(m_main, kind, text, limit)));
        } else {
            const QList<LookupRow> first = LookupItems(m_main, kind, text, RowsModel::Batch);
            RowsModel::Source more;
            if (first.size() == RowsModel::Batch) {
                // Later pages are read as the grid scrolls to them, each by its own statement.
                more = [this, kind, text, cells, offset = int(first.size())](int max) mutable {
                    try {
                        const QList<LookupRow> page = LookupItems(m_main, kind, text, max, offset);
                        offset += int(page.size());
                        return cells(page);
                    } catch (const std::exception &e) {
                        // The failure dialog is queued so that it opens after the model's fetch
                        // returns; the page comes back empty.
                        const QString failure = FailureText(e);
                        QMetaObject::invokeMethod(this, [this, failure] { ShowFailure(failure, this); },
                                                  Qt::QueuedConnection);
                        return QList<QStringList>();
                    }
                };
            }
            rows()->setRows(cells(first), more);
        }
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    // Runs even after a failed read, sizing column 0 to whatever rows are shown.
    grid()->resizeColumnToContents(0);
}

} // namespace orlena
