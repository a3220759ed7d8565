/*
 * Runs the stock-movement dialog. The operator types or scans a product code, and the product is
 * looked up and shown with its balance. Date, history, direction (0 issue, 1 entry), quantity and,
 * on an entry, value and supplier are then walked field by field with Enter. Each leave handler
 * checks its field and moves focus on only when Enter left it, so Tab and mouse clicks don't jump
 * ahead. m_product holds the product last found, and confirm() records against it only while the
 * code field still names it. Codes from the serial reader are gathered per burst and go through
 * the same product lookup.
 */
#include "stock/stockmovescreen.h"

#include "common/numberformat.h"
#include "platform/catalog.h"
#include "platform/codereader.h"
#include "stock/productscreens.h"
#include "stock/products.h"
#include "stock/suppliers.h"
#include "stock/supplierscreens.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/messagebox.h"
#include "ui/registry.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace orlena {

namespace {

// Shown beside the movement field until a valid 0 or 1 is typed; showProduct puts it back for each
// product loaded.
const QString MovementChoiceText = QStringLiteral("(0) Saida / (1) Entrada");
const QString WrongDateText = QStringLiteral("|        Data Incorreta....       |");

// A product without a cost or price leaves its field blank rather than showing zero.
QString moneyText(const std::optional<Money> &m)
{
    return m ? m->text() : QString();
}

// The caption FormRows put beside a field.
QLabel *captionOf(QWidget *field)
{
    // Searches the whole window for the label whose buddy is this field; nullptr when none is
    // found, and the caller then toggles only the field.
    for (QLabel *l : field->window()->findChildren<QLabel *>())
        if (l->buddy() == field)
            return l;
    return nullptr;
}

} // namespace

StockMoveScreen::StockMoveScreen(Session &session, QWidget *parent)
    : QDialog(parent), m_session(session), m_reader(new CodeReader(this))
{
    setWindowTitle(QStringLiteral("Movimenta Estoque"));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Movimentação de Estoque"));
    const QSqlDatabase main = m_session.main();
    FormRows rows(this);

    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("produto"));
    // The code field's length follows the PRODUTOS.CODIGO column, so a typed code fits what is
    // stored; codesRead checks read codes against this same maximum.
    const int codeWidth = TextWidth(main, QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), 14);
    m_code->setMaxLength(codeWidth);
    m_code->setFixedWidth(WidthForChars(m_code, codeWidth));
    m_code->setToolTip(QStringLiteral("Codigo do Produto"));
    ForceUpperCase(m_code);
    TellWhenCut(m_code, QStringLiteral("Produto"));
    m_productLookup = LookupButton("pesquisaProduto", QStringLiteral("Pesquisa Produto"), this);
    m_name = new QLabel(QStringLiteral("Nome do Produto"), this);
    m_name->setObjectName(QStringLiteral("nomeProduto"));
    m_name->setMinimumWidth(WidthForChars(m_name, 30));
    auto *productRow = new QHBoxLayout;
    productRow->addWidget(m_code);
    productRow->addWidget(m_productLookup);
    productRow->addSpacing(8);
    productRow->addWidget(m_name);
    productRow->addStretch();
    rows.add(QStringLiteral("Produto"), productRow, m_code);

    m_date = new QLineEdit(this);
    m_date->setObjectName(QStringLiteral("data"));
    DateMask(m_date);
    m_date->setFixedWidth(WidthForChars(m_date, 9));
    m_date->setToolTip(QStringLiteral("Data da movimentação"));
    rows.add(QStringLiteral("Data"), m_date);

    // The history field is sized from the ESTFIC.HISTORICO column, where the text is stored.
    const int historyWidth = TextWidth(main, QStringLiteral("ESTFIC"), QStringLiteral("HISTORICO"), 50);
    m_history = rows.line(QStringLiteral("Historico"), historyWidth, "historico");
    m_history->setToolTip(QStringLiteral("Historico da movimentação"));
    ForceUpperCase(m_history);

    m_movement = new QLineEdit(this);
    m_movement->setObjectName(QStringLiteral("codMovimento"));
    // One character: 0 for an issue, 1 for an entry, checked when the field is left and again in
    // confirm.
    m_movement->setMaxLength(1);
    m_movement->setFixedWidth(WidthForChars(m_movement, 2));
    m_movement->setToolTip(QStringLiteral("informe 0 para saida e 1 para entrada "));
    m_movementLabel = new QLabel(MovementChoiceText, this);
    m_movementLabel->setObjectName(QStringLiteral("tipoMovimento"));
    auto *movementRow = new QHBoxLayout;
    movementRow->addWidget(m_movement);
    movementRow->addSpacing(8);
    movementRow->addWidget(m_movementLabel);
    movementRow->addStretch();
    rows.add(QStringLiteral("Cod Movimento"), movementRow, m_movement);

    m_quantity = rows.line(QStringLiteral("Quantidade"), 12, "quantidade");
    m_quantity->setToolTip(QStringLiteral("Informar a quantidade movimentada,  (separar somente a fração)"));
    DecimalCommaField(m_quantity);

    // Kept out of sight: it carries the product's cost for the price the markup proposes.
    m_cost = new QLineEdit(this);
    m_cost->setObjectName(QStringLiteral("custo"));
    m_cost->hide();
    DecimalCommaField(m_cost);

    m_value = rows.line(QStringLiteral("Valor do Serviço"), 12, "valor");
    DecimalCommaField(m_value);

    m_supplier = new QLineEdit(this);
    m_supplier->setObjectName(QStringLiteral("fornecedor"));
    m_supplier->setMaxLength(9);
    m_supplier->setFixedWidth(WidthForChars(m_supplier, 8));
    m_supplierLookup = LookupButton("pesquisaFornecedor", QStringLiteral("Pesquisa Fornecedor"), this);
    m_change = new QLabel(this);
    m_change->setObjectName(QStringLiteral("troca"));
    auto *supplierRow = new QHBoxLayout;
    supplierRow->addWidget(m_supplier);
    supplierRow->addWidget(m_supplierLookup);
    supplierRow->addSpacing(8);
    supplierRow->addWidget(m_change);
    supplierRow->addStretch();
    rows.add(QStringLiteral("Fornecedor"), supplierRow, m_supplier);
    frame.body()->addLayout(rows.layout());

    auto *stockRow = new QHBoxLayout;
    auto *stockCaption = new QLabel(QStringLiteral("Estoque Atual"), this);
    m_stock = new QLabel(QStringLiteral("0.0"), this);
    m_stock->setObjectName(QStringLiteral("estoqueAtual"));
    m_stock->setMinimumWidth(WidthForChars(m_stock, 14));
    QFont bold = m_stock->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    m_stock->setFont(bold);
    stockCaption->setFont(bold);
    stockRow->addWidget(stockCaption);
    stockRow->addSpacing(12);
    stockRow->addWidget(m_stock);
    stockRow->addStretch();
    frame.body()->addLayout(stockRow);

    m_readerNote = new QLabel(this);
    m_readerNote->setObjectName(QStringLiteral("leitor"));
    m_readerNote->setWordWrap(true);
    frame.body()->addWidget(m_readerNote);
    frame.body()->addStretch();

    m_confirm = frame.addButton(QStringLiteral("&Confirme"), "confirme");
    m_confirm->setToolTip(QStringLiteral("Confirmar a movimentação"));
    m_back = frame.addButton(QStringLiteral("&Retornar"), "retornar");
    m_back->setToolTip(QStringLiteral("Retornar ao menu principal"));

    // Tab follows the same order as the Enter walk and skips the hidden cost field.
    QWidget::setTabOrder(m_code, m_date);
    QWidget::setTabOrder(m_date, m_history);
    QWidget::setTabOrder(m_history, m_movement);
    QWidget::setTabOrder(m_movement, m_quantity);
    QWidget::setTabOrder(m_quantity, m_value);
    QWidget::setTabOrder(m_value, m_supplier);
    QWidget::setTabOrder(m_supplier, m_confirm);
    QWidget::setTabOrder(m_confirm, m_back);

    // Only the code, movement, quantity and supplier fields are checked on leaving; date, history
    // and value just pass Enter on to the next field.
    WhenEntered(m_code, [this] { productEntered(); });
    WhenLeft(m_code, [this] { productLeft(); });
    EnterMovesTo(m_date, m_history);
    EnterMovesTo(m_history, m_movement);
    WhenLeft(m_movement, [this] { movementLeft(); });
    WhenLeft(m_quantity, [this] { quantityLeft(); });
    EnterMovesTo(m_value, m_supplier);
    WhenLeft(m_supplier, [this] { supplierLeft(); });
    connect(m_productLookup, &QToolButton::clicked, this, [this] { lookUpProduct(); });
    connect(m_supplierLookup, &QToolButton::clicked, this, [this] { lookUpSupplier(); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(); });
    connect(m_back, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_reader, &CodeReader::codeRead, this, [this](const QString &code) {
        // The codes of one burst are taken together once the burst is in: the last one counts.
        if (m_codesRead.isEmpty())
            QTimer::singleShot(0, this, [this] { codesRead(); });
        // The timer is scheduled only while the list is empty, so one burst leads to a single
        // codesRead call however many codes it carries.
        m_codesRead << code;
    });
    connect(m_reader, &CodeReader::noiseDropped, this, [this](int bytes) {
        m_readerNote->setText(QStringLiteral("Leitor: %1 bytes sem código válido foram ignorados.").arg(bytes));
    });

    // Hidden at the start; setEntryFields and movementLeft show it again.
    m_supplierLookup->hide();
    m_code->setFocus();
    resize(620, 400);
}

StockMoveScreen::~StockMoveScreen() = default;

bool StockMoveScreen::readerOn() const
{
    return m_reader->isReading();
}

void StockMoveScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show goes on, so showing the dialog again doesn't restart the reader.
    if (m_shown)
        return;
    m_shown = true;
    // A message about the port waits until the screen is up and taking keys.
    if (m_session.reader.ReaderEnabled.trimmed().toUpper() == QLatin1String("S"))
        QTimer::singleShot(0, this, [this] { startReader(); });
}

void StockMoveScreen::done(int result)
{
    // Accept, reject and Escape all end here, so the serial port is stopped however the dialog
    // closes.
    m_reader->stop();
    QDialog::done(result);
}

void StockMoveScreen::startReader()
{
    const ReaderValues &r = m_session.reader;
    // start returns an empty text when the port opens and the reason otherwise; the reason is
    // shown and the note records the reader as off.
    const QString problem = m_reader->start({r.ReaderPort, r.ReaderSpeed, r.ReaderParity, r.ReaderDataBits, r.ReaderStopBits});
    if (!problem.isEmpty()) {
        notice(problem);
        m_readerNote->setText(QStringLiteral("Leitor de código desligado."));
        return;
    }
    m_readerNote->setText(QStringLiteral("Leitor de código ligado na porta ") + r.ReaderPort + QLatin1Char('.'));
}

void StockMoveScreen::codesRead()
{
    // Takes the pending codes and empties the list, so codes arriving after this schedule a fresh
    // call.
    const QStringList codes = std::exchange(m_codesRead, {});
    if (codes.isEmpty())
        return;
    // A message box open over the screen finishes first; the code waits for it.
    if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != this) {
        m_codesRead = codes;
        QTimer::singleShot(200, this, [this] { codesRead(); });
        return;
    }
    const QString code = codes.last();
    // A code longer than the field's maximum is dropped rather than cut, so a partial code never
    // selects some other product.
    if (code.size() > m_code->maxLength()) {
        m_readerNote->setText(QStringLiteral("Leitor: código \"%1\" maior que %2 caracteres, ignorado.")
                                  .arg(code)
                                  .arg(m_code->maxLength()));
        return;
    }
    m_readerNote->setText(codes.size() == 1
                              ? QStringLiteral("Leitor: %1").arg(code)
                              : QStringLiteral("Leitor: %1 códigos lidos juntos (%2); ficou o último.")
                                    .arg(codes.size())
                                    .arg(codes.join(QStringLiteral(", "))));
    // showProduct(false) loads the product but leaves focus on the code, since no Enter walk is
    // under way.
    m_code->setText(code.toUpper());
    m_code->setFocus();
    showProduct(false);
}

void StockMoveScreen::notice(const QString &text)
{
    ShowMessageBox(QStringLiteral("ATENÇÃO"), text, QStringLiteral("1"), QString(), this);
}

void StockMoveScreen::keepFocus(QLineEdit *field)
{
    field->setFocus(Qt::OtherFocusReason);
    // Selecting the text lets the operator overwrite a refused value just by typing.
    field->selectAll();
}

void StockMoveScreen::setEntryFields(bool visible)
{
    // Value and supplier apply only to entries; their captions are found by buddy, so on an issue
    // the whole rows disappear.
    for (QWidget *w : {static_cast<QWidget *>(m_value), static_cast<QWidget *>(m_supplier)}) {
        w->setVisible(visible);
        if (QLabel *caption = captionOf(w))
            caption->setVisible(visible);
    }
    m_supplierLookup->setVisible(visible);
    m_change->setVisible(visible);
}

void StockMoveScreen::productEntered()
{
    // Coming back to the code field resets what belonged to the previous product and makes the
    // fields editable again, so a new product starts from its own supplier and balance.
    m_supplierLookup->hide();
    m_supplier->clear();
    m_change->clear();
    m_stock->setText(QStringLiteral("0.0"));
    for (QLineEdit *e : {m_movement, m_cost, m_value})
        e->setReadOnly(false);
}

void StockMoveScreen::productLeft()
{
    // Focus still on the field means Enter left it; only then does the walk move focus on.
    const bool byEnter = focusWidget() == m_code;
    showProduct(byEnter);
}

void StockMoveScreen::showProduct(bool byEnter)
{
    m_movementLabel->setText(MovementChoiceText);
    // Every movement field is cleared, date and direction included, so nothing typed for one
    // product is recorded against another.
    for (QLineEdit *e : {m_history, m_quantity, m_cost, m_value, m_date, m_movement})
        e->clear();
    setEntryFields(true);
    m_product.reset();
    const QString code = m_code->text().trimmed();
    // The trimmed code is written back, so confirm compares the same text that was looked up.
    m_code->setText(code);
    if (code.isEmpty()) {
        m_name->setText(QStringLiteral("Nome do Produto"));
        m_stock->setText(QStringLiteral("0.0"));
        // Enter on an empty code moves focus to the Retornar button.
        if (byEnter)
            m_back->setFocus();
        return;
    }
    try {
        m_product = FindMovementProduct(m_session.main(), code);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        keepFocus(m_code);
        return;
    }
    if (!m_product) {
        m_name->setText(QString());
        m_stock->setText(QStringLiteral("0.0"));
        notice(ProductNotFoundText());
        keepFocus(m_code);
        return;
    }
    m_name->setText(m_product->name);
    // The cost goes to the hidden field for the markup proposal in quantityLeft; the price fills
    // the value field as the default for an entry.
    m_cost->setText(moneyText(m_product->cost));
    m_value->setText(moneyText(m_product->price));
    m_supplier->setText(m_product->supplier);
    m_change->clear();
    m_stock->setText(FormatNumber(QStringLiteral("#,##0.000"), m_product->balance));
    if (byEnter)
        m_date->setFocus();
}

void StockMoveScreen::lookUpProduct()
{
    // The chosen code is only placed in the field; the product loads when the code field is left,
    // and the name stays cleared until then.
    const QString code = ProductLookup::choose(m_session.main(), this);
    m_code->setText(code);
    m_name->clear();
    m_code->setFocus();
}

void StockMoveScreen::movementLeft()
{
    const bool byEnter = focusWidget() == m_movement;
    // Only 0 and 1 pass; anything else, empty included, keeps focus here however the field was
    // left.
    const QString code = m_movement->text().trimmed();
    if (code == QLatin1String("1")) {
        m_movementLabel->setText(QStringLiteral("Entrada"));
        setEntryFields(true);
        m_supplierLookup->show();
    } else if (code == QLatin1String("0")) {
        m_movementLabel->setText(QStringLiteral("Saida"));
        setEntryFields(false);
    } else {
        keepFocus(m_movement);
        return;
    }
    if (byEnter)
        m_quantity->setFocus();
}

void StockMoveScreen::quantityLeft()
{
    if (focusWidget() != m_quantity)
        return; // left with the mouse or Tab: nothing to walk
    // An issue has no value or supplier, so Enter goes straight to Confirme.
    if (m_movement->text().trimmed() == QLatin1String("0")) {
        m_confirm->setFocus();
        return;
    }
    // Enter passes through the cost on its way to the value: the price the markup proposes.
    try {
        // A markup of 0 or an unreadable cost leaves the value as loaded. Example: a cost of 10,00
        // with a markup of 30 proposes 13,00. The proposal replaces the value each time Enter
        // leaves the quantity.
        const int markup = CompanyMarkup(m_session.main());
        if (markup != 0)
            if (const std::optional<Money> cost = Money::Parse(m_cost->text()))
                m_value->setText(MarkupPrice(*cost, markup).text());
    } catch (const std::exception &e) {
        // A failure reading the markup is shown, but the walk still reaches the value.
        ShowFailure(e, this);
    }
    m_value->setFocus();
    m_value->selectAll();
}

void StockMoveScreen::supplierLeft()
{
    const bool byEnter = focusWidget() == m_supplier;
    const QString typed = m_supplier->text().trimmed();
    // Empty or 0 means no supplier and is accepted as it is.
    if (!typed.isEmpty() && typed != QLatin1String("0")) {
        std::optional<QString> name;
        try {
            // Text that isn't a code number leaves name empty and is refused like an unknown
            // supplier.
            if (const std::optional<int> code = CodeNumber(typed))
                name = SupplierName(m_session.main(), *code);
        } catch (const std::exception &e) {
            ShowFailure(e, this);
            keepFocus(m_supplier);
            return;
        }
        if (!name) {
            notice(SupplierNotLocatedText());
            // The refused code is replaced by the product's own supplier, or emptied when no
            // product is loaded.
            m_supplier->setText(m_product ? m_product->supplier : QString());
            keepFocus(m_supplier);
            return;
        }
    }
    if (byEnter)
        m_confirm->setFocus();
}

void StockMoveScreen::lookUpSupplier()
{
    // A cancelled pick changes nothing.
    const std::optional<int> code = PickSupplier(m_session.main(), this);
    if (!code)
        return;
    try {
        // The "Troca:" label names the new supplier; an unknown code leaves the field as it was.
        if (const std::optional<QString> name = SupplierName(m_session.main(), *code)) {
            m_change->setText(QStringLiteral("Troca: ") + *name);
            m_supplier->setText(QString::number(*code));
        }
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    // Focus returns to the supplier field, so leaving it checks the code again.
    m_supplier->setFocus();
}

void StockMoveScreen::confirm()
{
    const QString code = m_code->text().trimmed();
    // The movement goes to the product whose code stands in the field: a code changed since the
    // product was found is looked up again before anything is stored.
    if (!m_product || code.isEmpty() || code != m_product->code.trimmed()) {
        showProduct(false);
        if (m_product)
            m_date->setFocus();
        else if (code.isEmpty()) {
            notice(QStringLiteral("Informe o produto a movimentar."));
            keepFocus(m_code);
        }
        return;
    }
    const QString kind = m_movement->text().trimmed();
    if (kind != QLatin1String("0") && kind != QLatin1String("1")) {
        notice(QStringLiteral("Informe o Cod Movimento: 0 para saida, 1 para entrada."));
        keepFocus(m_movement);
        return;
    }
    double quantity = 0;
    try {
        // MovementQuantity refuses zero, negatives and unreadable text; its message is shown and
        // focus returns to the quantity.
        quantity = MovementQuantity(m_quantity->text());
    } catch (const InputRefused &e) {
        notice(e.text);
        keepFocus(m_quantity);
        return;
    }
    // A date typed wrong is said, not stored as no date; an empty date is stored as none.
    QDate date;
    // The mask's slashes are removed, so an untouched date field counts as empty.
    const QString dateDigits = m_date->text().remove(QLatin1Char('/')).trimmed();
    if (!dateDigits.isEmpty()) {
        const std::optional<QDate> typed = FieldDate(m_date);
        if (!typed) {
            notice(WrongDateText);
            keepFocus(m_date);
            return;
        }
        date = *typed;
    }
    const bool entry = kind == QLatin1String("1");
    // The value typed is the cost as well from here on.
    m_cost->setText(m_value->text());
    std::optional<Money> value;
    // An empty value records no value, which leaves the product's prices alone. Unreadable text is
    // refused only on an entry; on an issue it is dropped and recorded as no value.
    if (!m_value->text().trimmed().isEmpty()) {
        value = Money::Parse(m_value->text());
        if (!value && entry) {
            notice(QStringLiteral("O campo \"Valor do Serviço\" deve conter um valor (por exemplo 12,50)."));
            keepFocus(m_value);
            return;
        }
    }
    // A supplier that isn't a code number is shown as 0.
    if (!CodeNumber(m_supplier->text().trimmed()))
        m_supplier->setText(QStringLiteral("0"));
    try {
        RecordStockMovement(*m_session.connections,
                            {m_product->code, date, m_history->text(),
                             entry ? StockDirection::Entry : StockDirection::Issue, quantity, value});
    } catch (const InputRefused &e) {
        notice(e.text);
        // A refusal naming QUANT returns to the quantity; any other, such as a product no longer
        // on file, returns to the code.
        keepFocus(e.column == QLatin1String("QUANT") ? m_quantity : m_code);
        return;
    } catch (const std::exception &e) {
        // Nothing was stored: the fields stay as typed to try again.
        ShowFailure(e, this);
        return;
    }
    // After a stored movement, the product and its amounts are cleared for the next one. Focus on
    // the code then clears the supplier, and the next product shown clears the history and
    // direction.
    for (QLineEdit *e : {m_code, m_quantity, m_cost, m_value, m_date})
        e->clear();
    m_product.reset();
    m_name->setText(QStringLiteral("Nome do Produto"));
    m_code->setFocus();
}

} // namespace orlena
