/*
 * Builds the kit editor dialog, with its kit lookup, kit list and help windows, on top of the
 * rules in kits.h. The editor shows one current kit, named by m_kit, in bound fields, with its
 * components in a grid. Moving, opening the list, starting a new kit and closing all call
 * storeKit() first; a refused save keeps the editor where it was. A new kit is created as soon as
 * its code leaves the NOVO field, and m_creating marks that wait. The flags m_listing and
 * m_keepingFocus are raised while the code itself moves the grid cursor or the focus, so the
 * handlers tied to those moves stand aside.
 */
#include "stock/kitscreens.h"

#include "common/numberformat.h"
#include "platform/catalog.h"
#include "stock/productreportscreens.h"
#include "stock/productscreens.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/messagebox.h"
#include "ui/registry.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace orlena {

namespace {

// A quantity as the grid shows it: as many decimals as it has, up to four.
QString quantityText(double q)
{
    return FormatNumber(QStringLiteral("0.####"), q);
}

// Column 1 takes the grid's spare width.
QTableView *makeGrid(QWidget *parent, RowsModel *model, const char *name)
{
    QTableView *grid = ReadOnlyGrid(model, name, parent);
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    return grid;
}

} // namespace

KitEditor::KitEditor(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral(".: Composição de Custo :."));
    setModal(true);
    m_frame = std::make_unique<ScreenFrame>(this, QStringLiteral("Composição de Custo"));

    m_menu = new QMenuBar(this);
    QMenu *upkeep = m_menu->addMenu(QStringLiteral("&1-Manutenção"));
    connect(upkeep->addAction(QStringLiteral("&A-Visualizar Arquivos")), &QAction::triggered, this, [this] { viewKits(); });
    connect(upkeep->addAction(QStringLiteral("&Z-Sair do Kits")), &QAction::triggered, this, [this] { reject(); });
    QMenu *reports = m_menu->addMenu(QStringLiteral("&2-Relatórios"));
    connect(reports->addAction(QStringLiteral("&A-Relatorios dos Kits")), &QAction::triggered, this,
            [this] { ShowKitReport(m_session, this); });
    reports->addAction(QStringLiteral("&B-Imprimir Composição")); // no printed composition exists
    QMenu *help = m_menu->addMenu(QStringLiteral("&3-Ajuda"));
    connect(help->addAction(QStringLiteral("&A-Como utilizar os Kits")), &QAction::triggered, this, [this] {
        KitHelp window(this);
        window.exec();
    });
    layout()->setMenuBar(m_menu);

    // Maximum lengths come from TextWidth for that table and column, with the given fallback.
    const auto width = [this](const char *table, const char *column, int fallback) {
        return TextWidth(main(), QLatin1String(table), QLatin1String(column), fallback);
    };
    // Read-only fields never take focus and are registered in m_fieldsByName, so field() finds
    // them by this name.
    const auto readOnly = [this](const char *name, int chars) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setFixedWidth(WidthForChars(edit, chars));
        m_fieldsByName.insert(QLatin1String(name), edit);
        return edit;
    };
    // Amount fields share one look; TellWhenCut is given the caption used in its notice.
    const auto amount = [this](const char *name, const QString &caption) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setMaxLength(14);
        edit->setFixedWidth(WidthForChars(edit, 10));
        edit->setAlignment(Qt::AlignRight);
        DecimalCommaField(edit);
        TellWhenCut(edit, caption);
        m_fieldsByName.insert(QLatin1String(name), edit);
        return edit;
    };
    // Buttons never become the dialog's default and are registered in m_buttons, where button()
    // finds them by object name.
    const auto addButton = [this](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        EnterPresses(b, b);
        m_buttons << b;
        return b;
    };

    // The kit.
    auto *kitBox = new QGroupBox(QStringLiteral("Composição"), this);
    FormRows kitRows(kitBox);
    auto *codeRow = new QHBoxLayout;
    // CODIGO shows the current code; NOVO sits beside it, hidden, and is shown only while a new
    // kit's code is awaited.
    QLineEdit *code = readOnly("CODIGO", 10);
    auto *newCode = new QLineEdit(this);
    newCode->setObjectName(QStringLiteral("NOVO"));
    newCode->setMaxLength(width("KITMASTER", "CODIGO", 10));
    newCode->setFixedWidth(WidthForChars(newCode, 10));
    newCode->hide();
    ForceUpperCase(newCode);
    TellWhenCut(newCode, QStringLiteral("Codigo"));
    m_fieldsByName.insert(QStringLiteral("NOVO"), newCode);
    codeRow->addWidget(code);
    codeRow->addWidget(newCode);
    // The Codigo row is tied to NOVO, the field that can take input.
    kitRows.add(QStringLiteral("Codigo"), codeRow, newCode);
    QLineEdit *name = kitRows.line(QStringLiteral("Nome"), width("KITMASTER", "NOME", 30), "NOME");
    ForceUpperCase(name);
    m_fieldsByName.insert(QStringLiteral("NOME"), name);
    QLineEdit *value = amount("VALOT", QStringLiteral("Valor"));
    kitRows.add(QStringLiteral("Valor"), value);
    QLineEdit *commission = amount("COMISSAO", QStringLiteral("Comiisao"));
    kitRows.add(QStringLiteral("Comiisao"), commission);
    QLineEdit *cost = readOnly("CUSTO", 10);
    cost->setAlignment(Qt::AlignRight);
    kitRows.add(QStringLiteral("Custo"), cost);
    // Only NOME, VALOT and COMISSAO are bound, the same columns as KitColumns(); the code is shown
    // separately and never saved through m_fields.
    m_fields.bind(QStringLiteral("NOME"), name);
    m_fields.bind(QStringLiteral("VALOT"), value, BoundFields::Kind::Decimal);
    m_fields.bind(QStringLiteral("COMISSAO"), commission, BoundFields::Kind::Decimal);
    auto *kitLayout = new QVBoxLayout(kitBox);
    kitLayout->addLayout(kitRows.layout());
    auto *kitButtons = new QHBoxLayout;
    m_navigation = new NavigationButtons(this);
    kitButtons->addWidget(m_navigation);
    kitButtons->addStretch();
    QPushButton *newKitButton = addButton(QStringLiteral("Novo Kit"), "novoKit");
    QPushButton *confirmKit = addButton(QStringLiteral("Confirma"), "confirmaKit");
    QPushButton *deleteKitButton = addButton(QStringLiteral("Excluir"), "excluirKit");
    kitButtons->addWidget(newKitButton);
    kitButtons->addWidget(confirmKit);
    kitButtons->addWidget(deleteKitButton);
    kitLayout->addLayout(kitButtons);
    m_frame->body()->addWidget(kitBox);

    // Its components.
    auto *componentBox = new QGroupBox(QStringLiteral("Produtos da composição"), this);
    auto *componentLayout = new QHBoxLayout(componentBox);
    m_componentRows = new RowsModel({{QStringLiteral("Cod Produto")},
                                     {QStringLiteral("NOME")},
                                     {QStringLiteral("QUANT"), Qt::AlignRight | Qt::AlignVCenter}},
                                    this);
    m_components = makeGrid(this, m_componentRows, "componentes");
    m_components->setMinimumSize(420, 200);
    componentLayout->addWidget(m_components, 1);
    auto *side = new QVBoxLayout;
    FormRows componentRows(componentBox);
    auto *productRow = new QHBoxLayout;
    auto *product = new QLineEdit(this);
    product->setObjectName(QStringLiteral("CODPROD"));
    product->setMaxLength(width("KITPROD", "CODPROD", 14));
    product->setFixedWidth(WidthForChars(product, 14));
    ForceUpperCase(product);
    TellWhenCut(product, QStringLiteral("Cod Produto"));
    m_fieldsByName.insert(QStringLiteral("CODPROD"), product);
    QToolButton *search = LookupButton("pesquisaProd", QStringLiteral("Pesquisa Produto"), this);
    m_buttons << search;
    productRow->addWidget(product);
    productRow->addWidget(search);
    componentRows.add(QStringLiteral("Cod Produto"), productRow, product);
    // Filled from the grid's current row or from a product check.
    QLineEdit *productName = readOnly("NOMEPROD", 30);
    componentRows.add(QStringLiteral("Nome do Produto"), productName);
    auto *quantity = new QLineEdit(this);
    quantity->setObjectName(QStringLiteral("QUANT"));
    quantity->setMaxLength(14);
    quantity->setFixedWidth(WidthForChars(quantity, 10));
    quantity->setAlignment(Qt::AlignRight);
    DecimalCommaField(quantity);
    TellWhenCut(quantity, QStringLiteral("Quantidade"));
    m_fieldsByName.insert(QStringLiteral("QUANT"), quantity);
    componentRows.add(QStringLiteral("Quantidade"), quantity);
    side->addLayout(componentRows.layout());
    auto *componentButtons = new QHBoxLayout;
    QPushButton *newProd = addButton(QStringLiteral("Novo Prod"), "novoProd");
    QPushButton *confirmProd = addButton(QStringLiteral("Confirma"), "confirmaProd");
    QPushButton *deleteProd = addButton(QStringLiteral("Excluir"), "excluirProd");
    componentButtons->addWidget(newProd);
    componentButtons->addWidget(confirmProd);
    componentButtons->addWidget(deleteProd);
    side->addLayout(componentButtons);
    side->addStretch();
    componentLayout->addLayout(side);
    m_frame->body()->addWidget(componentBox, 1);

    QPushButton *back = m_frame->addButton(QStringLiteral("&Retornar"), "retornar");
    m_buttons << back;

    // Enter: new code → Nome → Valor → Confirma; Comiisao → Confirma; Cod Produto →
    // Quantidade → Confirma. Leaving the new code and the product code check them first.
    EnterMovesTo(name, value);
    EnterMovesTo(value, confirmKit);
    EnterMovesTo(commission, confirmKit);
    EnterMovesTo(quantity, confirmProd);
    // Leaving the new code creates the kit, and leaving the product code checks it.
    WhenLeft(newCode, [this] { leaveNewCode(); });
    WhenLeft(product, [this] { leaveComponentCode(); });
    // Entering the product code empties it and the quantity, unless the editor itself is putting
    // the cursor there.
    WhenEntered(product, [this] { enterComponentCode(); });

    connect(m_navigation, &NavigationButtons::moved, this, [this](Move m) { move(m); });
    connect(newKitButton, &QPushButton::clicked, this, [this] { newKit(); });
    // After a successful store the kit is reloaded, so the fields and the loaded values match the
    // database again.
    connect(confirmKit, &QPushButton::clicked, this, [this] {
        if (storeKit() && !m_kit.isEmpty())
            showKit(m_kit);
    });
    connect(deleteKitButton, &QPushButton::clicked, this, [this] { deleteKit(); });
    connect(search, &QToolButton::clicked, this, [this] { lookUpProduct(); });
    connect(newProd, &QPushButton::clicked, this, [this] { newComponent(); });
    connect(confirmProd, &QPushButton::clicked, this, [this] { confirmComponent(); });
    connect(deleteProd, &QPushButton::clicked, this, [this] { deleteComponent(); });
    connect(back, &QPushButton::clicked, this, [this] { reject(); });
    // Moving the grid cursor shows the product's name. A move made by showComponents() does not
    // pick the row for editing, so after a reload Confirma adds a component rather than changing
    // one.
    connect(m_components->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!current.isValid() || current.row() >= m_componentList.size())
                    return;
                field(QStringLiteral("NOMEPROD"))->setText(m_componentList.at(current.row()).productName);
                if (!m_listing)
                    m_editing = m_componentList.at(current.row()).id;
            });
    // A click on the line already under the cursor picks it too.
    connect(m_components, &QTableView::pressed, this, [this](const QModelIndex &index) {
        if (index.isValid() && index.row() < m_componentList.size())
            m_editing = m_componentList.at(index.row()).id;
    });

    // Opens on the first kit by code, or on an empty screen when there are none.
    move(Move::First);
    name->setFocus();
    resize(900, 600);
}

// Null when no button made here has that object name.
QAbstractButton *KitEditor::button(const QString &name) const
{
    for (QAbstractButton *b : m_buttons)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

// Searches the top menus and one level below by exact text, including the & marks; null when
// nothing matches.
QAction *KitEditor::menuAction(const QString &text) const
{
    for (QAction *top : m_menu->actions()) {
        if (top->text() == text)
            return top;
        if (top->menu())
            for (QAction *a : top->menu()->actions())
                if (a->text() == text)
                    return a;
    }
    return nullptr;
}

void KitEditor::notice(const QString &text)
{
    ShowMessageBox(QStringLiteral("ATENÇÃO"), text, QStringLiteral("1"), QString(), this);
}

// The guard keeps enterComponentCode from clearing the field it returns to; the text is selected
// for retyping.
void KitEditor::keepFocus(QLineEdit *f)
{
    m_keepingFocus = true;
    f->setFocus();
    f->selectAll();
    m_keepingFocus = false;
}

// Loads the kit by code. Returns false, leaving the screen unchanged, after a failure (already
// shown) or when no kit has that code. On success m_kit, the bound fields, both code fields and
// the grid all show the kit.
bool KitEditor::showKit(const QString &code)
{
    std::optional<ColumnValues> row;
    try {
        row = LoadByCode(main(), KitTable, code, KitColumns());
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return false;
    }
    if (!row)
        return false;
    m_kit = code;
    m_fields.fill(*row);
    field(QStringLiteral("CODIGO"))->setText(code);
    field(QStringLiteral("NOVO"))->setText(code);
    showComponents();
    return true;
}

// Leaves no current kit: empty fields and grid, and a cost of 0.00.
void KitEditor::showNothing()
{
    m_kit.clear();
    m_fields.clear();
    field(QStringLiteral("CODIGO"))->clear();
    field(QStringLiteral("NOVO"))->clear();
    showComponents();
}

// Reloads the current kit's components and cost. With no kit, both stay empty and the cost shows
// 0.00. A failed read is shown and leaves whatever was loaded before it.
void KitEditor::showComponents()
{
    m_componentList.clear();
    double cost = 0;
    try {
        if (!m_kit.isEmpty()) {
            m_componentList = KitComponents(main(), m_kit);
            // Read from the products as they are now: a changed product cost shows at once.
            cost = KitCost(main(), m_kit);
        }
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    QList<QStringList> cells;
    for (const KitComponent &c : m_componentList)
        cells << QStringList{c.productCode, c.productName, quantityText(c.quantity)};
    // The cursor moves below happen under m_listing, so they do not choose a row for editing.
    m_listing = true;
    m_componentRows->setRows(cells);
    m_components->resizeColumnToContents(0);
    // The first row becomes current so NOMEPROD shows its name; an empty grid empties it instead.
    if (!m_componentList.isEmpty())
        m_components->setCurrentIndex(m_componentRows->index(0, 0));
    else
        field(QStringLiteral("NOMEPROD"))->clear();
    m_listing = false;
    field(QStringLiteral("CUSTO"))->setText(FormatNumber(QStringLiteral("0.00"), cost));
    // Any component chosen for editing is forgotten, so the next Confirma adds one unless a row is
    // picked again.
    m_editing.reset();
}

// Saves the current kit's changed columns. Returns true when there is nothing to save (no kit, or
// a new code still awaited) or when the save went through. Returns false after a notice or
// failure, with the cursor on the offending field when it is known.
bool KitEditor::storeKit()
{
    if (m_kit.isEmpty() || m_creating)
        return true;
    const struct {
        const char *name;
        const char *caption;
    } amounts[] = {{"VALOT", "Valor"}, {"COMISSAO", "Comiisao"}};
    // Both amounts are parsed first, so an unreadable number is refused under its own caption
    // before anything is sent; the parsed value is not kept.
    for (const auto &a : amounts) {
        try {
            AmountFromText(field(QLatin1String(a.name))->text(), QString::fromUtf8(a.caption));
        } catch (const InputRefused &e) {
            notice(e.text);
            keepFocus(field(QLatin1String(a.name)));
            return false;
        }
    }
    ColumnValues edited = m_fields.read();
    // The name is trimmed before saving; for example "  PRATO " is written as PRATO.
    for (ColumnValue &c : edited)
        if (c.column == QLatin1String("NOME") && !c.value.isNull())
            c.value = c.value.toString().trimmed();
    ColumnValues loaded = m_fields.loaded();
    try {
        // Repeats until the save goes through or throws something else. Each ChangedElsewhere is
        // handed, with the operator's answer, to SettleConflict together with loaded and edited
        // before the next try.
        for (;;) {
            try {
                SaveKitChanges(main(), m_kit, loaded, edited);
                break;
            } catch (const ChangedElsewhere &conflict) {
                SettleConflict(conflict, AskHowToSettle(this, conflict, [this](const QString &column) {
                                   return FieldCaption(m_fields.field(column));
                               }),
                               loaded, edited);
            }
        }
    } catch (const InputRefused &e) {
        notice(e.text);
        // field() is null when the refused column has no field on this screen, and the cursor then
        // stays put.
        if (QLineEdit *f = field(e.column))
            keepFocus(f);
        return false;
    } catch (const ValueTooLong &e) {
        notice(e.text());
        return false;
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return false;
    }
    return true;
}

// Stores first, then goes to the neighbour in the given direction. Past either end it stays on the
// current kit; when the current kit is gone it falls back to the first kit, or to an empty screen.
void KitEditor::move(Move move)
{
    if (!storeKit())
        return;
    try {
        // With no current kit the starting point is a null QVariant.
        const std::optional<QVariant> to = MoveCode(main(), KitTable, move, m_kit.isEmpty() ? QVariant() : QVariant(m_kit));
        if (to && showKit(to->toString()))
            return;
        if (!m_kit.isEmpty() && showKit(m_kit))
            return; // past either end
        const std::optional<QVariant> first = MoveCode(main(), KitTable, Move::First);
        if (!first || !showKit(first->toString()))
            showNothing();
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
}

// Stores pending edits, then empties the screen and swaps the CODIGO display for the editable NOVO
// field; the kit is created only when that field is left.
void KitEditor::newKit()
{
    if (!storeKit())
        return;
    // While the new code is awaited there is no current kit: nothing typed now belongs to the
    // kit that was on screen.
    m_kit.clear();
    m_fields.clear();
    showComponents();
    // While set, storeKit has nothing to save and leaveNewCode acts.
    m_creating = true;
    QLineEdit *newCode = field(QStringLiteral("NOVO"));
    field(QStringLiteral("CODIGO"))->hide();
    newCode->clear();
    newCode->show();
    newCode->setFocus();
}

// Acts only while a new code is awaited. On success the new kit becomes current and the display
// swaps back. On any refusal the cursor returns to the code with m_creating still set, so the
// screen keeps waiting.
void KitEditor::leaveNewCode()
{
    if (!m_creating)
        return;
    QLineEdit *newCode = field(QStringLiteral("NOVO"));
    const QString code = newCode->text().trimmed();
    if (code.isEmpty()) {
        // An empty code is how the operator leaves the kits without making one.
        m_creating = false;
        // QDialog::reject is called directly, bypassing this editor's reject, since no kit is
        // current.
        QDialog::reject();
        return;
    }
    try {
        // Created with no columns; name and amounts are typed afterwards and saved by storeKit.
        CreateKit(*m_session.connections, code);
    } catch (const CodeTaken &e) {
        notice(e.text());
        keepFocus(newCode);
        return;
    } catch (const InputRefused &e) {
        notice(e.text);
        keepFocus(newCode);
        return;
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        keepFocus(newCode);
        return;
    }
    m_creating = false;
    // CreateKit stores the code in capitals, so the same form is loaded here: a001 shows as A001.
    showKit(code.toUpper());
    field(QStringLiteral("NOME"))->setFocus();
    newCode->hide();
    field(QStringLiteral("CODIGO"))->show();
}

// Asks first, and only an answer of S deletes. The screen then goes to the next kit by code, else
// the previous one, else shows nothing.
void KitEditor::deleteKit()
{
    if (m_kit.isEmpty())
        return;
    if (ShowMessageBox(QStringLiteral("ATENÇÃO"), QStringLiteral("Deseja Excluir Este Registro ?"), QStringLiteral("2"),
                       QStringLiteral("1"), this)
        != QLatin1String("S"))
        return;
    const QString gone = m_kit;
    try {
        DeleteKit(main(), gone);
        // The deleted code is still a valid starting point for MoveCode after the delete.
        std::optional<QVariant> next = MoveCode(main(), KitTable, Move::Next, gone);
        if (!next)
            next = MoveCode(main(), KitTable, Move::Previous, gone);
        if (!next || !showKit(next->toString()))
            showNothing();
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
}

void KitEditor::enterComponentCode()
{
    if (m_keepingFocus)
        return;
    field(QStringLiteral("CODPROD"))->clear();
    field(QStringLiteral("QUANT"))->clear();
}

// Trims the typed product code, checks kit and product, and shows the product's name; a refusal
// returns the cursor to the code. The quantity takes focus only when the cursor is still on the
// code, that is when the code was left by Enter.
void KitEditor::leaveComponentCode()
{
    QLineEdit *product = field(QStringLiteral("CODPROD"));
    const QString code = product->text().trimmed();
    if (code.isEmpty())
        return; // nothing typed: nothing to check
    product->setText(code);
    const bool byEnter = focusWidget() == product; // not left for another field: Enter
    try {
        field(QStringLiteral("NOMEPROD"))->setText(CheckComponent(main(), m_kit, code));
    } catch (const InputRefused &e) {
        notice(e.text);
        keepFocus(product);
        return;
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        keepFocus(product);
        return;
    }
    if (byEnter)
        field(QStringLiteral("QUANT"))->setFocus();
}

// Puts the chosen code in the product field without triggering the clearing on entry, checks it,
// and moves on to the quantity when the code is unchanged and a name is showing.
void KitEditor::lookUpProduct()
{
    const QString code = ProductLookup::choose(main(), this);
    QLineEdit *product = field(QStringLiteral("CODPROD"));
    m_keepingFocus = true;
    product->setText(code);
    product->setFocus();
    m_keepingFocus = false;
    if (!code.isEmpty())
        leaveComponentCode();
    if (product->text() == code && !field(QStringLiteral("NOMEPROD"))->text().isEmpty())
        field(QStringLiteral("QUANT"))->setFocus();
}

// Does nothing with no current kit. Otherwise it forgets the row chosen for editing, so the next
// Confirma adds a component.
void KitEditor::newComponent()
{
    if (m_kit.trimmed().isEmpty())
        return;
    m_editing.reset();
    m_components->clearSelection();
    field(QStringLiteral("NOMEPROD"))->clear();
    field(QStringLiteral("CODPROD"))->setFocus(); // entering it empties both fields
}

// Checks kit and product and parses the quantity, then changes the component in m_editing or adds
// a new one. A refusal naming QUANT puts the cursor on the quantity; any other refusal puts it on
// the product code.
void KitEditor::confirmComponent()
{
    QLineEdit *product = field(QStringLiteral("CODPROD"));
    QLineEdit *quantityField = field(QStringLiteral("QUANT"));
    const QString code = product->text().trimmed();
    double quantity = 0;
    try {
        CheckComponent(main(), m_kit, code);
        quantity = ComponentQuantity(quantityField->text());
        if (m_editing)
            ChangeKitComponent(main(), *m_editing, m_kit, code, quantity);
        else
            AddKitComponent(*m_session.connections, m_kit, code, quantity);
    } catch (const InputRefused &e) {
        notice(e.text);
        keepFocus(e.column == QLatin1String("QUANT") ? quantityField : product);
        return;
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return;
    }
    // The reload also forgets m_editing; both inputs are then emptied under the guard, so clearing
    // them does not count as entering.
    showComponents();
    m_keepingFocus = true;
    product->clear();
    quantityField->clear();
    m_keepingFocus = false;
}

// The question comes before the row is checked, so with no kit or no current row a yes changes
// nothing.
void KitEditor::deleteComponent()
{
    if (ShowMessageBox(QStringLiteral("ATENÇÃO"), QStringLiteral("Deseja Excluir Este Registro ?"), QStringLiteral("2"),
                       QStringLiteral("1"), this)
        != QLatin1String("S"))
        return;
    const QModelIndex current = m_components->currentIndex();
    if (m_kit.trimmed().isEmpty() || !current.isValid() || current.row() >= m_componentList.size())
        return;
    try {
        // A component already gone returns false; the reload below shows the current list either
        // way.
        DeleteKitComponent(main(), m_componentList.at(current.row()).id);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    showComponents();
}

// Stores first, then opens the list on the current kit. If the list gives no code, or a code that
// no longer loads, the editor moves to the first kit.
void KitEditor::viewKits()
{
    if (!storeKit())
        return;
    KitList list(main(), m_kit, this);
    list.exec();
    // The list leaves the editor on the kit that was under its cursor.
    const QString chosen = list.chosenCode();
    if (chosen.isEmpty() || !showKit(chosen))
        move(Move::First);
}

// Closing through Retornar or the menu passes through storeKit, so a refused save keeps the editor
// open.
void KitEditor::reject()
{
    if (storeKit())
        QDialog::reject();
}

// Lists every kit by code. Typing a name prefix moves the cursor to the first kit whose name
// starts with it, and a bold label above the grid shows the current code and name.
KitLookup::KitLookup(const QSqlDatabase &main, QWidget *parent)
    : LookupDialog({QStringLiteral("Pesquisa Composição"), QStringLiteral("Pesquisa Composição"), QStringLiteral("Digite"),
                    QString(), true, true, false, false, QString()},
                   {{QStringLiteral("CODIGO")}, {QStringLiteral("NOME")}, {QStringLiteral("VALOR"), Qt::AlignRight | Qt::AlignVCenter}},
                   0, parent)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Codigo/Nome"), this));
    m_current = new QLabel(this);
    m_current->setObjectName(QStringLiteral("codigoNome"));
    QFont bold = m_current->font();
    bold.setBold(true);
    m_current->setFont(bold);
    row->addWidget(m_current, 1);
    // The label row is inserted as the body's second item.
    body()->insertLayout(1, row);
    grid()->horizontalHeader()->setStretchLastSection(false);
    grid()->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    connect(grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        m_current->setText(current.isValid() ? currentCell(0) + QStringLiteral(" - ") + currentCell(1) : QString());
    });
    searchEdit()->setMaxLength(TextWidth(main, QStringLiteral("KITMASTER"), QStringLiteral("NOME"), 30));
    TellWhenCut(searchEdit(), QStringLiteral("Digite"));
    try {
        // A failed read is shown and leaves the lookup empty.
        m_kits = KitsByCode(main);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    QList<QStringList> rows;
    for (const KitRow &k : m_kits)
        rows << QStringList{k.code, k.name, AmountText(k.value)};
    this->rows()->setRows(rows);
    grid()->resizeColumnToContents(0);
    searchEdit()->setFocus();
}

// Runs the lookup modally and returns chosenCode(), whichever way the dialog closed.
QString KitLookup::choose(const QSqlDatabase &main, QWidget *parent)
{
    KitLookup lookup(main, parent);
    lookup.exec();
    return lookup.chosenCode();
}

// An empty or unmatched text leaves the cursor where it was.
void KitLookup::searchChanged(const QString &text)
{
    const int row = FirstKitNameStartingWith(m_kits, text);
    if (row >= 0)
        setCurrentRow(row);
}

// Lists every kit with the cursor on current; the cursor starts on the first row when current is
// empty or not listed.
KitList::KitList(const QSqlDatabase &main, const QString &current, QWidget *parent)
    : LookupDialog({QStringLiteral(".: Ver Kits / Composições:."), QStringLiteral("Ver Kits / Composições"), QString(),
                    QString(), false, true, true, false, QString()},
                   {{QStringLiteral("Codigo")}, {QStringLiteral("Nome")}, {QStringLiteral("Valor"), Qt::AlignRight | Qt::AlignVCenter}},
                   0, parent)
{
    grid()->horizontalHeader()->setStretchLastSection(false);
    grid()->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    QList<KitRow> kits;
    try {
        kits = KitsByCode(main);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    QList<QStringList> rows;
    int at = 0;
    for (int i = 0; i < kits.size(); ++i) {
        rows << QStringList{kits.at(i).code, kits.at(i).name, AmountText(kits.at(i).value)};
        if (kits.at(i).code == current)
            at = i;
    }
    this->rows()->setRows(rows);
    setCurrentRow(at);
    grid()->resizeColumnToContents(0);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_return = new QPushButton(QStringLiteral("Retorna"), this);
    m_return->setObjectName(QStringLiteral("retorna"));
    m_return->setAutoDefault(false);
    EnterPresses(m_return, m_return);
    buttons->addWidget(m_return);
    body()->addLayout(buttons);
    connect(m_return, &QPushButton::clicked, this, [this] { accept(); });
    grid()->setFocus();
}

KitHelp::KitHelp(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Ajuda - Como utilizar a composição de Pratos / drinks"));
    setModal(true);
    // The frame is kept in a member so it lives as long as the dialog.
    m_frame = std::make_unique<ScreenFrame>(this, QStringLiteral("Como utilizar os Kits"));
    ScreenFrame *frame = m_frame.get();
    auto *text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("texto"));
    text->setReadOnly(true);
    text->setPlainText(helpText());
    QFont mono = text->font();
    // A monospaced font keeps the help text's indented examples aligned.
    mono.setFamily(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::Monospace);
    text->setFont(mono);
    frame->body()->addWidget(text);
    QPushButton *back = frame->addButton(QStringLiteral("Retornar"), "retornar");
    connect(back, &QPushButton::clicked, this, [this] { accept(); });
    back->setFocus();
    resize(640, 480);
}

QString KitHelp::helpText()
{
    return QStringLiteral(
        "Composição (Kit): um item vendido que usa vários produtos,\n"
        "por exemplo um tratamento que gasta quantidades medidas de produtos.\n"
        "\n"
        "1 - Clique em \"Novo Kit\" e digite o código do kit. O código pode\n"
        "    ser formado por números ou letras:\n"
        "        Ex:  A001      <- codigo qualquer\n"
        "    Deixar o código em branco fecha a tela sem criar nada.\n"
        "\n"
        "2 - Informe o Nome, o Valor de venda e a Comissão do kit e clique\n"
        "    em \"Confirma\".\n"
        "\n"
        "3 - Para cada produto usado no kit clique em \"Novo Prod\", informe o\n"
        "    código do produto (ou pesquise pelo botão ao lado do campo) e a\n"
        "    quantidade usada em um kit, e clique no \"Confirma\" dos produtos.\n"
        "\n"
        "4 - O Custo do kit é a soma das quantidades vezes o custo de cada\n"
        "    produto, sempre com o custo atual dos produtos.\n"
        "\n"
        "5 - Essas quantidades são baixadas do estoque a cada kit vendido.\n"
        "\n"
        "6 - Na tela de vendas, digite o código do kit precedido de \"*\":\n"
        "        ex: *A001\n");
}

} // namespace orlena
