/*
 * Runs the payables screen, which is keyed on the title number. Leaving the number field looks it
 * up with FindTitle: a title on file is shown and its ID, number and stored settlement are kept,
 * while an unknown number either becomes a new title (if the operator agrees) or resets the
 * screen. F6 and "Limpar Baixa" move m_mode to Settling, or through the reversal field to
 * Reversing. Confirm maps the mode to a TitleAct, passes the raw field texts to ConfirmTitle and
 * then calls startOver. Each action first calls numberSettled, and TitleSearch lists every title
 * with a hidden ID column and returns the ID chosen.
 */
#include "finance/payablescreens.h"

#include "common/dates.h"
#include "common/numberformat.h"
#include "stock/supplierscreens.h"
#include "ui/accessgate.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/messagebox.h"
#include "ui/registry.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace orlena {

namespace {

void Notice(const QString &text, QWidget *parent)
{
    ShowMessageBox(QStringLiteral("ATENÇÃO"), text, QStringLiteral("1"), QString(), parent);
}

bool Ask(const QString &text, QWidget *parent)
{
    // True only when the box answers "S"; any other answer, including closing the box, counts as
    // no.
    return ShowMessageBox(QStringLiteral("ATENÇÃO"), text, QStringLiteral("2"), QString(), parent) == QLatin1String("S");
}

// A positive `chars` caps the length and sizes the field one character wider than that. Zero or
// less leaves both the length and the width at their defaults.
QLineEdit *Line(const char *name, int chars, const QString &tip, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (chars > 0) {
        e->setMaxLength(chars);
        e->setFixedWidth(WidthForChars(e, chars + 1));
    }
    e->setToolTip(tip);
    return e;
}

QLineEdit *DateLine(const char *name, const QString &tip, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    // The width of nine characters is meant for the masked short date that DateMask sets up.
    DateMask(e);
    e->setFixedWidth(WidthForChars(e, 9));
    e->setToolTip(tip);
    return e;
}

QLineEdit *MoneyLine(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setAlignment(Qt::AlignRight);
    // Up to 16 characters can be typed, but only about 12 are shown at a time.
    e->setMaxLength(16);
    e->setFixedWidth(WidthForChars(e, 12));
    DecimalCommaField(e);
    return e;
}

// Formats the amount with two decimals and trims blanks, so the field shows the bare number.
QString Amount(const Money &m) { return FormatNumber(QStringLiteral("0.00"), m.toDouble()).trimmed(); }

} // namespace

QString PayablesScreen::HelpText()
{
    // The text starts with an empty string, so the help opens with a blank line.
    return QStringList{QString(),
                       QStringLiteral("Voce deve lancar as duplicatas descritas em cada nota que receber "),
                       QStringLiteral("ex: NF 10001 c/3 duplicatas dup: 10001-A, 10002-B, 10001-C "),
                       QStringLiteral("infomrar o codigo do fornrcedor, emissao e vencimento de cada duplicata "),
                       QString(),
                       QStringLiteral("no caso de conta de energia por exemplo "),
                       QStringLiteral("Conta do mes de julho de 2010 "),
                       QStringLiteral("a duplicata voce faz assim "),
                       QStringLiteral("ENER072010 <- ENER (Energia) 07 (mes) 2010 (o ano) "),
                       QStringLiteral("e preenche o restante, codigo do fornecedor, emissao evencimento e valor")}
        .join(QLatin1Char('\n'));
}

PayablesScreen::PayablesScreen(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral("Arquivo de Duplicatas"));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Contas a Pagar"));

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    // Adds a right-aligned label and returns it, so a caller can keep it; the "Estorno" caption is
    // kept this way so it can be hidden with its field.
    const auto caption = [&](const QString &text, int row, int column) {
        auto *l = new QLabel(text, this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, row, column);
        return l;
    };
    // Puts up to three widgets in one row, left-aligned, with a stretch so they never spread
    // across the cell.
    const auto pair = [&](QWidget *a, QWidget *b, QWidget *c = nullptr) {
        auto *row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(a);
        if (b)
            row->addWidget(b);
        if (c)
            row->addWidget(c);
        row->addStretch();
        return row;
    };

    // The cap of 15 matches ConfirmTitle, which refuses any number longer than 15 characters.
    m_number = Line("duplicata", 15, QStringLiteral("Informe o numero do titulo"), this);
    ForceUpperCase(m_number);
    TellWhenCut(m_number, QStringLiteral("Duplicata"));
    m_search = new QToolButton(this);
    m_search->setObjectName(QStringLiteral("f9"));
    m_search->setText(QStringLiteral("F9/"));
    m_search->setToolTip(QStringLiteral("Localizar duplicata no arquivo"));
    // With no focus, Tab and Enter never stop on the search button; it is reached by click or F9.
    m_search->setFocusPolicy(Qt::NoFocus);
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("situacao"));
    QFont bold = m_state->font();
    bold.setBold(true);
    m_state->setFont(bold);
    m_state->setMinimumWidth(WidthForChars(m_state, 20));
    caption(QStringLiteral("Duplicata"), 0, 0);
    grid->addLayout(pair(m_number, m_search, m_state), 0, 1, 1, 5);

    m_code = Line("codigo", 9, QString(), this);
    m_supplierLookup = LookupButton("fornecedor_ver", QStringLiteral("Localizar fornecedor no arquivo"), this);
    // The name is capped at 30 characters, the same cut codeLeft and lookUpSupplier apply to a
    // supplier's name.
    m_name = Line("fornecedor", 30, QStringLiteral("Informe o nome do fornecedor"), this);
    ForceUpperCase(m_name);
    TellWhenCut(m_name, QStringLiteral("Fornecedor"));
    caption(QStringLiteral("Codigo"), 1, 0);
    grid->addLayout(pair(m_code, m_supplierLookup), 1, 1);
    caption(QStringLiteral("Fornecedor"), 1, 2);
    grid->addWidget(m_name, 1, 3, 1, 3);

    m_issued = DateLine("emissao", QStringLiteral("Data da emissão do titulo"), this);
    m_due = DateLine("vencimento", QStringLiteral("Vencimento do Titulo"), this);
    m_settled = DateLine("baixa", QString(), this);
    caption(QStringLiteral("Emissao"), 2, 0);
    grid->addWidget(m_issued, 2, 1);
    caption(QStringLiteral("Vencimento"), 2, 2);
    grid->addWidget(m_due, 2, 3);
    caption(QStringLiteral("Baixa"), 2, 4);
    grid->addWidget(m_settled, 2, 5);

    // Three characters, the width of the code at the head of each "Banco de Tipos" choice.
    m_type = Line("tipo", 3, QString(), this);
    m_types = new QComboBox(this);
    m_types->setObjectName(QStringLiteral("bancodetipos"));
    m_types->setPlaceholderText(QStringLiteral("Banco de Tipos"));
    m_types->setMinimumWidth(WidthForChars(m_types, 24));
    m_bank = Line("banco", 10, QString(), this);
    ForceUpperCase(m_bank);
    caption(QStringLiteral("Tipo"), 3, 0);
    grid->addLayout(pair(m_type, m_types, m_bank), 3, 1, 1, 5);

    m_value = MoneyLine("valor", this);
    m_interest = MoneyLine("juros", this);
    caption(QStringLiteral("Valor"), 4, 0);
    grid->addWidget(m_value, 4, 1);
    caption(QStringLiteral("Juros"), 4, 2);
    grid->addWidget(m_interest, 4, 3);

    // "Limpar Baixa" asks here for the day the settlement is undone.
    m_reversal = DateLine("estorno", QStringLiteral("Data do estorno da baixa"), this);
    // Kept so that clearSettlement, the number field's entry handler and the constructor can show
    // or hide it together with m_reversal.
    m_reversalCaption = caption(QStringLiteral("Estorno"), 4, 4);
    grid->addWidget(m_reversal, 4, 5);
    grid->setColumnStretch(6, 1);
    frame.body()->addLayout(grid);

    m_helpPanel = new QFrame(this);
    m_helpPanel->setObjectName(QStringLiteral("ajuda"));
    m_helpPanel->setFrameShape(QFrame::StyledPanel);
    auto *helpColumn = new QVBoxLayout(m_helpPanel);
    auto *helpText = new QLabel(HelpText(), m_helpPanel);
    helpText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    helpColumn->addWidget(helpText);
    auto *close = new QPushButton(QStringLiteral("Fechar"), m_helpPanel);
    close->setObjectName(QStringLiteral("fechar"));
    close->setAutoDefault(false);
    EnterPresses(close, close);
    helpColumn->addWidget(close, 0, Qt::AlignRight);
    frame.body()->addWidget(m_helpPanel);
    frame.body()->addStretch();

    m_settle = frame.addButton(QStringLiteral("F6/&Baixar"), "baixar");
    m_settle->setToolTip(QStringLiteral("Baixar titulo"));
    m_confirm = frame.addButton(QStringLiteral("F7/Con&firmar"), "confirmar");
    m_confirm->setToolTip(QStringLiteral("Confirmar cadastro/alteração"));
    m_return = frame.addButton(QStringLiteral("F8/&Retornar"), "retornar");
    m_return->setToolTip(QStringLiteral("Retornar ao menu principal"));
    frame.buttonsFromLeft();
    m_help = frame.addButton(QStringLiteral("Ajuda"), "ajuda");
    m_help->setToolTip(QStringLiteral("Como lançar as duplicatas (F1)"));
    m_help->setMinimumWidth(70);
    m_clearSettlement = frame.addButton(QStringLiteral("Limpar Baixa"), "limparbaixa");
    m_clearSettlement->setToolTip(QStringLiteral("Extornar baixa"));
    m_delete = frame.addButton(QStringLiteral("&Excluir"), "excluir");

    // Enter walks the fields in this order; the number and the code say first what they found.
    EnterWalk({m_name, m_issued, m_due, m_settled, m_type, m_types, m_bank, m_value, m_interest});
    // Enter in the last field goes to the confirm button, so a second Enter confirms.
    EnterMovesTo(m_interest, m_confirm);
    setTabOrder(m_number, m_code);
    setTabOrder(m_code, m_name);
    setTabOrder(m_interest, m_settle);
    // `byEnter` means focus is still on the field when the handler runs; the handlers treat that
    // as leaving by Enter, and a Tab or click as having already moved focus elsewhere.
    WhenLeft(m_number, [this] { numberLeft(focusWidget() == m_number); });
    WhenLeft(m_code, [this] { codeLeft(focusWidget() == m_code); });
    WhenLeft(m_reversal, [this] { reversalLeft(focusWidget() == m_reversal); });
    WhenEntered(m_number, [this] {
        // Back at the number, an undoing not confirmed is dropped.
        if (m_mode == Mode::Reversing) {
            m_mode = Mode::None;
            // The Baixa field was emptied when the reversal began, so the stored settlement is put
            // back.
            SetFieldDate(m_settled, m_storedSettlement);
            m_state->clear();
        }
        m_reversal->hide();
        m_reversalCaption->hide();
    });
    WhenFocusLeaves(m_types, [this] {
        // Only a real choice copies the first three characters, the code, into the type field;
        // with no choice (index -1) the typed type stays.
        if (m_types->currentIndex() >= 0)
            m_type->setText(m_types->currentText().left(3));
    });
    // The event filter only watches these four fields, so the space-to-clear rule applies to dates
    // only.
    for (QLineEdit *date : {m_issued, m_due, m_settled, m_reversal})
        date->installEventFilter(this);

    const auto key = [this](Qt::Key k, auto slot) {
        // Each shortcut is owned by the dialog and works wherever focus is inside it.
        connect(new QShortcut(QKeySequence(k), this), &QShortcut::activated, this, slot);
    };
    key(Qt::Key_F6, [this] { settle(); });
    key(Qt::Key_F7, [this] { confirm(); });
    key(Qt::Key_F8, [this] { reject(); });
    key(Qt::Key_F9, [this] { searchTitle(); });
    // F1 only shows the panel, while the Help button also moves focus to its "Fechar" button.
    key(Qt::Key_F1, [this] { m_helpPanel->show(); });
    // The supplier lookup from the keyboard, as its button does.
    key(Qt::Key_F4, [this] { lookUpSupplier(); });
    connect(m_search, &QToolButton::clicked, this, [this] { searchTitle(); });
    connect(m_supplierLookup, &QToolButton::clicked, this, [this] { lookUpSupplier(); });
    connect(m_settle, &QPushButton::clicked, this, [this] { settle(); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(); });
    connect(m_return, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_clearSettlement, &QPushButton::clicked, this, [this] { clearSettlement(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteTitle(); });
    connect(m_help, &QPushButton::clicked, this, [this] {
        m_helpPanel->show();
        m_helpPanel->findChild<QPushButton *>(QStringLiteral("fechar"))->setFocus();
    });
    connect(close, &QPushButton::clicked, this, [this] {
        m_helpPanel->hide();
        m_number->setFocus();
    });

    // If the codes fail to load, the failure is shown and the screen still opens with an empty
    // choice list.
    try {
        m_types->addItems(SettlementCodeChoices(m_session.main()));
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    // No choice is selected at the start, so the "Banco de Tipos" placeholder shows and leaving
    // the list copies nothing.
    m_types->setCurrentIndex(-1);
    m_helpPanel->hide();
    m_reversal->hide();
    m_reversalCaption->hide();
    resize(720, sizeHint().height());
    m_number->setFocus();
}

bool PayablesScreen::eventFilter(QObject *watched, QEvent *event)
{
    // A blank typed in a date field empties it.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        // Any watched line edit is one of the date fields. Returning true swallows the space so it
        // never reaches the input mask.
        if (auto *date = qobject_cast<QLineEdit *>(watched)) {
            date->clear();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Leaves the number, the mode and the found ID alone; those are reset by startOver or set by the
// caller.
void PayablesScreen::clearFields()
{
    for (QLineEdit *e : {m_code, m_name, m_issued, m_due, m_settled, m_type, m_bank, m_value, m_interest, m_reversal})
        e->clear();
    m_types->setCurrentIndex(-1);
    // With no stored settlement, settle and clearSettlement see the shown title as unsettled.
    m_storedSettlement = QDate();
}

void PayablesScreen::startOver()
{
    m_mode = Mode::None;
    m_foundId = 0;
    // Emptying m_lookedUp forces the next exit from the number field to look the number up again,
    // even if the same number is typed.
    m_lookedUp.clear();
    m_number->clear();
    clearFields();
    m_state->clear();
    m_number->setFocus();
}

// Fills every field from the stored title. The combo is cleared so the type field shows the stored
// code, not an old choice.
void PayablesScreen::showTitle(const PayableTitle &t)
{
    m_number->setText(t.number);
    m_code->setText(QString::number(t.supplier));
    m_name->setText(t.name.trimmed());
    m_value->setText(Amount(t.value));
    m_interest->setText(Amount(t.interest));
    m_type->setText(QString::number(t.type));
    m_types->setCurrentIndex(-1);
    m_bank->setText(t.bank.trimmed());
    SetFieldDate(m_issued, t.issued);
    SetFieldDate(m_due, t.due);
    SetFieldDate(m_settled, t.settled);
    m_reversal->clear();
    // These three values are what settle, clearSettlement, confirm and deleteTitle check before
    // acting.
    m_storedSettlement = t.settled;
    m_foundId = t.id;
    m_lookedUp = t.number;
}

// Runs when the number field is left. An empty number sends Enter to "Retornar", and a number
// already looked up only moves on. Any other number is searched: if found, it is shown. If not,
// the operator is asked whether to register it. For example, "ENER072010" not on file with a yes
// answer gives Registering, ID 0, blank fields and "Novo título".
void PayablesScreen::numberLeft(bool byEnter)
{
    const QString number = m_number->text().trimmed();
    if (number.isEmpty()) {
        if (byEnter)
            m_return->setFocus();
        return;
    }
    if (number == m_lookedUp) {
        if (byEnter)
            m_code->setFocus();
        return;
    }
    std::optional<PayableTitle> title;
    try {
        title = FindTitle(m_session.main(), number);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        // On a read failure, focus returns to the number so the lookup can be tried again.
        m_number->setFocus();
        return;
    }
    if (title) {
        // A title on file is never registered a second time by this confirm.
        if (m_mode == Mode::Registering)
            m_mode = Mode::None;
        showTitle(*title);
        // A settle started before the number changed stays in force and now applies to the title
        // just found.
        m_state->setText(m_mode == Mode::Settling ? QStringLiteral("Baixando") : QString());
        if (byEnter)
            m_code->setFocus();
        return;
    }
    if (!Ask(TitleNotFoundQuestion(), this)) {
        // Declining also empties the number, so nothing of the unknown number stays on screen.
        startOver();
        return;
    }
    m_mode = Mode::Registering;
    // ID 0 tells confirm that no stored title is being changed.
    m_foundId = 0;
    m_lookedUp = number;
    clearFields();
    m_state->setText(QStringLiteral("Novo título"));
    m_code->setFocus();
}

bool PayablesScreen::numberSettled()
{
    if (m_number->text().trimmed() == m_lookedUp)
        return true;
    numberLeft(true);
    return false;
}

void PayablesScreen::codeLeft(bool byEnter)
{
    // Only a new title has its supplier checked when the field is left. For edits, ConfirmTitle
    // does the check when confirming.
    if (m_mode != Mode::Registering) {
        if (byEnter)
            m_name->setFocus();
        return;
    }
    // Going back to the number (to type another one) needs no supplier yet.
    if (!byEnter && QApplication::focusWidget() == m_number)
        return;
    std::optional<QString> name;
    try {
        // An empty or non-numeric code gives no number, so no name is read and the "not
        // registered" notice shows, the same as for an unknown code.
        if (const std::optional<int> code = CodeNumber(m_code->text()))
            name = SupplierName(m_session.main(), *code);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return;
    }
    if (!name) {
        Notice(SupplierNotFoundText(), this);
        m_code->setFocus();
        m_code->selectAll();
        return;
    }
    // Cut to 30 characters to fit the name field's maximum length.
    m_name->setText(name->left(30));
    if (byEnter)
        m_name->setFocus();
}

void PayablesScreen::lookUpSupplier()
{
    // A cancelled picker changes nothing.
    const std::optional<int> code = PickSupplier(m_session.main(), this);
    if (!code)
        return;
    try {
        // A picked code whose supplier has no name leaves the code and name fields as they were.
        if (const std::optional<QString> name = SupplierName(m_session.main(), *code)) {
            m_code->setText(QString::number(*code));
            m_name->setText(name->left(30));
        }
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return;
    }
    m_name->setFocus();
}

// Picks a title in "Localiza Duplicatas" and shows it. A title deleted in the meantime
// (TitleWithId gives nothing) leaves the screen as it was.
void PayablesScreen::searchTitle()
{
    const std::optional<int> id = TitleSearch::choose(m_session.main(), this);
    if (!id)
        return;
    std::optional<PayableTitle> title;
    try {
        title = TitleWithId(m_session.main(), *id);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return;
    }
    if (!title)
        return;
    // The title chosen is the one a confirm stores: never a new one under its number.
    if (m_mode == Mode::Registering || m_mode == Mode::Reversing)
        m_mode = Mode::None;
    showTitle(*title);
    m_state->setText(m_mode == Mode::Settling ? QStringLiteral("Baixando") : QString());
    m_code->setFocus();
}

// Only puts the screen into settling and sends focus to Baixa. The settlement is stored on confirm
// with the date typed there.
void PayablesScreen::settle()
{
    if (!numberSettled())
        return;
    if (m_foundId == 0) {
        Notice(QStringLiteral("Localize o título a baixar (F9)."), this);
        m_number->setFocus();
        return;
    }
    // Checked against the settlement as stored, not the Baixa field, which the operator may have
    // edited.
    if (m_storedSettlement.isValid()) {
        Notice(QStringLiteral("O título %1 já foi baixado em %2.").arg(m_lookedUp, ShortDateText(m_storedSettlement)),
               this);
        return;
    }
    m_mode = Mode::Settling;
    m_state->setText(QStringLiteral("Baixando"));
    m_settled->setFocus();
    m_settled->selectAll();
}

// Only opens the reversal date, set to today. The mode becomes Reversing only once reversalLeft
// accepts a valid date.
void PayablesScreen::clearSettlement()
{
    if (!numberSettled())
        return;
    if (m_foundId == 0 || !m_storedSettlement.isValid()) {
        Notice(m_foundId == 0 ? QStringLiteral("Localize o título baixado (F9).")
                              : QStringLiteral("O título %1 não está baixado.").arg(m_lookedUp),
               this);
        return;
    }
    m_reversalCaption->show();
    m_reversal->show();
    SetFieldDate(m_reversal, QDate::currentDate());
    m_reversal->setFocus();
    m_reversal->selectAll();
}

void PayablesScreen::reversalLeft(bool byEnter)
{
    // Leaving a hidden field means no reversal is in progress, so nothing happens.
    if (m_reversal->isHidden())
        return;
    // An invalid date left by click or Tab is dropped without a word; only Enter warns and keeps
    // focus here.
    if (!FieldDate(m_reversal)) {
        if (!byEnter)
            return; // going back to the number drops the undoing
        Notice(WrongDateText(), this);
        m_reversal->setFocus();
        m_reversal->selectAll();
        return;
    }
    // Emptying Baixa shows the title as unsettled, which is what confirming the reversal will
    // store.
    m_settled->clear();
    m_mode = Mode::Reversing;
    m_state->setText(QStringLiteral("Estornando a baixa"));
    if (byEnter)
        m_confirm->setFocus();
}

void PayablesScreen::confirm()
{
    // An empty number has nothing to act on, so focus goes back to it.
    if (m_number->text().trimmed().isEmpty()) {
        m_number->setFocus();
        return;
    }
    if (!numberSettled())
        return;
    TitleAct act = TitleAct::Edit;
    switch (m_mode) {
    case Mode::None: act = TitleAct::Edit; break;
    case Mode::Registering: act = TitleAct::Register; break;
    case Mode::Settling: act = TitleAct::Settle; break;
    case Mode::Reversing: act = TitleAct::Reverse; break;
    }
    // The texts are passed as typed; ConfirmTitle parses and validates them. The reversal date is
    // sent only for Reverse, and every other act gets an empty one.
    TitleInput in{m_number->text(), m_code->text(), m_name->text(),     m_issued->text(),   m_due->text(),
                  m_settled->text(), m_type->text(), m_bank->text(),    m_value->text(),    m_interest->text(),
                  act == TitleAct::Reverse ? m_reversal->text() : QString()};
    try {
        ConfirmTitle(*m_session.connections, act, m_foundId, in);
    } catch (const AccountRefused &r) {
        // On a refusal the fields stay as they are, so the operator can correct them and confirm
        // again; only success resets the screen.
        Notice(r.text, this);
        return;
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return;
    }
    startOver();
}

void PayablesScreen::deleteTitle()
{
    if (!numberSettled())
        return;
    if (m_foundId == 0) {
        Notice(QStringLiteral("Localize o título a excluir (F9)."), this);
        m_number->setFocus();
        return;
    }
    // Deleting needs the master check. After the found-title check, every outcome (deleted, not
    // found, cancelled, failed or unauthorized) ends in startOver.
    if (GateMasterCheck(m_session, this)) {
        if (Ask(QStringLiteral("Deseja Excluir Este Titulo ?"), this)) {
            try {
                // False means another desk removed the title after it was shown here.
                if (!DeleteTitle(*m_session.connections, m_foundId))
                    Notice(QStringLiteral("O título %1 já não está no arquivo.").arg(m_lookedUp), this);
            } catch (const std::exception &e) {
                ShowFailure(e, this);
            }
        }
    } else {
        ShowUnauthorized(this);
    }
    startOver();
}

// --- Title search -------------------------------------------------------------------------

namespace {
// The sixth column holds the title's ID. It is hidden, and it is the column handed to
// LookupDialog, whose cell choose reads back as the chosen code.
constexpr int IdColumn = 5;
}

TitleSearch::TitleSearch(const QSqlDatabase &main, QWidget *parent)
    : LookupDialog({QStringLiteral("Localiza Duplicatas"), QStringLiteral("Pesquisa Titulos"), QStringLiteral("Duplicata"),
                    QStringLiteral("Numero do titulo"), true, true, false, false, QString()},
                   {{QStringLiteral("DUPLICATA")},
                    {QStringLiteral("NOME")},
                    {QStringLiteral("EMISSAO")},
                    {QStringLiteral("VENCIMENTO")},
                    {QStringLiteral("VALOR"), Qt::AlignRight | Qt::AlignVCenter},
                    {QStringLiteral("ID")}},
                   IdColumn, parent)
{
    m_locate = new QPushButton(QStringLiteral("&Localiza"), this);
    m_locate->setObjectName(QStringLiteral("localiza"));
    m_locate->setAutoDefault(false);
    searchEdit()->setMaxLength(15);
    // The Localiza button joins the first row of the body, but only when that row is a horizontal
    // layout.
    if (auto *row = qobject_cast<QHBoxLayout *>(body()->itemAt(0)->layout()))
        row->addWidget(m_locate);
    connect(m_locate, &QPushButton::clicked, this, [this] {
        locate(searchEdit()->text());
        grid()->setFocus();
    });
    QList<QStringList> rows;
    try {
        // Rows come in AllTitles' order, by number, so locate finds the first title in that order.
        for (const PayableTitle &t : AllTitles(main))
            rows << QStringList{t.number,
                                t.name.trimmed(),
                                t.issued.isValid() ? ShortDateText(t.issued) : QString(),
                                t.due.isValid() ? ShortDateText(t.due) : QString(),
                                FormatNumber(QStringLiteral("#,##0.00"), t.value.toDouble()),
                                QString::number(t.id)};
    } catch (const std::exception &e) {
        // If loading fails, the failure is shown and the search opens with an empty grid.
        ShowFailure(e, this);
    }
    this->rows()->setRows(rows);
    grid()->setColumnHidden(IdColumn, true);
    grid()->resizeColumnsToContents();
    // The name column takes whatever width the other, content-sized, columns leave.
    grid()->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    searchEdit()->setFocus();
}

// Matches the whole number shown in the first column exactly, not its start. A miss leaves the
// cursor where it was.
bool TitleSearch::locate(const QString &number)
{
    const QString wanted = number.trimmed();
    for (int row = 0; row < rows()->rowCount(); ++row) {
        if (rows()->cell(row, 0) == wanted) {
            setCurrentRow(row);
            return true;
        }
    }
    return false;
}

bool TitleSearch::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in "Duplicata" locates, then the grid takes the keys (a second Enter chooses).
    if (watched == searchEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            locate(searchEdit()->text());
    }
    return LookupDialog::eventFilter(watched, event);
}

std::optional<int> TitleSearch::choose(const QSqlDatabase &main, QWidget *parent)
{
    // Modal. How the dialog closes is ignored, and only the ID cell it hands back counts.
    TitleSearch search(main, parent);
    search.exec();
    // An empty or non-numeric cell gives nothing.
    return CodeNumber(search.chosenCode());
}

} // namespace orlena
