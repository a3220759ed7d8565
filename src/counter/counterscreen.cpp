#include "counter/counterscreen.h"

#include "cash/cashscreens.h"
#include "clients/clientscreens.h"
#include "common/numberformat.h"
#include "counter/closingscreen.h"
#include "counter/comandadialogs.h"
#include "counter/countersetupscreen.h"
#include "counter/reprintscreen.h"
#include "data/calculated.h"
#include "staff/staffscreens.h"
#include "stock/kitscreens.h"
#include "stock/productscreens.h"
#include "ui/accessgate.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/messagebox.h"
#include "ui/registry.h"
#include "ui/ribbon.h"
#include "ui/rowsmodel.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace orlena {

namespace {

const QString Title = QStringLiteral("ATENÇÃO");
const QString CashClosedText = QStringLiteral("|       Caixa Fechado...  Favor Abrir primeiro o Caixa.       |");
const QString NotFoundText = QStringLiteral("Produto não Localizado ");
const QString NumberHint = QStringLiteral("Digite N para numeração automatica");
const QString ItemHint = QStringLiteral("Digite 0 [zero] para pesquisar produto");

// The captions of the ribbon: the tab's three groups, in order.
const char *const SalesGroup[] = {"Agenda de Serviços",  "Pesquisa Produto",   "Trocar Cliente",
                                  "Excluir Serviço",     "Trocar Atendente",   "Excluir Lançamento",
                                  "Pesquisa Composição", "Cliente p/periodo"};
const char *const CashGroup[] = {"Abrir / Fechar mov. Caixa", "Imprimir Mov Caixa", "Reimprimir Cupom",
                                 "Configuração do Cupom"};

QLabel *captionOver(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

QTableView *readOnlyGrid(QStandardItemModel *model, const char *objectName, QWidget *parent)
{
    QTableView *grid = ReadOnlyGrid(model, objectName, parent);
    grid->setAlternatingRowColors(true);
    return grid;
}

QStandardItem *cell(const QString &text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *item = new QStandardItem(text);
    item->setTextAlignment(align);
    return item;
}

QStandardItem *numberCell(const QString &text)
{
    return cell(text, Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

CounterScreen::CounterScreen(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral("Orlena - Controle de Vendas e Serviços"));
    setModal(true);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(6);
    buildRibbon();
    outer->addWidget(m_ribbon);
    outer->addWidget(buildEntryBand());
    auto *columns = new QSplitter(Qt::Horizontal, this);
    columns->addWidget(buildLeftColumn());
    columns->addWidget(buildRightColumn());
    columns->setStretchFactor(0, 2);
    columns->setStretchFactor(1, 5);
    columns->setChildrenCollapsible(false);
    outer->addWidget(columns, 1);

    auto *refreshKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_A), this);
    connect(refreshKey, &QShortcut::activated, this, [this] { refresh(); });

    resize(1100, 720);
    open();
}

CounterScreen::~CounterScreen() = default;

void CounterScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_opened) {
        m_opened = true;
        setWindowState(windowState() | Qt::WindowMaximized);
        // Messages wait until the screen is up and taking keys: a box shown while the dialog
        // is still being shown would stand between the screen and its own event loop.
        QTimer::singleShot(0, this, [this] {
            m_ready = true;
            if (m_cash.number == 0 && focusWidget() == m_number)
                numberEntered();
        });
    }
}

// ---------------------------------------------------------------------------------------------
// Layout

void CounterScreen::buildRibbon()
{
    m_ribbon = new Ribbon(this);
    const QString tab = QStringLiteral("Serviços");
    m_ribbon->addTab(tab);
    auto add = [&](const char *caption, const char *icon, std::function<void()> action) {
        QToolButton *b = m_ribbon->addButton(tab, QString::fromUtf8(caption), QIcon::fromTheme(QLatin1String(icon)));
        if (action)
            connect(b, &QToolButton::clicked, this, [this, action] {
                try {
                    action();
                } catch (const std::exception &e) {
                    ShowFailure(e, this);
                }
            });
        else {
            // The screen it opens belongs to a part of the program this installation lacks.
            b->setEnabled(false);
            b->setToolTip(QStringLiteral("Ainda não disponível"));
        }
        return b;
    };
    add(SalesGroup[0], "x-office-calendar", nullptr);
    add(SalesGroup[1], "system-search", [this] { searchProduct(); });
    add(SalesGroup[2], "system-users", [this] { changeClient(); });
    add(SalesGroup[3], "edit-delete", [this] { deleteComanda(); });
    add(SalesGroup[4], "user-info", [this] { changeAttendant(); });
    add(SalesGroup[5], "list-remove", [this] { deleteLine(); });
    add(SalesGroup[6], "edit-find", [this] { searchKit(); });
    add(SalesGroup[7], "x-office-address-book", nullptr);
    add(CashGroup[0], "system-lock-screen", [this] { cashCommand(); });
    add(CashGroup[1], "document-print", nullptr);
    add(CashGroup[2], "document-print-preview", [this] {
        ReceiptReprintScreen screen(m_session, this);
        screen.exec();
    });
    add(CashGroup[3], "preferences-system", [this] {
        CounterSetupScreen screen(m_session, this);
        screen.exec();
    });
    add("Sair de Vendas", "application-exit", [this] { reject(); });
}

QWidget *CounterScreen::buildEntryBand()
{
    auto *band = new QWidget(this);
    auto *grid = new QGridLayout(band);
    grid->setContentsMargins(4, 0, 4, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    auto field = [&](int column, const QString &caption, int chars, const char *name, const QString &hint) {
        auto *edit = new QLineEdit(band);
        edit->setObjectName(QLatin1String(name));
        edit->setFixedWidth(WidthForChars(edit, chars));
        edit->setToolTip(hint);
        ForceUpperCase(edit);
        grid->addWidget(captionOver(caption, band), 0, column);
        grid->addWidget(edit, 1, column);
        return edit;
    };
    m_number = field(0, QStringLiteral("Serviço Num."), 8, "numero", QStringLiteral("Digite N para Numeração Automatica"));
    m_attendant = field(1, QStringLiteral("Atendimento"), 6, "atendente", QString());
    m_item = field(2, QStringLiteral("Cod Prod/Serv ( 0 Pesq.)"), 16, "item",
                   QStringLiteral("Tecle 0 [Zero] para procurar produto ou o Codigo do produto"));
    m_quantity = field(3, QStringLiteral("Quant."), 7, "quantidade", QStringLiteral("Informe a quantidade vendida"));
    m_price = field(4, QStringLiteral("Preço"), 10, "preco", QStringLiteral("Informe o valor vendido"));
    m_return = field(5, QStringLiteral("Retornar"), 2, "retornar", QString());
    m_return->setMaxLength(1);
    for (QLineEdit *number : {m_quantity, m_price}) {
        number->setAlignment(Qt::AlignRight);
        DecimalCommaField(number);
    }
    m_quantity->setText(QStringLiteral("1"));
    m_return->setText(QStringLiteral("N"));
    m_ok = new QPushButton(QStringLiteral("&OK [F4]"), band);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setToolTip(QStringLiteral("Confirma a venda"));
    m_ok->setAutoDefault(false);
    EnterPresses(m_ok, m_ok);
    grid->addWidget(m_ok, 1, 6);
    grid->setColumnStretch(7, 1);

    m_itemName = new QLabel(band);
    m_itemName->setObjectName(QStringLiteral("nomeitem"));
    QFont big = m_itemName->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    m_itemName->setFont(big);
    m_itemName->setStyleSheet(QStringLiteral("color: #0b4f6c;"));
    grid->addWidget(m_itemName, 2, 0, 1, 8);

    // What happens as the cursor walks the band. The leave actions are installed before the
    // Enter moves, so that Enter first moves the focus and the leaving then runs once.
    WhenEntered(m_number, [this] { numberEntered(); });
    WhenLeft(m_number, [this] { selectOrOpen(); });
    WhenLeft(m_attendant, [this] {
        if (m_attendant->text().trimmed().isEmpty())
            m_attendant->setText(QStringLiteral("1"));
    });
    WhenEntered(m_item, [this] { itemEntered(); });
    WhenLeft(m_item, [this] { lookUpItem(); });
    WhenEntered(m_quantity, [this] {
        if (m_cash.number == 0)
            m_number->setFocus(Qt::OtherFocusReason);
    });
    WhenLeft(m_return, [this] {
        if (m_return->text() != QLatin1String("S"))
            m_return->setText(QStringLiteral("N"));
    });
    EnterMovesTo(m_number, m_attendant);
    EnterMovesTo(m_attendant, m_item);
    EnterMovesTo(m_item, m_quantity);
    EnterMovesTo(m_quantity, m_price);
    EnterMovesTo(m_price, m_return);
    EnterPresses(m_return, m_ok);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        try {
            addLine();
        } catch (const std::exception &e) {
            ShowFailure(e, this);
        }
    });
    return band;
}

QWidget *CounterScreen::buildLeftColumn()
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(captionOver(QStringLiteral("Controle de Serviços"), column));
    m_comandaModel = new QStandardItemModel(0, 2, this);
    m_comandaModel->setHorizontalHeaderLabels({QStringLiteral("SERV,"), QStringLiteral("CLIENTE")});
    m_comandaGrid = readOnlyGrid(m_comandaModel, "comandas", column);
    m_comandaGrid->horizontalHeader()->setStretchLastSection(true);
    m_comandaGrid->setColumnWidth(0, WidthForChars(m_comandaGrid, 6));
    layout->addWidget(m_comandaGrid, 3);
    // A double click's first release is a click already: it shows the comanda once.
    connect(m_comandaGrid, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.row() < m_comandas.size())
            showComanda(m_comandas.at(index.row()).number);
    });

    layout->addWidget(captionOver(QStringLiteral("Controle de Clientes"), column));
    m_memo = new QPlainTextEdit(column);
    m_memo->setObjectName(QStringLiteral("memocliente"));
    m_memo->setReadOnly(true);
    layout->addWidget(m_memo, 2);

    layout->addWidget(captionOver(QStringLiteral("Quem Atendeu o cliente p/ultimo"), column));
    m_history = new QListWidget(column);
    m_history->setObjectName(QStringLiteral("historico"));
    m_history->setFocusPolicy(Qt::NoFocus);
    m_history->setMaximumHeight(m_history->fontMetrics().height() * 5 + 12);
    layout->addWidget(m_history);
    return column;
}

QWidget *CounterScreen::buildRightColumn()
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    m_caption = captionOver(QString(), column);
    m_caption->setObjectName(QStringLiteral("titulo"));
    layout->addWidget(m_caption);
    m_lineModel = new QStandardItemModel(0, 4, this);
    m_lineModel->setHorizontalHeaderLabels(
        {QStringLiteral("CODIGO             NOME"), QStringLiteral("QUANT"), QStringLiteral("VALOR"), QStringLiteral("TOTAL")});
    m_lineGrid = readOnlyGrid(m_lineModel, "itens", column);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_lineGrid->setFont(mono);
    // The title of the code-and-name column is itself padded text: it lines up over the cells
    // only left-aligned and in their monospace font.
    m_lineModel->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont monoBold = mono;
    monoBold.setBold(true);
    m_lineModel->horizontalHeaderItem(0)->setFont(monoBold);
    m_lineGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 4; ++c)
        m_lineGrid->setColumnWidth(c, WidthForChars(m_lineGrid, 10));
    layout->addWidget(m_lineGrid, 1);
    connect(m_lineGrid, &QTableView::doubleClicked, this, [this] {
        if (m_header)
            showComanda(m_header->number);
    });

    // The footer: who, the register, the total and the way to the closing.
    auto *footer = new QFrame(column);
    footer->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(footer);
    m_company = captionOver(m_session.company.CompanyName, footer);
    m_company->setObjectName(QStringLiteral("empresa"));
    m_cashFlag = captionOver(QString(), footer);
    m_cashFlag->setObjectName(QStringLiteral("estadocaixa"));
    m_cashCaption = new QLabel(footer);
    m_cashCaption->setObjectName(QStringLiteral("caixa"));
    grid->addWidget(m_company, 0, 0);
    grid->addWidget(m_cashFlag, 1, 0);
    grid->addWidget(m_cashCaption, 2, 0);
    auto *totalCaption = captionOver(QStringLiteral("TOTAL"), footer);
    m_total = new QLabel(footer);
    m_total->setObjectName(QStringLiteral("total"));
    QFont big = m_total->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    big.setFamily(mono.family());
    m_total->setFont(big);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(totalCaption, 0, 1, Qt::AlignRight);
    grid->addWidget(m_total, 1, 1, 2, 1);
    m_closePayment = new QPushButton(QStringLiteral("Fechar Pagamento"), footer);
    m_closePayment->setObjectName(QStringLiteral("fecharpagamento"));
    m_closePayment->setAutoDefault(false);
    m_closePayment->setMinimumHeight(48);
    EnterPresses(m_closePayment, m_closePayment);
    grid->addWidget(m_closePayment, 0, 2, 3, 1);
    grid->setColumnStretch(0, 1);
    connect(m_closePayment, &QPushButton::clicked, this, [this] {
        try {
            closePayment();
        } catch (const std::exception &e) {
            ShowFailure(e, this);
        }
    });
    layout->addWidget(footer);
    return column;
}

QToolButton *CounterScreen::command(const QString &caption) const
{
    for (QToolButton *b : m_ribbon->buttons(0))
        if (b->accessibleName() == caption)
            return b;
    return nullptr;
}

QStringList CounterScreen::comandaNumbers() const
{
    QStringList numbers;
    for (const ComandaListEntry &c : m_comandas)
        numbers << QString::number(c.number);
    return numbers;
}

// ---------------------------------------------------------------------------------------------
// Messages

void CounterScreen::say(const QString &text)
{
    ShowMessageBox(Title, text, QStringLiteral("1"), QString(), this);
}

bool CounterScreen::ask(const QString &text)
{
    return ShowMessageBox(Title, text, QStringLiteral("2"), QString(), this) == QLatin1String("S");
}

std::optional<int> CounterScreen::typedNumber() const
{
    return CodeNumber(m_number->text());
}

// ---------------------------------------------------------------------------------------------
// Rows and what is shown from them

void CounterScreen::reloadComandas()
{
    m_comandas = OpenComandas(m_session.main());
    m_comandaModel->removeRows(0, m_comandaModel->rowCount());
    for (const ComandaListEntry &c : m_comandas)
        m_comandaModel->appendRow({numberCell(QString::number(c.number)), cell(c.clientName)});
    // The current comanda stays current when it is still open; otherwise the first one is.
    std::optional<ComandaHeader> current;
    if (m_header)
        current = FindComanda(m_session.main(), m_header->number);
    if (!current && !m_comandas.isEmpty())
        current = FindComanda(m_session.main(), m_comandas.first().number);
    makeCurrent(current);
}

void CounterScreen::makeCurrent(const std::optional<ComandaHeader> &header)
{
    m_header = header;
    QString memo;
    if (m_header) {
        for (int r = 0; r < m_comandas.size(); ++r)
            if (m_comandas.at(r).number == m_header->number) {
                m_comandaGrid->selectRow(r);
                break;
            }
        memo = ClientMemo(m_session.main(), m_header->client);
    } else {
        m_comandaGrid->clearSelection();
    }
    m_memo->setPlainText(memo);
}

bool CounterScreen::locate(int number)
{
    std::optional<ComandaHeader> found = FindComanda(m_session.main(), number);
    if (!found)
        return false;
    makeCurrent(found);
    return true;
}

void CounterScreen::selectLines(int number)
{
    m_lines = ComandaLines(m_session.main(), number);
    m_lineModel->removeRows(0, m_lineModel->rowCount());
    for (const ComandaLine &l : m_lines)
        m_lineModel->appendRow({cell(MesaCodigoNome(l.code, l.name)), numberCell(FormatNumber(QStringLiteral("0.00"), l.quantity)),
                                numberCell(FormatNumber(QStringLiteral("0.00"), l.price)),
                                numberCell(FormatNumber(QStringLiteral("0.00"), MesaTot(l.quantity, l.price)))});
    if (!m_lines.isEmpty())
        m_lineGrid->selectRow(m_lines.size() - 1);
}

void CounterScreen::showTotal()
{
    m_total->setText(FormatNumberRight(QStringLiteral("##0.00"), 12, ComandaTotal(m_lines)));
}

void CounterScreen::showCaption(CaptionForm form)
{
    if (!m_header) {
        m_caption->clear();
        return;
    }
    const QString number = FormatNumber(QStringLiteral("0000"), m_header->number);
    const QString attendant = StaffName(m_session.main(), m_header->attendant);
    switch (form) {
    case CaptionForm::Plain:
        m_caption->setText(QStringLiteral("Serviço..:") + number + QStringLiteral("   Atendente: ") + attendant);
        break;
    case CaptionForm::Framed:
        m_caption->setText(QStringLiteral("| Serviço..:") + number + QStringLiteral("   Atendente: ") + attendant
                           + QStringLiteral(" |"));
        break;
    case CaptionForm::WithClient:
        m_caption->setText(QStringLiteral("Servico..:") + number + QStringLiteral(" / Atendente") + attendant
                           + QStringLiteral(" / Cliente:") + CabmesaNomeCliente(m_session.main(), m_header->client));
        break;
    }
}

void CounterScreen::showHistory()
{
    if (!m_header || m_header->client == 0)
        return;
    try {
        const QStringList lines = LastAttendants(m_session.main(), m_header->client);
        m_history->clear();
        m_history->addItems(lines);
    } catch (const std::exception &) {
        // The panel is a reminder for the reception; when it cannot be read it keeps what it showed.
    }
}

void CounterScreen::showItem(const Item &item)
{
    m_item->setText(item.code);
    m_price->setText(FormatNumber(QStringLiteral("0.00"), item.price));
    m_itemName->setText(item.name);
}

// ---------------------------------------------------------------------------------------------
// Operations

void CounterScreen::readCash()
{
    m_cash = ReadCashState(m_session.main());
    m_session.CurrentCashNumber = m_cash.number;
    m_session.CurrentCashDate = m_cash.date;
    m_cashFlag->setText(CounterCashFlag(m_cash));
    m_cashCaption->setText(CounterCashCaption(m_cash));
    m_company->setText(m_session.company.CompanyName);
}

void CounterScreen::open()
{
    try {
        readCash();
        // A counter user of kind "G" launches lines but does not take payments.
        m_closePayment->setEnabled(m_session.OperatorProfile.trimmed().toUpper() != QLatin1String("G"));
        for (QLineEdit *f : {m_item, m_price, m_number, m_attendant})
            f->clear();
        m_quantity->setText(QStringLiteral("1"));
        RemoveDebris(m_session.main());
        reloadComandas(); // the first comanda becomes the current one
        showCurrentComanda();
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    m_number->setFocus(Qt::OtherFocusReason);
}

void CounterScreen::refresh()
{
    try {
        reloadComandas();
        if (m_header) {
            m_number->setText(QString::number(m_header->number));
            selectLines(m_header->number);
        } else {
            selectLines(0);
        }
        showTotal();
        showCaption(CaptionForm::Framed);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
}

void CounterScreen::numberEntered()
{
    if (!m_ready)
        return;
    m_itemName->setText(NumberHint);
    if (m_cash.number == 0)
        say(CashClosedText);
}

void CounterScreen::selectOrOpen()
{
    m_history->clear();
    const QString typed = m_number->text().trimmed();
    // An emptied field keeps the comanda on screen: the item field puts its number back.
    if (typed.isEmpty())
        return;
    const bool automatic = typed == QLatin1String("N");
    try {
        if (automatic)
            m_number->setText(QString::number(NextComandaNumber(m_session.main())));
        const std::optional<int> number = typedNumber();
        if (!number || *number <= 0) {
            m_number->setText(QStringLiteral("0"));
            return;
        }
        selectLines(*number);
        if (m_cash.number == 0) {
            reject();
            return;
        }
        m_total->setText(FormatNumberRight(QStringLiteral("##0.00"), 12, 0));
        if (locate(*number)) {
            m_number->setText(QString::number(m_header->number));
            showTotal();
            showHistory();
        } else if (ask(QStringLiteral("Serviço  não foi aberta, dejesa abrir?"))) {
            if (!openNew(*number, automatic))
                return;
            m_attendant->setFocus(Qt::OtherFocusReason);
        } else {
            m_caption->clear();
            return;
        }
        showCaption(CaptionForm::WithClient);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
}

std::optional<int> CounterScreen::openNew(int number, bool automatic)
{
    const std::optional<int> client = ClientSearch::ChooseClient(this, m_session.main());
    bool ok = false;
    const int attendant = StaffSearch::choose(m_session.main(), this).trimmed().toInt(&ok);
    const int clientCode = client.value_or(1);
    const int attendantCode = ok && attendant > 0 ? attendant : 1;
    for (;;) {
        try {
            OpenComanda(*m_session.connections, number, clientCode, attendantCode);
            break;
        } catch (const ComandaTaken &taken) {
            // Another desk opened this number a moment ago. A number typed by hand names that
            // comanda, so this desk joins it; "N" asked for a new one, so the next free is offered.
            if (!automatic) {
                say(taken.text());
                break;
            }
            if (!ask(taken.text() + QStringLiteral("\r\nAbrir o Serviço %1?").arg(taken.next))) {
                reloadComandas();
                return std::nullopt;
            }
            number = taken.next;
        }
    }
    reloadComandas();
    locate(number);
    m_number->setText(QString::number(number));
    selectLines(number);
    showTotal();
    return number;
}

void CounterScreen::showCurrentComanda()
{
    if (m_header) {
        m_number->setText(QString::number(m_header->number));
        selectLines(m_header->number);
    }
    showTotal();
    showCaption(CaptionForm::Plain);
}

void CounterScreen::itemEntered()
{
    if (m_cash.number == 0) {
        m_number->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (m_number->text().trimmed() == QLatin1String("0"))
        return;
    try {
        if (const std::optional<int> number = typedNumber(); number && locate(*number) && m_header->closed) {
            say(QStringLiteral("|           Serviço Fechado           |\r\n|   Reabrir para novos lançamentos    |"));
            // The cursor only passes through the item field here: leaving it is no item lookup.
            m_passingItem = true;
            m_ok->setFocus(Qt::OtherFocusReason);
            m_passingItem = false;
            return;
        }
        m_itemName->setText(ItemHint);
        showCurrentComanda();
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
}

void CounterScreen::lookUpItem()
{
    if (m_passingItem)
        return;
    const QString typed = m_item->text().trimmed();
    if (typed.isEmpty()) {
        m_number->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        std::optional<Item> item;
        if (typed == QLatin1String("0")) {
            const QString code = ProductLookup::choose(m_session.main(), this);
            if (code.trimmed().isEmpty())
                return; // nothing to choose from
            item = ItemFromLookup(m_session.main(), code);
        } else {
            item = FindItem(m_session.main(), typed);
        }
        if (item) {
            showItem(*item);
            return;
        }
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    say(NotFoundText);
    m_item->setFocus(Qt::OtherFocusReason);
}

void CounterScreen::addLine()
{
    const QString code = m_item->text().trimmed();
    NewLine line;
    if (!code.isEmpty()) {
        // A line is stored whole or not at all: every number it needs must be one.
        const std::optional<double> quantity = ParseNumberText(m_quantity->text());
        const std::optional<double> price = ParseNumberText(m_price->text());
        const std::optional<int> staff = CodeNumber(m_attendant->text());
        QLineEdit *wrong = nullptr;
        QString why;
        if (!staff) {
            wrong = m_attendant;
            why = QStringLiteral("Atendimento: informe o código do profissional (um número).");
        } else if (!quantity) {
            wrong = m_quantity;
            why = QStringLiteral("Quant.: informe a quantidade em números.");
        } else if (!price) {
            wrong = m_price;
            why = QStringLiteral("Preço: informe o valor em números.");
        }
        if (wrong) {
            say(why);
            wrong->setFocus(Qt::OtherFocusReason);
            wrong->selectAll();
            return;
        }
        line.code = code;
        line.name = m_itemName->text().left(30);
        line.quantity = *quantity;
        line.price = *price;
        line.staff = *staff;
    }
    line.programReturn = m_return->text() == QLatin1String("S");

    if (line.programReturn) {
        const QString staffName = StaffName(m_session.main(), line.staff);
        ReturnProgramDialog::Shown shown{QDate::currentDate(), m_itemName->text().left(30),
                                          staffName.isEmpty() ? m_attendant->text() : staffName,
                                          m_header ? m_header->client : 0,
                                          m_header ? CabmesaNomeCliente(m_session.main(), m_header->client) : QString()};
        ReturnProgramDialog dialog(m_session, shown, this);
        dialog.exec();
    }

    const std::optional<int> number = typedNumber();
    const std::optional<ComandaHeader> header =
        number && *number != 0 ? FindComanda(m_session.main(), *number) : std::nullopt;
    if (header && !header->closed) {
        // A header was found, so the number field holds a number.
        if (!code.isEmpty()) {
            const AddOutcome outcome = AddLine(*m_session.connections, header->number, line);
            if (outcome == AddOutcome::Added) {
                makeCurrent(header);
                selectLines(header->number);
                showTotal();
                m_item->clear();
                m_price->clear();
                m_quantity->setText(QStringLiteral("1"));
            } else {
                say(QStringLiteral("   Serviço não Localizado....    "));
            }
        } else {
            say(QStringLiteral("|             Serviço não selecionado           |"));
        }
        m_number->clear();
    }
    m_return->setText(QStringLiteral("N"));
    m_number->setFocus(Qt::OtherFocusReason);
}

void CounterScreen::showComanda(int number)
{
    try {
        if (!locate(number))
            return;
        m_number->setText(QString::number(m_header->number));
        selectLines(m_header->number);
        showTotal();
        showCaption(CaptionForm::Framed);
        m_history->clear();
        showHistory();
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
}

void CounterScreen::deleteLine()
{
    if (!ask(QStringLiteral("Deseja Excluir Este Registro ?")))
        return;
    const int row = m_lineGrid->currentIndex().row();
    if (row >= 0 && row < m_lines.size() && !m_lines.at(row).code.trimmed().isEmpty())
        DeleteLine(m_session.main(), m_lines.at(row).id);
    if (m_header) {
        locate(m_header->number);
        m_number->setText(QString::number(m_header->number));
        m_attendant->setText(QString::number(m_header->attendant));
        selectLines(m_header->number);
    }
    showTotal();
    showCaption(CaptionForm::Plain);
    m_number->setFocus(Qt::OtherFocusReason);
}

void CounterScreen::deleteComanda()
{
    if (!ask(QStringLiteral("Deseja Excluir Este Registro ?")))
        return;
    if (m_header && m_header->number != 0) {
        DeleteComandaDialog dialog(m_session,
                                   {m_header->number, m_header->attendant,
                                    CabmesaNomeCliente(m_session.main(), m_header->client), m_total->text()},
                                   this);
        dialog.exec();
    }
    reloadComandas();
    if (m_header) {
        m_number->setText(QString::number(m_header->number));
        selectLines(m_header->number);
    } else {
        m_number->clear();
        selectLines(0);
    }
    showTotal();
    showCaption(CaptionForm::Plain);
}

void CounterScreen::changeClient()
{
    const std::optional<int> client = ClientSearch::ChooseClient(this, m_session.main());
    if (!client || !m_header)
        return;
    ChangeClient(m_session.main(), m_header->number, *client);
    reloadComandas(); // reads the current comanda again, with its new client
    m_history->clear();
    showHistory();
}

void CounterScreen::changeAttendant()
{
    m_attendant->setText(StaffSearch::choose(m_session.main(), this));
    m_attendant->setFocus(Qt::OtherFocusReason);
}

void CounterScreen::searchProduct()
{
    m_item->clear();
    const QString code = ProductLookup::choose(m_session.main(), this);
    try {
        if (const std::optional<Item> item = ItemFromLookup(m_session.main(), code))
            showItem(*item);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    m_item->setFocus(Qt::OtherFocusReason);
}

void CounterScreen::searchKit()
{
    const QString kit = KitLookup::choose(m_session.main(), this).trimmed();
    try {
        if (!kit.isEmpty())
            if (const std::optional<Item> item = ItemFromLookup(m_session.main(), QLatin1Char('*') + kit))
                showItem(*item);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    m_item->setFocus(Qt::OtherFocusReason);
}

void CounterScreen::cashCommand()
{
    if (GateRightCheck(m_session, 1, this)) {
        CashSessionScreen screen(m_session, this);
        screen.exec();
    } else {
        ShowUnauthorized(this);
    }
    // Whatever happened there, the register and the comandas are read again.
    RemoveDebris(m_session.main());
    m_header.reset();
    reloadComandas();
    showCurrentComanda();
    readCash();
}

void CounterScreen::closePayment()
{
    if (m_header)
        m_number->setText(QString::number(m_header->number));
    reloadComandas();
    if (!m_header) {
        say(QStringLiteral("   Serviço não Localizado....    "));
        return;
    }
    selectLines(m_header->number);
    showTotal();

    ReceiptsDialog receipts(m_session, *m_header, this);
    if (receipts.exec() == QDialog::Accepted) {
        const ComandaHeader chosen = receipts.chosen();
        m_number->setText(QString::number(chosen.number));
        if (!locate(chosen.number)) {
            say(QStringLiteral("   Serviço não Localizado....    "));
        } else if (chosen.number == 0) {
            say(QStringLiteral("   Fechar Primeiro a Serviço....    "));
        } else {
            selectLines(chosen.number);
            ClosingScreen closing(m_session, *m_header, m_cash, this);
            closing.exec();
        }
    }
    // What the closing (or another desk) changed is read again.
    reloadComandas();
    selectLines(m_header ? m_header->number : 0);
    showTotal();
    showCaption(CaptionForm::Plain);
    m_number->clear();
    m_number->setFocus(Qt::OtherFocusReason);
}

} // namespace orlena
