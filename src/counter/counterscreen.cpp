/*
 * The counter dialog: a ribbon of commands, the entry band, a left column listing the open
 * comandas with the client memo and last attendants, and a right column with the current comanda's
 * lines, total and "Fechar Pagamento". Shared state is m_cash (the register, from readCash),
 * m_header (the current comanda, or none), and m_comandas and m_lines, which the two grids mirror.
 * Operations mostly follow one order: change the data, reloadComandas (which picks the current
 * comanda), selectLines for its number, then showTotal and showCaption. The constructor builds
 * everything and calls open(). showEvent then maximizes once and lets messages appear only after
 * the event loop runs.
 */
#include "counter/counterscreen.h"

#include "agenda/agendascreen.h"
#include "cash/cashreportscreens.h"
#include "cash/cashscreens.h"
#include "clients/clientcardscreens.h"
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

// The title of every box shown by say and ask.
const QString Title = QStringLiteral("ATENÇÃO");
const QString CashClosedText = QStringLiteral("|       Caixa Fechado...  Favor Abrir primeiro o Caixa.       |");
const QString NumberHint = QStringLiteral("Digite N para numeração automatica");

// The captions of the ribbon: the tab's three groups, in order.
const char *const SalesGroup[] = {"Agenda de Serviços",  "Pesquisa Produto",   "Trocar Cliente",
                                  "Excluir Serviço",     "Trocar Atendente",   "Excluir Lançamento",
                                  "Pesquisa Composição", "Cliente p/periodo"};
// buildRibbon reads both caption arrays by index, so their order decides which button runs which
// action.
const char *const CashGroup[] = {"Abrir / Fechar mov. Caixa", "Imprimir Mov Caixa", "Reimprimir Cupom",
                                 "Configuração do Cupom"};

// The shared read-only grid with alternating row colours added.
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

// Builds ribbon, entry band and two columns in that order, with the columns sharing width 2:5.
// Alt+A rereads everything through refresh. open() runs here, before the dialog is shown, while
// m_ready is still false, so numberEntered stays silent during it.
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
    // m_opened makes the maximizing and the deferred check happen on the first show only, though
    // showEvent comes again after each hide.
    if (!m_opened) {
        m_opened = true;
        setWindowState(windowState() | Qt::WindowMaximized);
        // Messages wait until the screen is up and taking keys: a box shown while the dialog
        // is still being shown would stand between the screen and its own event loop.
        QTimer::singleShot(0, this, [this] {
            m_ready = true;
            // When the register is closed and the cursor is still in the number field, the
            // closed-register message is said now that the loop runs.
            if (m_cash.number == 0 && focusWidget() == m_number)
                numberEntered();
        });
    }
}

// ---------------------------------------------------------------------------------------------
// Layout (the entry band is in counterentry.cpp)

QLabel *CounterScreen::captionOver(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

void CounterScreen::buildRibbon()
{
    m_ribbon = new Ribbon(this);
    const QString tab = QStringLiteral("Serviços");
    m_ribbon->addTab(tab);
    // Every button goes on the one "Serviços" tab. An action that throws is shown in a box instead
    // of leaving the slot. A null action leaves the button disabled.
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
    add(SalesGroup[0], "x-office-calendar", [this] {
        AgendaScreen screen(m_session, this);
        screen.exec();
    });
    add(SalesGroup[1], "system-search", [this] { searchProduct(); });
    add(SalesGroup[2], "system-users", [this] { changeClient(); });
    add(SalesGroup[3], "edit-delete", [this] { deleteComanda(); });
    add(SalesGroup[4], "user-info", [this] { changeAttendant(); });
    add(SalesGroup[5], "list-remove", [this] { deleteLine(); });
    add(SalesGroup[6], "edit-find", [this] { searchKit(); });
    add(SalesGroup[7], "x-office-address-book", [this] {
        ClientCardScreen screen(m_session, this);
        screen.exec();
    });
    add(CashGroup[0], "system-lock-screen", [this] { cashCommand(); });
    add(CashGroup[1], "document-print", [this] { printCash(); });
    add(CashGroup[2], "document-print-preview", [this] {
        ReceiptReprintScreen screen(m_session, this);
        screen.exec();
    });
    add(CashGroup[3], "preferences-system", [this] {
        CounterSetupScreen screen(m_session, this);
        screen.exec();
    });
    // Closes the counter through reject.
    add("Sair de Vendas", "application-exit", [this] { reject(); });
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
        // The row is checked against m_comandas because the list and the model are two copies.
        // reloadComandas rebuilds both together.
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
    // Limits the history list to about five rows of text plus a small margin.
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
    // Four columns, with code and name sharing the first cell through MesaCodigoNome.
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
    // A double click on the lines shows the current comanda again, with framed caption and
    // history.
    connect(m_lineGrid, &QTableView::doubleClicked, this, [this] {
        if (m_header)
            showComanda(m_header->number);
    });

    // The footer: who, the register, the total and the way to the closing.
    auto *footer = new QFrame(column);
    footer->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(footer);
    // Starts from the session's company name; readCash sets it again on each reread.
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
    // open() enables this button depending on the operator profile.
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

// Looks on the first ribbon tab for the button whose accessible name equals caption. Returns
// nullptr when none matches.
QToolButton *CounterScreen::command(const QString &caption) const
{
    for (QToolButton *b : m_ribbon->buttons(0))
        if (b->accessibleName() == caption)
            return b;
    return nullptr;
}

// The numbers of the listed open comandas as text, in list order.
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
    // say shows an information box. ask returns true only when the box answers "S".
    ShowMessageBox(Title, text, QStringLiteral("1"), QString(), this);
}

bool CounterScreen::ask(const QString &text)
{
    return ShowMessageBox(Title, text, QStringLiteral("2"), QString(), this) == QLatin1String("S");
}

std::optional<int> CounterScreen::typedNumber() const
{
    // Empty when the number field does not hold a number.
    return CodeNumber(m_number->text());
}

// ---------------------------------------------------------------------------------------------
// Rows and what is shown from them

void CounterScreen::reloadComandas()
{
    // Rereads the open comandas and rebuilds the left grid. The current comanda stays if
    // FindComanda still finds it. Otherwise the first listed one becomes current, or none when the
    // list is empty.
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

// Sets m_header, selects its row when it is listed, and loads its client memo. With no header the
// selection and the memo are cleared.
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

// On a miss, returns false and leaves the current comanda unchanged.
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
    // Rereads the lines of the number into m_lines and rebuilds the grid, selecting the last row.
    // showTotal sums m_lines, so it must come after this.
    m_lines = ComandaLines(m_session.main(), number);
    m_lineModel->removeRows(0, m_lineModel->rowCount());
    for (const ComandaLine &l : m_lines)
        m_lineModel->appendRow({cell(MesaCodigoNome(l.code, l.name)), numberCell(FormatNumber(QStringLiteral("0.00"), l.quantity)),
                                numberCell(l.price.text()), numberCell(LineTotal(l).text())});
    if (!m_lines.isEmpty())
        m_lineGrid->selectRow(m_lines.size() - 1);
}

void CounterScreen::showTotal()
{
    // The total, right-aligned to a width of 12.
    m_total->setText(FormatNumberRight(QStringLiteral("##0.00"), 12, ComandaTotal(m_lines).toDouble()));
}

// The three forms differ only in text: Plain, Framed with bars, and WithClient, which adds the
// client's name. With no current comanda the caption is cleared.
void CounterScreen::showCaption(CaptionForm form)
{
    if (!m_header) {
        m_caption->clear();
        return;
    }
    const QString number = FormatNumber(QStringLiteral("0000"), m_header->number);
    const QString attendant = AttendantName(m_session.main(), m_header->attendant);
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
    // With no comanda or client 0, the panel keeps what it showed.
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

// ---------------------------------------------------------------------------------------------
// Operations

void CounterScreen::readCash()
{
    // The register's number and date are copied into the session as well as shown in the footer.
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
    // The cursor goes to the number field even when loading failed.
    m_number->setFocus(Qt::OtherFocusReason);
}

void CounterScreen::refresh()
{
    try {
        reloadComandas();
        if (m_header) {
            // refresh also puts the current number back in the field. With none, the lines of 0
            // are shown.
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
    // Silent before the first show has finished, and while selectOrOpen moves the cursor back
    // quietly.
    if (!m_ready || m_quietNumber)
        return;
    m_itemName->setText(NumberHint);
    if (m_cash.number == 0)
        say(CashClosedText);
}

// Runs on leaving the number field. "N" takes NextComandaNumber; for example, with 57 next the
// field shows 57. A non-positive or non-numeric entry becomes "0". A closed register stops here.
// Otherwise the lines of the number are shown and a found comanda becomes current; if none is
// found, the operator is asked whether to open it.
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
        if (m_cash.number == 0) {
            // The counter stays open and says why nothing opens; the cursor waits in the number
            // field (entering it quietly: the message is said once).
            m_number->clear();
            m_quietNumber = true;
            m_number->setFocus(Qt::OtherFocusReason);
            m_quietNumber = false;
            say(CashClosedText);
            return;
        }
        selectLines(*number);
        // The total shows zero first, so a number not yet opened does not show the previous
        // comanda's total.
        m_total->setText(FormatNumberRight(QStringLiteral("##0.00"), 12, 0));
        if (locate(*number)) {
            m_number->setText(QString::number(m_header->number));
            showTotal();
            showHistory();
        } else if (ask(QStringLiteral("Serviço  não foi aberta, dejesa abrir?"))) {
            // openNew returns nothing only when the operator declined the offered next number; the
            // caption then stays as it was.
            if (!openNew(*number, automatic))
                return;
            showHistory();
            m_attendant->setFocus(Qt::OtherFocusReason);
        } else {
            m_caption->clear();
            return;
        }
        // Reached for a found comanda and for one just opened.
        showCaption(CaptionForm::WithClient);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
}

// Opens the comanda after choosing client and attendant. Returns the number opened or joined, or
// nothing when the operator declined a next number.
std::optional<int> CounterScreen::openNew(int number, bool automatic)
{
    const std::optional<int> client = ClientSearch::ChooseClient(this, m_session.main());
    bool ok = false;
    const int attendant = StaffSearch::choose(m_session.main(), this).trimmed().toInt(&ok);
    // No client chosen gives code 1. An attendant that is no positive number gives 1 too.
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
                // The loop ends and the comanda the other desk opened is located below as the
                // current one.
                say(taken.text());
                break;
            }
            if (!ask(taken.text() + QStringLiteral("\r\nAbrir o Serviço %1?").arg(taken.next))) {
                reloadComandas();
                return std::nullopt;
            }
            // The retry uses the number the refusal offered. The loop repeats if that one is taken
            // as well.
            number = taken.next;
        }
    }
    reloadComandas();
    // After the reread, the new or joined comanda is made current.
    locate(number);
    m_number->setText(QString::number(number));
    selectLines(number);
    showTotal();
    return number;
}

// Shows the current comanda's number and lines when there is one. Total and plain caption are
// shown either way.
void CounterScreen::showCurrentComanda()
{
    if (m_header) {
        m_number->setText(QString::number(m_header->number));
        selectLines(m_header->number);
    }
    showTotal();
    showCaption(CaptionForm::Plain);
}

// Called from the grids. An unknown number changes nothing on screen.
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

// Deletes the grid's current line after confirmation, but only when its code is not blank.
// ComandaGone is shown and the list reread; other exceptions reach the ribbon's handler.
// Afterwards the comanda is redisplayed, with the attendant field set to its attendant.
void CounterScreen::deleteLine()
{
    if (!ask(QStringLiteral("Deseja Excluir Este Registro ?")))
        return;
    // The row is -1 when the grid has no current cell, and then nothing is deleted.
    const int row = m_lineGrid->currentIndex().row();
    try {
        if (row >= 0 && row < m_lines.size() && !m_lines.at(row).code.trimmed().isEmpty())
            DeleteLine(m_session.main(), m_lines.at(row).comanda, m_lines.at(row).id);
    } catch (const ComandaGone &e) {
        ShowFailure(e, this); // closed or deleted at another desk: the list is read again below
        reloadComandas();
    }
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
    // The dialog gets the number, attendant, client name and the total as shown. It is only
    // offered for a current comanda with a non-zero number.
    if (m_header && m_header->number != 0) {
        DeleteComandaDialog dialog(m_session,
                                   {m_header->number, m_header->attendant,
                                    CabmesaNomeCliente(m_session.main(), m_header->client), m_total->text()},
                                   this);
        dialog.exec();
    }
    // If the comanda is gone, reloadComandas makes the first listed one current; with none left,
    // the field is cleared and the lines of 0 are shown.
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
    // Nothing of a deleted comanda stays on screen: the item caption and the history belong to
    // the comanda now current.
    m_itemName->clear();
    m_history->clear();
    showHistory();
}

void CounterScreen::changeClient()
{
    // Nothing changes when no client is chosen or no comanda is current.
    const std::optional<int> client = ClientSearch::ChooseClient(this, m_session.main());
    if (!client || !m_header)
        return;
    try {
        ChangeClient(m_session.main(), m_header->number, *client);
    } catch (const ComandaGone &e) {
        ShowFailure(e, this);
    }
    reloadComandas(); // reads the current comanda again, with its new client
    m_history->clear();
    showHistory();
}

void CounterScreen::cashCommand()
{
    // Right 1 gates the register screen. Without it the operator sees the refusal, but the rereads
    // below still run.
    if (GateRightCheck(m_session, 1, this)) {
        CashSessionScreen screen(m_session, this);
        screen.exec();
    } else {
        ShowUnauthorized(this);
    }
    // Whatever happened there, the register and the comandas are read again.
    RemoveDebris(m_session.main());
    // The reset makes reloadComandas choose the first listed comanda instead of keeping the old
    // one.
    m_header.reset();
    reloadComandas();
    showCurrentComanda();
    // The register is read last, so the footer shows the state the register screen left.
    readCash();
}

void CounterScreen::printCash()
{
    // Right 2 gates the daily cash report.
    if (!GateRightCheck(m_session, 2, this)) {
        ShowUnauthorized(this);
        return;
    }
    DailyClosingScreen screen(m_session, this);
    screen.exec();
}

// Rereads the comandas before asking, so another desk's changes count. The receipts dialog chooses
// the comanda. An unfound choice and number 0 are refused with messages. Otherwise locate makes
// the choice current and the closing runs on it. Afterwards everything is reread and the number
// field is cleared.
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
        // A number that is no open comanda sends nothing to the closing.
        const std::optional<ComandaHeader> chosen = receipts.chosen();
        // locate runs first, so a number-0 choice is refused as "not found" unless a comanda 0
        // exists.
        if (!chosen || !locate(chosen->number)) {
            say(QStringLiteral("   Serviço não Localizado....    "));
        } else if (chosen->number == 0) {
            say(QStringLiteral("   Fechar Primeiro a Serviço....    "));
        } else {
            m_number->setText(QString::number(chosen->number));
            selectLines(chosen->number);
            ClosingScreen closing(m_session, *m_header, this);
            closing.exec();
        }
    }
    // What the closing (or another desk) changed is read again.
    reloadComandas();
    // After the closing the current comanda may have changed, or there may be none; then the lines
    // of 0 are shown.
    selectLines(m_header ? m_header->number : 0);
    showTotal();
    showCaption(CaptionForm::Plain);
    m_number->clear();
    m_number->setFocus(Qt::OtherFocusReason);
}

} // namespace orlena
