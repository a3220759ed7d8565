/*
 * A modal dialog for editing payment methods, with a grid of every FORMAPAGA row on top and
 * Codigo, Nome and BX fields below. Nome and BX go through BoundFields, which remembers the values
 * it loaded. Codigo is handled separately. m_shown records the code whose values the fields hold.
 * Confirme uses it to send only the changed columns to SavePaymentMethod, and Excluir uses it to
 * delete only that method. m_quiet is set whenever the screen moves the grid cursor itself, so
 * currentRowChanged does not load the row a second time.
 */
#include "counter/paymethodscreen.h"

#include "platform/catalog.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/messagebox.h"
#include "ui/rowsmodel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace orlena {

QStringList PaymentMethodScreen::HelpLines()
{
    return {QStringLiteral("======   Considerações: ============"),
            QStringLiteral("- Nunca mude o codigo 01 - Dinheiro, "),
            QStringLiteral("pois o sistema reservou esse codigo para "),
            QStringLiteral("essa forma de pagamento"),
            QStringLiteral("- BX - Marcar S para os tipos como "),
            QStringLiteral("cartão e outras formas de pagamenos, "),
            QStringLiteral("assim o sistema lanca um debito e um "),
            QStringLiteral("credito ao mesmo tempo na conta do "),
            QStringLiteral("cliente"),
            QStringLiteral("- BX - Marcar N para os casos como "),
            QStringLiteral("conta corrente, assim o valor fica em "),
            QStringLiteral("aberto na conta do cliente"),
            QStringLiteral("- BX - Marcar C para os Cartões Credido "),
            QStringLiteral("ou debito (com taxas)")};
}

PaymentMethodScreen::PaymentMethodScreen(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral("Cadastro de forma Pagamento"));
    setModal(true);
    // The frame is owned through unique_ptr rather than by Qt parenting, so it is destroyed with
    // the dialog by the defaulted destructor.
    m_frame = std::make_unique<ScreenFrame>(this, QStringLiteral("Cadastro de forma Pagamento"));
    m_navigation = new NavigationButtons(this);
    m_frame->addToolWidget(m_navigation);
    for (const char *caption : {"Novo", "Excluir"})
        m_buttons << m_frame->addToolButton(QString::fromUtf8(caption));

    // The methods, with the rules of BX beside them.
    auto *top = new QHBoxLayout;
    m_model = new RowsModel({{QStringLiteral("CD"), Qt::AlignRight | Qt::AlignVCenter},
                             {QStringLiteral("NOME")},
                             {QStringLiteral("BX"), Qt::AlignCenter}},
                            this);
    m_grid = ReadOnlyGrid(m_model, "grade", this);
    m_grid->horizontalHeader()->setStretchLastSection(false);
    m_grid->setMinimumWidth(WidthForChars(m_grid, 30));
    top->addWidget(m_grid, 1);
    m_help = new QLabel(HelpLines().join(QLatin1Char('\n')), this);
    m_help->setObjectName(QStringLiteral("consideracoes"));
    m_help->setFrameShape(QFrame::StyledPanel);
    m_help->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_help->setMargin(8);
    top->addWidget(m_help);
    m_frame->body()->addLayout(top, 1);

    FormRows rows(this);
    const QSqlDatabase main = m_session.main();
    m_code = rows.line(QStringLiteral("Codigo"), 2, "codigo");
    // The field widths follow the column sizes of FORMAPAGA, with 20 and 1 used when TextWidth
    // cannot tell.
    m_name = rows.line(QStringLiteral("Nome"), TextWidth(main, QStringLiteral("FORMAPAGA"), QStringLiteral("NOME"), 20),
                       "nome");
    m_kind = rows.line(QStringLiteral("BX"), TextWidth(main, QStringLiteral("FORMAPAGA"), QStringLiteral("BX"), 1), "bx");
    for (QLineEdit *f : {m_code, m_name, m_kind})
        ForceUpperCase(f);
    auto *fieldsRow = new QHBoxLayout;
    fieldsRow->addLayout(rows.layout());
    fieldsRow->addStretch();
    m_frame->body()->addLayout(fieldsRow);
    // Only NOME and BX are bound, so m_fields.read() never carries the code; the code travels
    // separately to SavePaymentMethod.
    m_fields.bind(QStringLiteral("NOME"), m_name);
    m_fields.bind(QStringLiteral("BX"), m_kind);

    QPushButton *confirmButton = m_frame->addButton(QStringLiteral("Confirme"), "confirme");
    QPushButton *returnButton = m_frame->addButton(QStringLiteral("Retornar"), "retornar");
    m_buttons << confirmButton << returnButton;
    // Codigo shows its method as it is left and Enter then goes on to Nome; Nome → BX → Confirme.
    WhenLeft(m_code, [this] { leaveCode(); });
    EnterMovesTo(m_name, m_kind);
    EnterMovesTo(m_kind, confirmButton);
    QWidget::setTabOrder(m_code, m_name);
    QWidget::setTabOrder(m_name, m_kind);
    QWidget::setTabOrder(m_kind, confirmButton);

    connect(m_navigation, &NavigationButtons::moved, this, [this](Move m) { moveTo(m); });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // A cursor change made by reloadGrid, selectCode or offerNextCode is ignored here,
                // because those calls set m_quiet around it.
                if (!m_quiet && current.isValid())
                    showRow(current.row());
            });
    // A click on the row already under the cursor shows it again, as typed changes are dropped.
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex &i) { showRow(i.row()); });
    m_grid->installEventFilter(this); // any key in the grid shows the row under the cursor
    connect(button(QStringLiteral("Novo")), &QPushButton::clicked, this, [this] { offerNextCode(); });
    connect(button(QStringLiteral("Excluir")), &QPushButton::clicked, this, [this] { deleteShown(); });
    connect(confirmButton, &QPushButton::clicked, this, [this] { confirm(); });
    connect(returnButton, &QPushButton::clicked, this, [this] { reject(); });

    // The first method is shown on opening, but focus goes to Codigo so that typing a code takes
    // priority.
    reloadGrid();
    if (m_model->rowCount() > 0)
        showRow(0);
    m_code->setFocus();
    resize(760, 520);
}

PaymentMethodScreen::~PaymentMethodScreen() = default;

// Looks buttons up by caption, so a renamed caption makes this return null for the old name.
QPushButton *PaymentMethodScreen::button(const QString &caption) const
{
    for (QPushButton *b : m_buttons)
        if (b->text() == caption)
            return b;
    return nullptr;
}

void PaymentMethodScreen::reloadGrid()
{
    QList<QStringList> rows;
    // When the read fails, `rows` is still empty and the grid is cleared rather than left with
    // stale rows.
    try {
        for (const PaymentMethod &m : PaymentMethods(m_session.main()))
            rows << QStringList{PaymentCodeText(m.code), m.name, m.kind};
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    m_quiet = true;
    m_model->setRows(rows);
    m_quiet = false;
    m_grid->resizeColumnsToContents();
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

void PaymentMethodScreen::selectCode(int code)
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        // Cells hold "07"-style text, so they are parsed back to numbers before comparing. When
        // the code is not in the grid, the cursor stays where it was.
        if (PaymentCodeOf(m_model->cell(row, 0)) == code) {
            m_quiet = true;
            m_grid->setCurrentIndex(m_model->index(row, 0));
            m_grid->scrollTo(m_model->index(row, 0));
            m_quiet = false;
            return;
        }
    }
}

void PaymentMethodScreen::showRow(int row)
{
    const int code = PaymentCodeOf(m_model->cell(row, 0));
    // Row cells that are not a positive code are skipped. showCode also returns false after a load
    // failure, so a failure likewise reloads the grid and empties the fields.
    if (code > 0 && !showCode(code)) {
        // Deleted at another desk since the grid was read.
        reloadGrid();
        showNothing();
    }
}

bool PaymentMethodScreen::showCode(int code)
{
    std::optional<ColumnValues> row;
    try {
        // Only the bound columns are loaded; an empty optional means no row has that code.
        row = LoadByCode(m_session.main(), PaymentMethodTable, code, m_fields.columns());
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    if (!row)
        return false;
    m_fields.fill(*row);
    // The code is rewritten in its two-digit form, so "7" typed by hand becomes "07".
    m_code->setText(PaymentCodeText(code));
    m_shown = code;
    selectCode(code);
    return true;
}

void PaymentMethodScreen::showNothing()
{
    m_fields.clear();
    m_shown.reset();
}

void PaymentMethodScreen::leaveCode()
{
    // If Codigo still has focus, it was left by Enter and not by focus moving elsewhere. Only then
    // is focus pushed on to Nome.
    const bool byEnter = m_code->hasFocus();
    const std::optional<int> number = CodeNumber(m_code->text());
    if (number)
        m_code->setText(PaymentCodeText(*number));
    // A number that is zero, negative or not on file empties the fields and clears m_shown. A
    // later Confirme then stores every column for that code.
    if (!number || *number <= 0 || !showCode(*number))
        showNothing();
    if (byEnter)
        m_name->setFocus();
}

void PaymentMethodScreen::offerNextCode()
{
    // BX keeps its text, so the kind of the method shown last is offered for the new one.
    m_code->clear();
    m_name->clear();
    // What the fields hold now belongs to no method on file.
    m_shown.reset();
    reloadGrid();
    if (m_model->rowCount() > 0) {
        m_quiet = true;
        // The cursor moves to the last row without showing it, so the fields stay empty for the
        // new code.
        m_grid->setCurrentIndex(m_model->index(m_model->rowCount() - 1, 0));
        m_quiet = false;
    }
    try {
        m_code->setText(PaymentCodeText(NextFreeCode(m_session.main(), PaymentMethodTable)));
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    m_code->setFocus();
    m_code->selectAll();
}

void PaymentMethodScreen::deleteShown()
{
    // Only the method the fields show is deleted, never a row the operator does not see.
    if (!m_shown)
        return;
    if (ShowMessageBox(QStringLiteral("ATENÇÃO"), QStringLiteral("Deseja Excluir Este Registro ?"), QStringLiteral("2"),
                       QStringLiteral("1"), this)
        != QLatin1String("S"))
        return;
    // Copied before showRow replaces m_shown, because it is used to pick the following row.
    const int gone = *m_shown;
    try {
        DeleteByCode(m_session.main(), PaymentMethodTable, gone);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    // The grid is reloaded even when the delete failed, so it shows what is actually on file.
    reloadGrid();
    // The method that takes its place: the next one, else the one before.
    int row = -1;
    // Example: with codes 01, 02 and 05, deleting 02 shows 05. Deleting 05 finds no higher code
    // and shows the last row, 02. An empty grid leaves nothing to show.
    for (int r = 0; r < m_model->rowCount() && row < 0; ++r)
        if (PaymentCodeOf(m_model->cell(r, 0)) > gone)
            row = r;
    if (row < 0)
        row = m_model->rowCount() - 1;
    if (row >= 0) {
        showRow(row);
    } else {
        m_code->clear();
        showNothing();
    }
}

void PaymentMethodScreen::confirm()
{
    // Text that is not a number is replaced by "0" on screen, and PaymentCodeOf turns it into 0,
    // which stops the save.
    if (!CodeNumber(m_code->text()))
        m_code->setText(QStringLiteral("0"));
    const int code = PaymentCodeOf(m_code->text());
    if (code == 0)
        return;
    // The loaded values count only when the fields came from this very code. For a new or
    // different code the comparison base is empty, so all columns are written. An empty m_shown
    // never equals the code.
    const ColumnValues loaded = m_shown == code ? m_fields.loaded() : ColumnValues{};
    PaymentSave saved = PaymentSave::Unchanged;
    try {
        saved = SavePaymentMethod(*m_session.connections, code, loaded, m_fields.read());
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return;
    }
    if (saved == PaymentSave::BadKind) {
        ShowMessageBox(QStringLiteral("ATENÇÃO"), SettlementKindMessage(), QStringLiteral("1"), QString(), this);
        m_kind->setFocus();
        m_kind->selectAll();
        return;
    }
    if (saved == PaymentSave::Created || saved == PaymentSave::Updated) {
        reloadGrid();
        // Reloading the fields makes the stored values the new comparison base, so a second
        // Confirme reports Unchanged.
        showCode(code); // the fields now compare with what is stored
    }
}

bool PaymentMethodScreen::eventFilter(QObject *watched, QEvent *event)
{
    // After the grid has moved its cursor for the key, if the key moves it at all.
    if (watched == m_grid && event->type() == QEvent::KeyRelease && m_grid->currentIndex().isValid()
        && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
        showRow(m_grid->currentIndex().row());
    return QDialog::eventFilter(watched, event);
}

void PaymentMethodScreen::moveTo(Move move)
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return;
    // With no current row, moves count from row 0. Example: with 3 rows, Next from row 2 stays on
    // row 2 and shows it again.
    const int current = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : 0;
    int row = current;
    switch (move) {
    case Move::First: row = 0; break;
    case Move::Previous: row = qMax(0, current - 1); break;
    case Move::Next: row = qMin(rows - 1, current + 1); break;
    case Move::Last: row = rows - 1; break;
    }
    showRow(row);
}

} // namespace orlena
