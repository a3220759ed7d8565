// The counter's entry band: its fields from the comanda number to "Retornar", and launching a
// line with them — the item checked and looked up as it is typed, the lookups that fill the
// band, and "OK" that stores the line.
#include "counter/counterscreen.h"

#include "common/numberformat.h"
#include "counter/comandadialogs.h"
#include "data/calculated.h"
#include "staff/staffscreens.h"
#include "stock/kitscreens.h"
#include "stock/productscreens.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/registry.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orlena {

namespace {
// Said by refuseItem whenever a typed or chosen code gives no item.
const QString NotFoundText = QStringLiteral("Produto não Localizado ");
// Shown in the name label when the cursor enters the item field of a comanda that is not closed.
const QString ItemHint = QStringLiteral("Digite 0 [zero] para pesquisar produto");
} // namespace

// Builds six captioned fields, the OK button and the big item-name label below them, then wires
// what entering and leaving each field does. The constructor places the band under the ribbon.
QWidget *CounterScreen::buildEntryBand()
{
    auto *band = new QWidget(this);
    auto *grid = new QGridLayout(band);
    grid->setContentsMargins(4, 0, 4, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    // Each field puts its caption in row 0 and its edit in row 1 of the same column. The width
    // fits `chars` characters, and typed text is forced to upper case.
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
    // One letter only: addLine treats exactly "S" as a return program, and leaving the field turns
    // anything else into "N".
    m_return->setMaxLength(1);
    // Both fields take a decimal comma. addLine parses them with ParseQuantity and Money::Parse.
    for (QLineEdit *number : {m_quantity, m_price}) {
        number->setAlignment(Qt::AlignRight);
        DecimalCommaField(number);
    }
    // Quantity starts at 1. addLine and open() put 1 back after a stored line.
    m_quantity->setText(QStringLiteral("1"));
    m_return->setText(QStringLiteral("N"));
    m_ok = new QPushButton(QStringLiteral("&OK [F4]"), band);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setToolTip(QStringLiteral("Confirma a venda"));
    // Not auto-default, so Enter pressed in a field is not taken by the dialog as a press on OK.
    m_ok->setAutoDefault(false);
    EnterPresses(m_ok, m_ok);
    grid->addWidget(m_ok, 1, 6);
    // Only the empty column 7 stretches, which keeps the fixed-width fields packed to the left.
    grid->setColumnStretch(7, 1);

    m_itemName = new QLabel(band);
    m_itemName->setObjectName(QStringLiteral("nomeitem"));
    QFont big = m_itemName->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    m_itemName->setFont(big);
    m_itemName->setStyleSheet(QStringLiteral("color: #0b4f6c;"));
    // The name label spans all eight columns of row 2.
    grid->addWidget(m_itemName, 2, 0, 1, 8);

    // What happens as the cursor walks the band. The leave actions are installed before the
    // Enter moves, so that Enter first moves the focus and the leaving then runs once.
    WhenEntered(m_number, [this] { numberEntered(); });
    // Leaving the number field selects that comanda, or offers to open it.
    WhenLeft(m_number, [this] { selectOrOpen(); });
    WhenLeft(m_attendant, [this] {
        // An empty attendant becomes 1, the same code openNew falls back to.
        if (m_attendant->text().trimmed().isEmpty())
            m_attendant->setText(QStringLiteral("1"));
    });
    WhenEntered(m_item, [this] { itemEntered(); });
    WhenLeft(m_item, [this] { lookUpItem(); });
    WhenEntered(m_quantity, [this] {
        // With the register closed, the quantity field cannot be reached: the cursor goes back to
        // the number.
        if (m_cash.number == 0)
            m_number->setFocus(Qt::OtherFocusReason);
    });
    WhenLeft(m_return, [this] {
        // Anything but "S" becomes "N" on leaving.
        if (m_return->text() != QLatin1String("S"))
            m_return->setText(QStringLiteral("N"));
    });
    EnterMovesTo(m_number, m_attendant);
    EnterMovesTo(m_attendant, m_item);
    EnterMovesTo(m_item, m_quantity);
    EnterMovesTo(m_quantity, m_price);
    EnterMovesTo(m_price, m_return);
    EnterPresses(m_return, m_ok);
    // A failure in addLine is shown in a box instead of leaving the slot.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        try {
            addLine();
        } catch (const std::exception &e) {
            ShowFailure(e, this);
        }
    });
    return band;
}

// m_found records the item shown. lookUpItem and addLine compare its code with the typed code, so
// a line is stored only for the item last shown here.
void CounterScreen::showItem(const Item &item)
{
    m_item->setText(item.code);
    m_price->setText(item.price.text());
    m_itemName->setText(item.name);
    m_found = item;
}

// Needs an open register. A number field left at "0", which selectOrOpen writes for an invalid
// number, skips everything. A typed number that locates a closed comanda is refused. Otherwise the
// hint and the current comanda are shown.
void CounterScreen::itemEntered()
{
    if (m_cash.number == 0) {
        m_number->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (m_number->text().trimmed() == QLatin1String("0"))
        return;
    try {
        // locate makes the typed comanda current even when it is open, so the redisplay below
        // shows it.
        if (const std::optional<int> number = typedNumber(); number && locate(*number) && m_header->closed) {
            say(QStringLiteral("|           Serviço Fechado           |\r\n|   Reabrir para novos lançamentos    |"));
            // The cursor only passes through the item field here: leaving it is no item lookup.
            m_passingItem = true;
            m_ok->setFocus(Qt::OtherFocusReason);
            // The flag covers only this one focus move; later leaves of the item field look up
            // normally.
            m_passingItem = false;
            return;
        }
        m_itemName->setText(ItemHint);
        showCurrentComanda();
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
}

// Runs on leaving the item field. If the code of the shown item is still typed, nothing happens.
// An empty field sends the cursor to the number. "0" opens the product lookup; any other code goes
// to FindItem. A miss or a failure ends in refuseItem.
void CounterScreen::lookUpItem()
{
    if (m_passingItem)
        return;
    const QString typed = m_item->text().trimmed();
    if (m_found && m_found->code == typed)
        return; // found already (by a lookup, or before)
    // Cleared before any lookup, so a stale item never passes addLine's check.
    m_found.reset();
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
        // After the failure is shown, the code is still refused below.
        ShowFailure(e, this);
    }
    refuseItem();
}

// Clearing m_found also makes a later OK refuse the code. Selecting all the text lets the next
// typing replace it.
void CounterScreen::refuseItem()
{
    // The cursor goes back first, so that the message box hands the focus back to the item field.
    m_found.reset();
    m_item->setFocus(Qt::OtherFocusReason);
    say(NotFoundText);
    m_item->setFocus(Qt::OtherFocusReason);
    m_item->selectAll();
}

// With a code, the item must be the one found and attendant, quantity and price must parse,
// checked in that order. For example, attendant "A" and quantity "X" report only the attendant.
// Then the return dialog may run, and the line is stored only in the open comanda the number field
// names.
void CounterScreen::addLine()
{
    const QString code = m_item->text().trimmed();
    NewLine line;
    if (!code.isEmpty()) {
        // A line is only ever added for an item that was found, under the item's own name.
        if (!m_found || m_found->code != code) {
            refuseItem();
            return;
        }
        // A line is stored whole or not at all: every number it needs must be one, of a
        // sensible size.
        const std::optional<double> quantity = ParseQuantity(m_quantity->text());
        const std::optional<Money> price = Money::Parse(m_price->text());
        const std::optional<int> staff = CodeNumber(m_attendant->text());
        QLineEdit *wrong = nullptr;
        QString why;
        if (!staff) {
            wrong = m_attendant;
            why = QStringLiteral("Atendimento: informe o código do profissional (um número).");
        } else if (!quantity) {
            wrong = m_quantity;
            why = QStringLiteral("Quant.: informe a quantidade em números (até 9999,999).");
        } else if (!price) {
            wrong = m_price;
            why = QStringLiteral("Preço: informe o valor em números (até 999999999,99).");
        }
        if (wrong) {
            say(why);
            wrong->setFocus(Qt::OtherFocusReason);
            wrong->selectAll();
            return;
        }
        line.code = code;
        // The stored name keeps at most 30 characters.
        line.name = m_found->name.left(30);
        line.quantity = *quantity;
        line.price = *price;
        line.staff = *staff;
    }
    line.programReturn = m_return->text() == QLatin1String("S");

    if (line.programReturn) {
        // The professional typed in "Atendimento", whether or not an item was given.
        const std::optional<int> typedStaff = CodeNumber(m_attendant->text());
        // If the attendant is no number or has no name, the dialog shows the raw typed text.
        const QString staffName = typedStaff ? AttendantName(m_session.main(), *typedStaff) : QString();
        ReturnProgramDialog::Shown shown{QDate::currentDate(), m_found ? m_found->name.left(30) : QString(),
                                          staffName.isEmpty() ? m_attendant->text() : staffName,
                                          m_header ? m_header->client : 0,
                                          m_header ? CabmesaNomeCliente(m_session.main(), m_header->client) : QString()};
        ReturnProgramDialog dialog(m_session, shown, this);
        dialog.exec();
    }

    const std::optional<int> number = typedNumber();
    // No number, 0, an unknown or a closed comanda give no header here, so nothing is stored and
    // the number field is kept.
    const std::optional<ComandaHeader> header =
        number && *number != 0 ? FindComanda(m_session.main(), *number) : std::nullopt;
    if (header && !header->closed) {
        // A header was found, so the number field holds a number.
        if (!code.isEmpty()) {
            // Any outcome other than Added is reported as comanda not found.
            const AddOutcome outcome = AddLine(*m_session.connections, header->number, line);
            if (outcome == AddOutcome::Added) {
                // After a stored line, the comanda is shown again with its total. The item is
                // cleared and quantity goes back to 1; the attendant stays for the next line.
                makeCurrent(header);
                selectLines(header->number);
                showTotal();
                m_item->clear();
                m_found.reset();
                m_price->clear();
                m_quantity->setText(QStringLiteral("1"));
            } else {
                say(QStringLiteral("   Serviço não Localizado....    "));
            }
        } else {
            say(QStringLiteral("|             Serviço não selecionado           |"));
        }
        // Cleared whenever an open comanda was found, stored or not.
        m_number->clear();
    }
    // Ready for the next line: Retornar back to "N" and the cursor in the number field.
    m_return->setText(QStringLiteral("N"));
    m_number->setFocus(Qt::OtherFocusReason);
}

void CounterScreen::changeAttendant()
{
    // The field takes whatever the search returns, even empty. Leaving the field later turns empty
    // into 1.
    m_attendant->setText(StaffSearch::choose(m_session.main(), this));
    m_attendant->setFocus(Qt::OtherFocusReason);
}

void CounterScreen::searchProduct()
{
    // The field is cleared first, so an empty choice leaves it empty and m_found unused.
    m_item->clear();
    const QString code = ProductLookup::choose(m_session.main(), this);
    try {
        if (const std::optional<Item> item = ItemFromLookup(m_session.main(), code))
            showItem(*item);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    // The cursor returns to the item field; leaving it checks the code against m_found.
    m_item->setFocus(Qt::OtherFocusReason);
}

void CounterScreen::searchKit()
{
    // An empty choice does nothing. A kit is looked up with a '*' before its code; for example,
    // kit 12 is looked up as "*12".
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

} // namespace orlena
