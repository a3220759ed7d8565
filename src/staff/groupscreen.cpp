/*
 * A dialog that lists every group in a read-only grid beside code and name fields. The grid's
 * current row drives the fields through showRow. After each save, delete or "Novo", reload reads
 * all groups again and puts the cursor back by code or by row. m_offered remembers a code that
 * "Novo" put in the field, so that saving it creates the group or is refused, never renaming
 * another. showRow clears m_offered, so any navigation or reload drops it.
 */
#include "staff/groupscreen.h"

#include "platform/catalog.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/messagebox.h"
#include "ui/rowsmodel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace orlena {

namespace {
const QString Attention = QStringLiteral("ATENÇÃO");
}

GroupScreen::GroupScreen(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral(".: Grupos / Família :."));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Cadastro de Grupo / Familia"));
    m_navigation = new NavigationButtons(this);
    frame.addToolWidget(m_navigation);
    connect(m_navigation, &NavigationButtons::moved, this, [this](Move m) { moveTo(m); });
    // button() finds these buttons later by caption, so the captions given here and the ones
    // looked up must match exactly.
    for (const char *caption : {"Novo", "Excluir", "Retornar"})
        m_buttons << frame.addToolButton(QString::fromUtf8(caption));

    m_model = new RowsModel({{QStringLiteral("CODIGO"), Qt::AlignRight | Qt::AlignVCenter}, {QStringLiteral("NOME")}}, this);
    m_grid = ReadOnlyGrid(m_model, "grade", this);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setMinimumSize(300, 260);
    m_grid->installEventFilter(this);
    // A click shows the code as a plain number, while reload and the navigation buttons show it
    // with six digits.
    connect(m_grid, &QTableView::clicked, this, [this] { showRow(currentRow(), false); });
    connect(m_grid, &QTableView::doubleClicked, this, [this] { showRow(currentRow(), false); });

    FormRows rows(this);
    m_code = rows.line(QStringLiteral("Codigo"), 9, "codigo");
    m_name = rows.line(QStringLiteral("SubIten"), TextWidth(m_session.main(), QStringLiteral("TIPOS"), QStringLiteral("NOME"), 20),
                       "subiten");
    ForceUpperCase(m_code);
    ForceUpperCase(m_name);
    auto *fieldsColumn = new QVBoxLayout;
    fieldsColumn->addLayout(rows.layout());
    fieldsColumn->addStretch();
    auto *bodyRow = new QHBoxLayout;
    bodyRow->addWidget(m_grid, 1);
    bodyRow->addSpacing(12);
    bodyRow->addLayout(fieldsColumn);
    frame.body()->addLayout(bodyRow, 1);

    QPushButton *confirm = frame.addButton(QStringLiteral("Confirme"), "confirme");
    m_buttons << confirm;
    EnterMovesTo(m_code, m_name);
    EnterMovesTo(m_name, confirm);
    QWidget::setTabOrder(m_code, m_name);
    QWidget::setTabOrder(m_name, confirm);

    connect(button(QStringLiteral("Novo")), &QPushButton::clicked, this, [this] { offerNew(); });
    connect(button(QStringLiteral("Excluir")), &QPushButton::clicked, this, [this] { deleteCurrent(); });
    connect(button(QStringLiteral("Retornar")), &QPushButton::clicked, this, [this] { reject(); });
    connect(confirm, &QPushButton::clicked, this, [this] { save(); });

    // Code 0 selects a row only if a group with code 0 is on file; otherwise the cursor starts on
    // row 0.
    reload(0);
    m_code->setFocus();
    resize(660, 420);
}

QPushButton *GroupScreen::button(const QString &caption) const
{
    for (QPushButton *b : m_buttons)
        if (b->text() == caption)
            return b;
    return nullptr;
}

int GroupScreen::currentRow() const
{
    const QModelIndex current = m_grid->currentIndex();
    // -1 stands for "no row" in every caller: showRow clears the fields for it, and deleteCurrent
    // does nothing.
    return current.isValid() ? current.row() : -1;
}

void GroupScreen::showRow(int row, bool sixDigits)
{
    // Any row shown, or the fields cleared, means the offered code is no longer in the field, so
    // the next save must not use MustBeNew.
    m_offered.reset();
    // Covers an empty table: reload passes qMin(row, -1) = -1 and lands here.
    if (row < 0 || row >= m_groups.size()) {
        m_code->clear();
        m_name->clear();
        return;
    }
    const GroupRow &g = m_groups.at(row);
    m_grid->setCurrentIndex(m_model->index(row, 0));
    m_grid->scrollTo(m_model->index(row, 0));
    m_code->setText(sixDigits ? CodeText6(g.code) : QString::number(g.code));
    m_name->setText(g.name);
}

void GroupScreen::reload(int code, int row)
{
    try {
        m_groups = GroupsByCode(m_session.main());
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return;
    }
    QList<QStringList> rows;
    for (int i = 0; i < m_groups.size(); ++i) {
        rows << QStringList{QString::number(m_groups.at(i).code), m_groups.at(i).name};
        // A group whose code matches overrides the `row` argument.
        if (m_groups.at(i).code == code)
            row = i;
    }
    m_model->setRows(rows);
    m_grid->resizeColumnToContents(0);
    // Clamped to the last row: deleting the last of 5 groups passes row 4, and the 4 left give
    // qMin(4, 3) = 3.
    showRow(qMin(row, int(m_groups.size()) - 1), true);
}

void GroupScreen::moveTo(Move move)
{
    // With no rows there is nothing to move to. With rows but no current index, currentRow is -1,
    // so Previous gives qMax(-2, 0) = 0 and Next gives 0.
    if (m_groups.isEmpty())
        return;
    const int row = currentRow();
    switch (move) {
    case Move::First: showRow(0, true); break;
    case Move::Previous: showRow(qMax(row - 1, 0), true); break;
    case Move::Next: showRow(qMin(row + 1, int(m_groups.size()) - 1), true); break;
    case Move::Last: showRow(int(m_groups.size()) - 1, true); break;
    }
}

void GroupScreen::offerNew()
{
    // This must come before m_offered is set, because reload ends in showRow, which clears
    // m_offered.
    reload(0, currentRow());
    try {
        const int next = NextFreeCode(m_session.main(), GroupTable);
        m_name->clear();
        m_code->setText(CodeText6(next));
        m_offered = next;
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return;
    }
    m_code->setFocus();
    m_code->selectAll();
}

void GroupScreen::save()
{
    // Text that is no number is replaced by "0"; a number of 0 or below is left as typed, and the
    // field is selected for retyping.
    const std::optional<int> code = CodeNumber(m_code->text());
    if (!code || *code <= 0) {
        if (!code)
            m_code->setText(QStringLiteral("0"));
        ShowMessageBox(Attention, QStringLiteral("O código deve ser um número maior que zero."), QStringLiteral("1"),
                       QString(), this);
        m_code->setFocus();
        m_code->selectAll();
        return;
    }
    // MustBeNew only while the field still holds the number "Novo" offered; if another code is
    // typed, the save may rename an existing group.
    const GroupCode mode = m_offered && *m_offered == *code ? GroupCode::MustBeNew : GroupCode::CreateOrRename;
    try {
        SaveGroup(*m_session.connections, m_code->text(), m_name->text(), mode);
    } catch (const CodeTaken &taken) {
        TellCodeTaken(this, taken);
        reload(0, currentRow());
        m_code->setText(CodeText6(taken.nextFree));
        m_offered = taken.nextFree;
        m_code->setFocus();
        m_code->selectAll();
        return;
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return;
    }
    // Puts the cursor on the group just saved, so its code shows with six digits.
    reload(*code);
    m_code->setFocus();
    m_code->selectAll();
}

void GroupScreen::deleteCurrent()
{
    const int row = currentRow();
    if (row < 0 || row >= m_groups.size())
        return;
    // Any answer other than "S" leaves the group on file.
    if (ShowMessageBox(Attention, QStringLiteral("Deseja Excluir Este Registro ?"), QStringLiteral("2"), QStringLiteral("1"),
                       this)
        != QLatin1String("S"))
        return;
    try {
        DeleteGroup(m_session.main(), m_groups.at(row).code);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return;
    }
    // The cursor stays at the same row position, clamped by reload when the deleted group was the
    // last row.
    reload(0, row);
}

bool GroupScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Any key in the grid (moving through it or not) brings its row to the fields.
    if (watched == m_grid && event->type() == QEvent::KeyRelease)
        showRow(currentRow(), false);
    // The key has already been handled by the grid at its press, so the current row read on
    // release is the one moved to; returning the base result lets the grid keep its keys.
    return QDialog::eventFilter(watched, event);
}

} // namespace orlena
