/*
 * Widgets for three modal dialogs that drive the rules in corrections: the session's expense list,
 * the choice of a product, and that product's movement editor. Each screen reloads its grid from
 * the database into a row list (m_rows), and the grid's current row is mapped back to a record
 * through that list. Typing is possible only in editing mode, switched by setEditing; saving goes
 * through the corrections functions, and any thrown failure is shown without closing the screen.
 * InputRefused is handled apart from other exceptions so the cursor can return to the field that
 * was refused.
 */
#include "cash/correctionscreens.h"

#include "cash/cashsession.h"
#include "common/dates.h"
#include "common/numberformat.h"
#include "stock/products.h"
#include "stock/productscreens.h"
#include "stock/stockmoves.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/messagebox.h"
#include "ui/rowsmodel.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace orlena {

namespace {

void Say(const QString &text, QWidget *parent)
{
    ShowMessageBox(QStringLiteral("ATENÇÃO"), text, QStringLiteral("1"), QString(), parent);
}

QString DateText(const QDate &d)
{
    // An invalid date, the case for a movement stored without one, shows as an empty cell.
    return d.isValid() ? ShortDateText(d) : QString();
}

QString QuantityText(double q)
{
    // Quantities are shown with at most two decimals, as the "0.##" pattern allows.
    return FormatNumber(QStringLiteral("0.##"), q);
}

} // namespace

// --- Expenses --------------------------------------------------------------------------------

void OpenExpenses(Session &session, QWidget *parent)
{
    // The cash state is read once, here. The dialog gets only the session number, so reopening the
    // screen is what picks up a session opened or closed since.
    const CashState cash = ReadCashState(session.main());
    if (!cash.isOpen()) {
        Say(ExpensesCashClosedText(), parent);
        return;
    }
    ExpenseScreen screen(session, cash.number, parent);
    screen.exec();
}

ExpenseScreen::ExpenseScreen(Session &session, int cashSession, QWidget *parent)
    : QDialog(parent), m_session(session), m_cash(cashSession)
{
    setWindowTitle(QStringLiteral("Despesas Diarias"));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Despesas Diaria"));
    m_model = new RowsModel({{QStringLiteral("DATA")},
                             {QStringLiteral("HISTORICO")},
                             {QStringLiteral("VALOR"), Qt::AlignRight | Qt::AlignVCenter}},
                            this);
    m_grid = ReadOnlyGrid(m_model, "despesas", this);
    m_grid->setToolTip(QStringLiteral("Tabela demonstrado as despesas do dia"));
    // Column 1, the history, takes the width left over by the date and amount columns.
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    frame.body()->addWidget(m_grid, 1);

    FormRows rows(this);
    m_history = rows.line(QStringLiteral("Historico"), 40, "historico");
    m_history->setToolTip(QStringLiteral("Expecifique o tipo de despesas"));
    ForceUpperCase(m_history);
    m_amount = rows.line(QStringLiteral("Valor"), 12, "valor");
    m_amount->setToolTip(QStringLiteral("O Valor da despesa"));
    m_amount->setAlignment(Qt::AlignRight);
    // DecimalCommaField is applied so the amount field takes the same decimal-comma form that
    // SaveExpense parses.
    DecimalCommaField(m_amount);
    frame.body()->addLayout(rows.layout());

    m_date = new QLineEdit(this);
    m_date->setObjectName(QStringLiteral("data"));
    DateMask(m_date);
    m_date->setFixedWidth(WidthForChars(m_date, 9));
    m_date->setToolTip(QStringLiteral("Informe a data"));
    SetFieldDate(m_date, QDate::currentDate());
    frame.addToolWidget(m_date);
    m_new = frame.addToolButton(QStringLiteral("&Novo"), "novo");
    m_new->setToolTip(QStringLiteral("Inserir nava despesa"));
    m_change = frame.addToolButton(QStringLiteral("&Alterar"), "alterar");
    m_delete = frame.addToolButton(QStringLiteral("&Excluir"), "excluir");
    m_delete->setToolTip(QStringLiteral("marque na tabela a baixo a despesas e esclua"));
    m_confirm = frame.addToolButton(QStringLiteral("Confirme"), "confirme");
    m_return = frame.addButton(QStringLiteral("&Retornar"), "retornar");
    m_return->setToolTip(QStringLiteral("Retornar ao menu principal"));

    connect(m_new, &QPushButton::clicked, this, &ExpenseScreen::startNew);
    connect(m_change, &QPushButton::clicked, this, &ExpenseScreen::startChange);
    connect(m_delete, &QPushButton::clicked, this, &ExpenseScreen::removeCurrent);
    // When no edit is open, Confirme just puts the cursor back on Novo. A refused save leaves the
    // fields open with what was typed.
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        if (m_editing && !save())
            return;
        setEditing(false);
        m_new->setFocus();
    });
    connect(m_return, &QPushButton::clicked, this, &ExpenseScreen::leave);
    EnterMovesTo(m_history, m_amount);
    // Enter in the amount saves only while an edit is open. Once disabled, the field cannot save a
    // second time.
    connect(m_amount, &QLineEdit::returnPressed, this, [this] {
        if (!m_editing || !save())
            return;
        setEditing(false);
        m_confirm->setFocus();
    });
    // Fields start disabled, so nothing can be typed until Novo or Alterar opens them.
    setEditing(false);
    reload();
    m_new->setFocus();
    resize(620, 460);
}

void ExpenseScreen::reload(int selectId)
{
    // A read failure empties the list, so the grid never shows rows that m_rows no longer holds.
    try {
        m_rows = SessionExpenses(m_session.main(), m_cash);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        m_rows.clear();
    }
    QList<QStringList> texts;
    // By default the last row is selected. A selectId matching a row's id selects that row
    // instead; for example, three rows and no match select row 2.
    int select = int(m_rows.size()) - 1;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const Expense &e = m_rows.at(i);
        texts << QStringList{DateText(e.date), e.history, e.amount.text()};
        if (e.id == selectId)
            select = int(i);
    }
    m_model->setRows(texts);
    m_grid->resizeColumnsToContents();
    // An empty list leaves select at −1 and selects nothing.
    if (select >= 0)
        m_grid->selectRow(select);
}

void ExpenseScreen::setEditing(bool on)
{
    m_editing = on;
    m_history->setEnabled(on);
    m_amount->setEnabled(on);
}

void ExpenseScreen::startNew()
{
    // An edited ID of 0 makes SaveExpense insert a new row rather than update one.
    m_editedId = 0;
    m_history->clear();
    // The amount is preset to "0". An expense left this way is one of those RemoveEmptyExpenses
    // deletes when the screen is left.
    m_amount->setText(QStringLiteral("0"));
    setEditing(true);
    m_history->setFocus();
}

void ExpenseScreen::startChange()
{
    const int row = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
    // No current row, or a row past the list after a failed reload, leaves the screen as it was.
    if (row < 0 || row >= m_rows.size())
        return;
    const Expense &e = m_rows.at(row);
    m_editedId = e.id;
    m_history->setText(e.history);
    m_amount->setText(e.amount.text());
    setEditing(true);
    m_history->setFocus();
}

bool ExpenseScreen::save()
{
    try {
        // The returned ID replaces m_editedId, so saving the same edit again updates the row just
        // inserted instead of inserting a second one. The date saved is today's, read when the
        // save happens.
        m_editedId = SaveExpense(*m_session.connections, m_editedId, m_cash, QDate::currentDate(),
                                 {m_history->text(), m_amount->text()});
    } catch (const InputRefused &r) {
        Say(r.text, this);
        // SaveExpense refuses only the amount, so that is where the cursor goes.
        m_amount->setFocus();
        m_amount->selectAll();
        return false;
    } catch (const std::exception &e) {
        // The expense stays on the screen to be corrected: nothing was stored.
        ShowFailure(e, this);
        m_history->setFocus();
        return false;
    }
    // The reload selects the row just saved.
    reload(m_editedId);
    return true;
}

void ExpenseScreen::removeCurrent()
{
    const int row = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
    if (row < 0 || row >= m_rows.size())
        return;
    try {
        // There is no confirmation here; the row under the cursor is deleted at once.
        DeleteExpense(m_session.main(), m_rows.at(row).id);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    // An edit in progress is dropped even when the delete failed, and the grid is reloaded either
    // way.
    setEditing(false);
    reload();
}

void ExpenseScreen::leave()
{
    try {
        // Zero-amount expenses of this session are swept before the dialog closes. A failure is
        // shown, and the dialog closes anyway.
        RemoveEmptyExpenses(m_session.main(), m_cash);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    accept();
}

// --- Correction: the product ------------------------------------------------------------------

CorrectionScreen::CorrectionScreen(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral("Altera Lançamento"));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Alterar Lancamento"));
    FormRows rows(this);
    m_code = rows.line(QStringLiteral("Codigo Produto"), 14, "codigo");
    m_code->setToolTip(QStringLiteral("Codigo do Produto"));
    ForceUpperCase(m_code);
    m_name = rows.line(QStringLiteral("Nome"), 40, "nome");
    m_name->setToolTip(QStringLiteral("Nome do produto"));
    // The name is only ever filled from the product lookup, never typed.
    m_name->setReadOnly(true);
    m_name->setFocusPolicy(Qt::NoFocus);
    frame.body()->addLayout(rows.layout());
    frame.body()->addStretch();
    m_find = frame.addButton(QStringLiteral("&Localizar"), "localizar");
    m_confirm = frame.addButton(QStringLiteral("&Confirma"), "confirma");
    QPushButton *leave = frame.addButton(QStringLiteral("&Sair"), "sair");
    leave->setToolTip(QStringLiteral("Retorna ao menu Principal"));
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_find, &QPushButton::clicked, this, [this] {
        const QString code = ProductLookup::choose(m_session.main(), this);
        // A blank code from the lookup is treated as a cancelled lookup and changes nothing.
        if (code.trimmed().isEmpty())
            return;
        m_code->setText(code.trimmed());
        checkCode();
    });
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        // The editor opens only for a code that resolves to a product. A blank code opens nothing,
        // although checkCode accepts it.
        if (m_code->text().trimmed().isEmpty() || !checkCode())
            return;
        MovementEditor editor(m_session, m_code->text().trimmed(), this);
        editor.exec();
    });
    EnterMovesTo(m_code, m_confirm);
    m_code->installEventFilter(this);
    m_code->setFocus();
    resize(520, 180);
}

bool CorrectionScreen::checkCode()
{
    const QString code = m_code->text().trimmed();
    // The trimmed code is written back, so the editor and later lookups see the same text.
    m_code->setText(code);
    if (code.isEmpty())
        return true;
    try {
        if (const std::optional<QString> name = ProductNameOf(m_session.main(), code)) {
            m_name->setText(*name);
            return true;
        }
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        // On a server failure the field keeps its text and the name is left untouched.
        return false;
    }
    m_name->clear();
    Say(ProductNotFoundText(), this);
    m_code->setFocus();
    m_code->selectAll();
    return false;
}

bool CorrectionScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The check runs only while the dialog is visible, so focus lost while the dialog is being
    // hidden triggers no lookup.
    if (watched == m_code && event->type() == QEvent::FocusOut && isVisible()) {
        const QWidget *to = QApplication::focusWidget();
        // Leaving for another window (a notice, the lookup) is not leaving the field.
        if (to && to->window() == this)
            checkCode();
    }
    return QDialog::eventFilter(watched, event);
}

// --- Correction: the movement editor ------------------------------------------------------------

MovementEditor::MovementEditor(Session &session, const QString &productCode, QWidget *parent)
    : QDialog(parent), m_session(session), m_product(productCode)
{
    setWindowTitle(QStringLiteral("Altera Lancamento"));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Altera Lancamento"));
    m_model = new RowsModel({{QStringLiteral("CODIGO")},
                             {QStringLiteral("DATA")},
                             {QStringLiteral("CCUSTO"), Qt::AlignRight | Qt::AlignVCenter},
                             {QStringLiteral("HISTORICO")},
                             {QStringLiteral("ENTRADA"), Qt::AlignRight | Qt::AlignVCenter},
                             {QStringLiteral("SAIDA"), Qt::AlignRight | Qt::AlignVCenter}},
                            this);
    m_grid = ReadOnlyGrid(m_model, "lancamentos", this);
    frame.body()->addWidget(m_grid, 1);
    // The navigator: first, previous, next, last.
    const struct {
        const char *caption;
        const char *name;
    } moves[] = {{"|<", "primeiro"}, {"<", "anterior"}, {">", "proximo"}, {">|", "ultimo"}};
    for (const auto &m : moves) {
        // Each button keeps its name so the shared lambda can tell which move it makes.
        QPushButton *b = frame.addToolButton(QLatin1String(m.caption), m.name);
        const QString name = QLatin1String(m.name);
        connect(b, &QPushButton::clicked, this, [this, name] {
            const int count = m_model->rowCount();
            if (count == 0)
                return;
            // With no current row, moves count from row 0.
            const int row = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : 0;
            // With 5 rows and the cursor on row 4, ">" stays on 4; "<" on row 0 stays on 0.
            const int to = name == QLatin1String("primeiro") ? 0
                : name == QLatin1String("anterior")          ? std::max(0, row - 1)
                : name == QLatin1String("proximo")           ? std::min(count - 1, row + 1)
                                                             : count - 1;
            m_grid->selectRow(to);
            // The navigator, like the grid, drops what was typed and not confirmed.
            setEditing(false);
            showCurrent();
        });
    }
    FormRows rows(this);
    const struct {
        const char *caption;
        int chars;
        const char *name;
    } fields[] = {{"Codigo", 14, "codigo"}, {"Data", 9, "data"}, {"Historico", 50, "historico"},
                  {"Entrada", 10, "entrada"}, {"Saida", 10, "saida"}};
    for (const auto &f : fields)
        m_fields << rows.line(QLatin1String(f.caption), f.chars, f.name);
    ForceUpperCase(m_fields.at(0));
    DateMask(m_fields.at(1));
    ForceUpperCase(m_fields.at(2));
    DecimalCommaField(m_fields.at(3));
    DecimalCommaField(m_fields.at(4));
    frame.body()->addLayout(rows.layout());
    m_change = frame.addButton(QStringLiteral("&Alterar Lanc."), "alterar");
    m_confirm = frame.addButton(QStringLiteral("&Confirma"), "confirma");
    m_delete = frame.addButton(QStringLiteral("&Excluir"), "excluir");
    QPushButton *back = frame.addButton(QStringLiteral("&Retornar"), "retornar");
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_change, &QPushButton::clicked, this, [this] {
        // With no current movement there is nothing to open.
        if (currentId() == 0)
            return;
        // The fields are refilled from the stored row before they are enabled, so stale text is
        // never saved.
        showCurrent();
        setEditing(true);
        m_fields.first()->setFocus();
    });
    connect(m_confirm, &QPushButton::clicked, this, &MovementEditor::confirm);
    connect(m_delete, &QPushButton::clicked, this, &MovementEditor::removeCurrent);
    rows.enterWalk(m_confirm);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // Moving in the grid drops what was typed and not confirmed.
        setEditing(false);
        showCurrent();
    });
    m_grid->installEventFilter(this);
    setEditing(false);
    reload(0);
    resize(820, 520);
}

bool MovementEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Clicking into the grid during an edit cancels it and puts the stored values back.
    if (watched == m_grid && event->type() == QEvent::FocusIn && m_editing) {
        setEditing(false);
        showCurrent();
    }
    return QDialog::eventFilter(watched, event);
}

int MovementEditor::currentId() const
{
    const int row = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
    // 0 stands for no movement: there is no current row, or the row lies past the loaded list.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).id : 0;
}

void MovementEditor::reload(int selectId)
{
    try {
        m_rows = ProductMovements(m_session.main(), m_product);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        m_rows.clear();
    }
    QList<QStringList> texts;
    // Unlike the expense screen, this grid defaults to the first row. reload(0) therefore lands on
    // the first movement unless one has ID 0.
    int select = m_rows.isEmpty() ? -1 : 0;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const Movement &m = m_rows.at(i);
        texts << QStringList{m.code, DateText(m.date), m.costCentre, m.history, QuantityText(m.in), QuantityText(m.out)};
        if (m.id == selectId)
            select = int(i);
    }
    m_model->setRows(texts);
    m_grid->resizeColumnsToContents();
    if (select >= 0)
        m_grid->selectRow(select);
    // The fields follow the selection even when the grid is empty; in that case showCurrent clears
    // them.
    showCurrent();
}

void MovementEditor::showCurrent()
{
    const int id = currentId();
    // The current row's ID is looked up in m_rows. A missing ID clears every field instead of
    // leaving another movement's values in them.
    for (const Movement &m : std::as_const(m_rows))
        if (m.id == id) {
            m_fields.at(0)->setText(m.code);
            SetFieldDate(m_fields.at(1), m.date);
            m_fields.at(2)->setText(m.history);
            m_fields.at(3)->setText(QuantityText(m.in));
            m_fields.at(4)->setText(QuantityText(m.out));
            return;
        }
    for (QLineEdit *f : m_fields)
        f->clear();
}

void MovementEditor::setEditing(bool on)
{
    m_editing = on;
    for (QLineEdit *f : m_fields)
        f->setEnabled(on);
}

void MovementEditor::confirm()
{
    // Only what "&Alterar Lanc." opened is stored: a second "&Confirma" moves no stock.
    if (!m_editing)
        return;
    // The ID is read now, because confirm acts on the movement currently under the cursor.
    const int id = currentId();
    try {
        CorrectMovement(*m_session.connections, id,
                        {m_fields.at(0)->text(), m_fields.at(1)->text(), m_fields.at(2)->text(), m_fields.at(3)->text(),
                         m_fields.at(4)->text()});
    } catch (const InputRefused &r) {
        Say(r.text, this);
        // The refused column picks the field to focus. For example, "CODIGO" goes to 0, "SAIDA" to
        // 4, and any other column to 2, the history.
        const int index = r.column == QLatin1String("CODIGO") ? 0
            : r.column == QLatin1String("DATA")              ? 1
            : r.column == QLatin1String("ENTRADA")           ? 3
            : r.column == QLatin1String("SAIDA")             ? 4
                                                             : 2;
        m_fields.at(index)->setFocus();
        return;
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return;
    }
    setEditing(false);
    // Reloading with the same ID keeps the cursor on the corrected movement and shows its stored
    // values.
    reload(id);
}

void MovementEditor::removeCurrent()
{
    const int id = currentId();
    if (id == 0)
        return;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Excluir"), QStringLiteral("Deseja Excluir Este Registro ?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    // "No" is the default button, so pressing Enter does not delete.
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes)
        return;
    try {
        DeleteMovement(m_session.main(), id);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    setEditing(false);
    // After a delete the cursor goes back to the first movement; this also happens after a failed
    // delete.
    reload(0);
}

} // namespace orlena
