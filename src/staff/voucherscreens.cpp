/*
 * Builds two modal dialogs that share a StaffCodeRow: one records a debit or credit voucher for a
 * professional and offers a receipt, the other previews that professional's statement over a
 * period. The row owns the code field, the search button and the name and balance labels. Leaving
 * the code runs its find(), which fills the labels and remembers the found code; an empty code
 * rejects the whole dialog. VoucherScreen::confirm parses every field through ReadVoucher, stores
 * the voucher, may preview a receipt and then resets the form. StaffStatementScreen::print needs a
 * code the row has already found, then checks both dates before previewing the report.
 */
#include "staff/voucherscreens.h"

#include "common/dates.h"
#include "report/output.h"
#include "staff/staffscreens.h"
#include "staff/vouchers.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/messagebox.h"
#include "ui/registry.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace orlena {

namespace {

// Caption of every notice box here and of the receipt question in confirm().
QString Attention()
{
    return QStringLiteral("ATENÇÃO");
}

// Shows text with the shared caption; the box's answer is not used.
void Notice(const QString &text, QWidget *parent)
{
    ShowMessageBox(Attention(), text, QStringLiteral("1"), QString(), parent);
}

// Adds the back button and wires it to reject the dialog. Each screen hands the returned pointer
// to StaffCodeRow::setBackButton, so moving onto it is not taken as leaving the code.
QPushButton *addBackButton(ScreenFrame &frame, QDialog *dialog)
{
    QPushButton *back = frame.addButton(QStringLiteral("&Retornar"), "retornar");
    back->setToolTip(QStringLiteral("Retorna ao menu Principal"));
    QObject::connect(back, &QPushButton::clicked, dialog, &QDialog::reject);
    return back;
}

} // namespace

// "Codigo do Funcionario" with "Pes&q Func", "Nome do Funcionario" and "Saldo Devedor". Leaving
// the code shows the professional: an empty code closes the screen, an unknown one is told and
// the cursor stays.
class StaffCodeRow : public QObject {
public:
    // Parented to the dialog, so the row object goes with the screen. It adds three rows in this
    // order (code with search, name, balance), and each screen's own rows follow them.
    StaffCodeRow(Session &session, QDialog *screen, FormRows &rows) : QObject(screen), m_session(session), m_screen(screen)
    {
        code = new QLineEdit(screen);
        code->setObjectName(QStringLiteral("codigo"));
        code->setMaxLength(9);
        code->setFixedWidth(WidthForChars(code, 7));
        // Nothing above "9" can be typed: no letters.
        code->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[ -9]*")), code));
        search = new QPushButton(QStringLiteral("Pes&q Func"), screen);
        search->setObjectName(QStringLiteral("pesquisa"));
        search->setToolTip(QStringLiteral("Localizar Garçon / Cadastro"));
        // The search does not take the cursor from the code: leaving the code empty would close
        // the screen.
        search->setFocusPolicy(Qt::NoFocus);
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(code);
        row->addWidget(search);
        row->addStretch();
        rows.add(QStringLiteral("Codigo do Funcionario"), row, code);
        name = new QLabel(screen);
        name->setObjectName(QStringLiteral("nome"));
        name->setMinimumWidth(WidthForChars(name, 30));
        name->setFrameShape(QFrame::StyledPanel);
        rows.add(QStringLiteral("Nome do Funcionario"), name);
        balance = new QLabel(screen);
        balance->setObjectName(QStringLiteral("saldo"));
        balance->setFixedWidth(WidthForChars(balance, 12));
        balance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        balance->setFrameShape(QFrame::StyledPanel);
        rows.add(QStringLiteral("Saldo Devedor"), balance);

        // Whatever StaffSearch::choose returns replaces the typed code and find() runs at once, so
        // an empty result closes the screen just as an empty code does.
        QObject::connect(search, &QPushButton::clicked, screen, [this] {
            code->setText(StaffSearch::choose(m_session.main(), m_screen));
            code->setFocus(Qt::OtherFocusReason);
            find();
        });
        // Until setBackButton is called m_back is null, and every departure from the code runs
        // find().
        WhenFocusLeaves(code, [this] {
            // The way out of the screen is no leaving of the code.
            if (m_back && QApplication::focusWidget() == m_back)
                return;
            find();
        });
    }

    // Both screens call this right after creating their back button.
    void setBackButton(QPushButton *back) { m_back = back; }

    // The professional's code once found, std::nullopt otherwise.
    std::optional<int> staffCode() const { return m_found; }

    // Empties the code and both labels and forgets the found code, so staffCode() reads
    // std::nullopt until the next successful find().
    void clear()
    {
        code->clear();
        name->clear();
        balance->clear();
        m_found.reset();
    }

    // Created in the constructor and owned by the dialog; the screens' accessors hand these
    // pointers out directly.
    QLineEdit *code = nullptr;
    QPushButton *search = nullptr;
    QLabel *name = nullptr;
    QLabel *balance = nullptr;

private:
    // Looks up the trimmed code. Empty rejects the screen. An unreadable or unknown code clears
    // both labels, shows the not-found notice and selects the code for retyping. Any other failure
    // is shown and the cursor returns without selecting.
    void find()
    {
        // Reset first, so a failed lookup never leaves the previous professional's code behind.
        m_found.reset();
        const QString typed = code->text().trimmed();
        if (typed.isEmpty()) {
            m_screen->reject();
            return;
        }
        const std::optional<int> number = CodeNumber(typed);
        try {
            // An unreadable code takes the same path as an unknown one, through the StaffNotFound
            // handler below.
            if (!number)
                throw StaffNotFound(0);
            name->setText(StaffNameOrThrow(m_session.main(), *number));
            balance->setText(BalanceText(StaffBalance(m_session.main(), *number)));
            // Set only after both the name and the balance were read, so staffCode() stays empty
            // if either read throws.
            m_found = number;
        } catch (const StaffNotFound &) {
            name->clear();
            balance->clear();
            Notice(StaffNotFoundText(), m_screen);
            code->setFocus(Qt::OtherFocusReason);
            code->selectAll();
        } catch (const std::exception &e) {
            ShowFailure(e, m_screen);
            code->setFocus(Qt::OtherFocusReason);
        }
    }

    Session &m_session;
    // The dialog this row belongs to: rejected on an empty code and used as parent of every
    // notice.
    QDialog *m_screen;
    QPushButton *m_back = nullptr;
    // print() relies on this to refuse a statement for a code never confirmed by leaving the
    // field.
    std::optional<int> m_found;
};

// --- Controle de débito de funcionário ------------------------------------------------------

VoucherScreen::VoucherScreen(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral(".: Controle de débito de funcionário :."));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Controle de Debito"));
    FormRows rows(this);
    // The staff row is built first, so its rows come before Data, Histórico, Valor and Movimento.
    m_staff = new StaffCodeRow(session, this, rows);
    m_date = new QLineEdit(this);
    m_date->setObjectName(QStringLiteral("data"));
    DateMask(m_date);
    m_date->setFixedWidth(WidthForChars(m_date, 9));
    rows.add(QStringLiteral("Data"), m_date);
    m_history = rows.line(QStringLiteral("Histórico"), 40, "historico");
    m_amount = new QLineEdit(this);
    m_amount->setObjectName(QStringLiteral("valor"));
    m_amount->setMaxLength(14);
    m_amount->setFixedWidth(WidthForChars(m_amount, 12));
    m_amount->setAlignment(Qt::AlignRight);
    DecimalCommaField(m_amount);
    m_kindCaption = new QLabel(QStringLiteral("Debito"), this);
    m_kindCaption->setObjectName(QStringLiteral("tipo"));
    m_kindCaption->setMinimumWidth(WidthForChars(m_kindCaption, 8));
    auto *amountRow = new QHBoxLayout;
    amountRow->setSpacing(8);
    amountRow->addWidget(m_amount);
    amountRow->addWidget(m_kindCaption);
    amountRow->addStretch();
    rows.add(QStringLiteral("Valor"), amountRow, m_amount);
    // Starts as D to match the Debito caption set above; clearFields restores both together.
    m_kind = new QLineEdit(QStringLiteral("D"), this);
    m_kind->setObjectName(QStringLiteral("movimento"));
    m_kind->setMaxLength(1);
    m_kind->setFixedWidth(WidthForChars(m_kind, 3));
    ForceUpperCase(m_kind);
    // One letter D or C in either case, or nothing while typing; VoucherKindText later normalizes
    // whatever is left.
    m_kind->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[DdCc]?")), m_kind));
    rows.add(QStringLiteral("Movimento (D/C)"), m_kind);
    frame.body()->addLayout(rows.layout());
    frame.body()->addStretch();

    m_confirm = frame.addButton(QStringLiteral("Confirme"), "confirme");
    m_staff->setBackButton(addBackButton(frame, this));
    rows.enterWalk(m_confirm);
    // On leaving, the kind is rewritten through VoucherKindText and the caption follows the
    // rewritten text.
    WhenFocusLeaves(m_kind, [this] {
        m_kind->setText(VoucherKindText(m_kind->text()));
        m_kindCaption->setText(VoucherKindCaption(m_kind->text()));
    });
    // While typing, the caption follows each non-empty kind; an emptied field keeps the old
    // caption until focus leaves.
    connect(m_kind, &QLineEdit::textChanged, this, [this](const QString &kind) {
        if (!kind.isEmpty())
            m_kindCaption->setText(VoucherKindCaption(kind));
    });
    connect(m_confirm, &QPushButton::clicked, this, &VoucherScreen::confirm);
    m_staff->code->setFocus();
    resize(560, 330);
}

QLineEdit *VoucherScreen::codeField() const
{
    return m_staff->code;
}

QPushButton *VoucherScreen::searchButton() const
{
    return m_staff->search;
}

QLabel *VoucherScreen::nameLabel() const
{
    return m_staff->name;
}

QLabel *VoucherScreen::balanceLabel() const
{
    return m_staff->balance;
}

void VoucherScreen::confirm()
{
    // Rewritten before parsing, so the field shows the kind that is actually stored.
    const QString kind = VoucherKindText(m_kind->text());
    m_kind->setText(kind);
    const std::optional<Voucher> voucher =
        ReadVoucher(m_staff->code->text(), m_date->text(), m_history->text(), m_amount->text(), kind);
    // Nothing unreadable is stored as something else: the fields keep what was typed, to be
    // put right.
    if (!voucher) {
        // Every field keeps its text; clearFields runs only after a voucher was stored.
        Notice(VoucherErrorText(), this);
        return;
    }
    try {
        StoreVoucher(*m_session.connections, *voucher);
    } catch (const StaffNotFound &) {
        Notice(StaffNotFoundText(), this);
        m_staff->code->setFocus(Qt::OtherFocusReason);
        return;
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return;
    }
    // Only an answer of S previews the receipt; any other answer goes straight to clearing.
    if (ShowMessageBox(Attention(), QStringLiteral("Deseja Imprimir recibo?"), QStringLiteral("2"), QString(), this)
        == QLatin1String("S")) {
        try {
            // The name label is empty when the code was typed but never looked up, so the name is
            // read again by the voucher's code.
            const QString name = m_staff->name->text().isEmpty()
                ? StaffNameOrThrow(m_session.main(), voucher->staffCode)
                : m_staff->name->text();
            // The receipt prints the date field's text as typed, alongside the parsed amount and
            // history.
            report::PreviewOutput(VoucherReceipt(m_session.company, name, voucher->amount, voucher->history,
                                                 m_date->text()),
                                  this);
        } catch (const std::exception &e) {
            ShowFailure(e, this);
        }
    }
    clearFields();
}

// Returns the form to the constructor's state: empty staff row and fields, kind D with its
// caption, cursor on the code.
void VoucherScreen::clearFields()
{
    m_staff->clear();
    m_date->clear();
    m_history->clear();
    m_amount->clear();
    m_kind->setText(QStringLiteral("D"));
    m_kindCaption->setText(VoucherKindCaption(QStringLiteral("D")));
    m_staff->code->setFocus(Qt::OtherFocusReason);
}

// --- Ficha de acompanhamento de débito -------------------------------------------------------

StaffStatementScreen::StaffStatementScreen(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral(".: Ficha de acompanhamento de débito :."));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Ficha de Acompanhamento"));
    FormRows rows(this);
    m_staff = new StaffCodeRow(session, this, rows);
    m_from = new QLineEdit(this);
    m_from->setObjectName(QStringLiteral("de"));
    m_to = new QLineEdit(this);
    m_to->setObjectName(QStringLiteral("ate"));
    // Both period fields get the same date mask and width.
    for (QLineEdit *e : {m_from, m_to}) {
        DateMask(e);
        e->setFixedWidth(WidthForChars(e, 9));
    }
    auto *period = new QHBoxLayout;
    period->setSpacing(8);
    period->addWidget(m_from);
    period->addWidget(new QLabel(QStringLiteral("a"), this));
    period->addWidget(m_to);
    period->addStretch();
    rows.add(QStringLiteral("Período"), period, m_from);
    frame.body()->addLayout(rows.layout());
    frame.body()->addStretch();
    m_print = frame.addButton(QStringLiteral("Imprimir"), "imprimir");
    m_staff->setBackButton(addBackButton(frame, this));
    rows.enterWalk(m_to);
    // Enter and Tab on the second date both lead to Imprimir.
    EnterMovesTo(m_to, m_print);
    QWidget::setTabOrder(m_to, m_print);
    connect(m_print, &QPushButton::clicked, this, &StaffStatementScreen::print);
    m_staff->code->setFocus();
    resize(540, 270);
}

QLineEdit *StaffStatementScreen::codeField() const
{
    return m_staff->code;
}

QLabel *StaffStatementScreen::nameLabel() const
{
    return m_staff->name;
}

QLabel *StaffStatementScreen::balanceLabel() const
{
    return m_staff->balance;
}

// A code typed but not confirmed by leaving the field is refused with the not-found notice.
void StaffStatementScreen::print()
{
    const std::optional<int> code = m_staff->staffCode();
    if (!code) {
        Notice(StaffNotFoundText(), this);
        m_staff->code->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The first date must always parse; it has no blank form.
    const std::optional<QDate> from = FieldDate(m_from);
    // The second date ends the statement when one is typed; left blank, the statement runs to
    // the last movement.
    const bool toTyped = m_to->text().contains(QRegularExpression(QStringLiteral("[0-9]")));
    // A field with no digit at all counts as blank and becomes an engaged optional holding a null
    // QDate, so the check below lets it through. A partly typed date is parsed and may be refused.
    const std::optional<QDate> to = toTyped ? FieldDate(m_to) : std::optional<QDate>(QDate());
    // The first date is checked before the second, so when both are wrong the cursor lands on the
    // first.
    for (auto [field, date] : {std::pair{m_from, from}, std::pair{m_to, to}}) {
        if (!date) {
            Notice(WrongDateText(), this);
            field->setFocus(Qt::OtherFocusReason);
            field->selectAll();
            return;
        }
    }
    try {
        // to may hold a null QDate here, and StaffStatementReport receives it as is.
        report::PreviewOutput(StaffStatementReport(m_session.main(), m_session.company, *code, *from, *to), this);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
}

} // namespace orlena
