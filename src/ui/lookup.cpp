/*
 * A modal lookup dialog with an optional upper-case search line above a read-only grid of
 * RowsModel rows. The operator picks a row, and the dialog keeps that row's code-column text as
 * its result. An event filter on the search line and on the grid turns keys into choosing or
 * moving. done() settles the chosen code on each close that passes through it.
 */
#include "ui/lookup.h"

#include "ui/fields.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace orlena {

LookupDialog::LookupDialog(const Options &options, QList<RowsModel::Column> columns, int codeColumn, QWidget *parent)
    : QDialog(parent), m_options(options), m_codeColumn(codeColumn)
{
    setWindowTitle(options.caption);
    setModal(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 10);
    outer->setSpacing(8);
    outer->addWidget(MakeHeader(options.heading, this));
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(12, 0, 12, 0);
    outer->addLayout(m_body, 1);

    if (options.searchField) {
        auto *row = new QHBoxLayout;
        auto *prompt = new QLabel(options.prompt, this);
        m_search = new QLineEdit(this);
        m_search->setObjectName(QStringLiteral("digite"));
        m_search->setToolTip(options.searchTip);
        prompt->setBuddy(m_search);
        ForceUpperCase(m_search);
        row->addWidget(prompt);
        row->addWidget(m_search, 1);
        m_body->addLayout(row);
        connect(m_search, &QLineEdit::textChanged, this, [this](const QString &t) { searchChanged(t); });
        // The dialog filters the search line's keys, so Enter is handled in eventFilter before the
        // line edit sees it.
        m_search->installEventFilter(this);
    }

    m_model = new RowsModel(std::move(columns), this);
    m_grid = ReadOnlyGrid(m_model, "grade", this);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->installEventFilter(this);
    m_body->addWidget(m_grid, 1);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { choose(); });
    // A new result puts the cursor on its first row, as the grids always did.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (m_model->rowCount() > 0)
            setCurrentRow(0);
    });
    resize(640, 420);
}

QString LookupDialog::currentCell(int column) const
{
    const QModelIndex current = m_grid->currentIndex();
    // Empty when the grid has no current index.
    return current.isValid() ? m_model->cell(current.row(), column) : QString();
}

void LookupDialog::setCurrentRow(int row)
{
    // Out-of-range rows are ignored, so an empty result leaves no current row.
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_grid->setCurrentIndex(m_model->index(row, 0));
    m_grid->scrollTo(m_model->index(row, 0));
}

void LookupDialog::choose()
{
    // The flag tells done() that this close is a choice, so the current row's code is kept even
    // when closeChooses is off.
    m_choosing = true;
    accept();
}

void LookupDialog::done(int result)
{
    // With no rows the result is the configured emptyResult, whatever closed the dialog. Otherwise
    // a choice or closeChooses keeps the current row's code, and any other close, Escape for
    // example, clears it.
    if (m_model->rowCount() == 0)
        m_chosen = m_options.emptyResult;
    else if (m_choosing || m_options.closeChooses)
        m_chosen = currentCell(m_codeColumn);
    else
        m_chosen.clear();
    QDialog::done(result);
}

bool LookupDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter in the search line never reaches the line edit: it either chooses or hands the
        // focus to the grid.
        if (watched == m_search && enter) {
            if (m_options.enterInSearchChooses)
                choose();
            else
                m_grid->setFocus();
            return true;
        }
        if (watched == m_grid) {
            if (enter) {
                choose();
                return true;
            }
            // Moving keys move; any other key chooses where the lookup says so.
            const bool moving = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down
                || key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown || key->key() == Qt::Key_Home
                || key->key() == Qt::Key_End || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            // Escape and keys that produce no text, such as function keys, never choose here, so
            // Escape still closes through the dialog.
            if (m_options.anyKeyChooses && !moving && key->key() != Qt::Key_Escape && !key->text().isEmpty()) {
                choose();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace orlena
