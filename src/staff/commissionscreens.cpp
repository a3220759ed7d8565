/*
 * Builds the commission report screen and the grid that corrects the service rows behind it.
 * CommissionScreen reads its fields into a CommissionChoice through readChoice. It then either
 * previews CommissionReport or opens CommissionEditScreen for the same professional and sessions.
 * The edit screen shows EditableServiceRows through ServiceRowsModel, which writes each cell edit,
 * deletion and release toggle to the database at once and keeps the row as stored in place of its
 * own copy. When a write fails, the model rereads the row (or drops it when it is gone) and emits
 * failed, which the edit screen shows through a queued connection.
 */
#include "staff/commissionscreens.h"

#include "cash/cashscreens.h"
#include "cash/dailyclosing.h"
#include "common/dates.h"
#include "common/numberformat.h"
#include "staff/vouchers.h"
#include "report/output.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/messagebox.h"
#include "ui/registry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTableView>
#include <QVBoxLayout>

namespace orlena {

namespace {

QString Attention()
{
    return QStringLiteral("ATENÇÃO");
}

// True when the text reads as a session number; the two session fields fall back to "0" when it is
// false.
bool CodeNumberText(const QString &text)
{
    return SessionNumberOf(text).has_value();
}

// A number field that shows "0" when left holding no number.
void ZeroWhenNotANumber(QLineEdit *field)
{
    WhenFocusLeaves(field, [field] {
        // A point is read as the comma before parsing, so "3.5" counts as a number and is left as
        // typed, while "abc" or an empty field becomes "0".
        if (!ParseNumberText(QString(field->text().trimmed()).replace(QLatin1Char('.'), QLatin1Char(','))))
            field->setText(QStringLiteral("0"));
    });
}

} // namespace

// --- The report screen -----------------------------------------------------------------------

CommissionScreen::CommissionScreen(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral("Relatorio taxa de Serviço"));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Relatorio Comissão"));
    FormRows rows(this);

    m_first = new QLineEdit(QStringLiteral("0"), this);
    m_first->setObjectName(QStringLiteral("caixainicial"));
    m_last = new QLineEdit(QStringLiteral("0"), this);
    m_last->setObjectName(QStringLiteral("caixafinal"));
    for (QLineEdit *e : {m_first, m_last}) {
        e->setMaxLength(9);
        e->setFixedWidth(WidthForChars(e, 8));
    }
    m_firstPicker = CashPickerButton(session.main(), m_first, this);
    m_lastPicker = CashPickerButton(session.main(), m_last, this);
    auto *sessions = new QHBoxLayout;
    sessions->setSpacing(6);
    sessions->addWidget(m_first);
    sessions->addWidget(m_firstPicker);
    sessions->addSpacing(10);
    sessions->addWidget(new QLabel(QStringLiteral("a"), this));
    sessions->addWidget(m_last);
    sessions->addWidget(m_lastPicker);
    sessions->addStretch();
    rows.add(QStringLiteral("Caixa de Numero"), sessions, m_first);

    m_staff = new QComboBox(this);
    m_staff->setObjectName(QStringLiteral("atendente"));
    m_staff->setMinimumWidth(WidthForChars(m_staff, 30));
    // A failed read of the professionals is shown and leaves the list empty; print and edit then
    // refuse with the not-found message instead of reading a code.
    try {
        m_staff->addItems(StaffEntries(session.main()));
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    rows.add(QStringLiteral("Atendente"), m_staff);

    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("tipocomissao"));
    // The kind is later told apart by the first character of the entry, so each entry must keep
    // its leading digit.
    m_kind->addItems({QStringLiteral("0-Informar Percentual"), QStringLiteral("1-Utilizar o informado no cadastro do produto")});
    rows.add(QStringLiteral("Tipo de Comissão"), m_kind);

    // Enabled only while the kind is "0-..."; the kind's index signal and kindChosen keep it so.
    m_percent = rows.line(QStringLiteral("Informe o Percentual da Comissão"), 8, "percentual");
    m_percent->setText(QStringLiteral("0"));
    DecimalCommaField(m_percent);
    ZeroWhenNotANumber(m_percent);

    m_payments = new QComboBox(this);
    m_payments->setObjectName(QStringLiteral("pagamentos"));
    m_payments->addItems({QStringLiteral("Todos tipos de pagamentos"), QStringLiteral("Serv pago C/Cartão Cred/Deb"),
                          QStringLiteral("Serv pago C/Din/Che/Outros")});
    rows.add(QStringLiteral("Tipos de Pagamentos"), m_payments);

    m_fee = rows.line(QStringLiteral("Desc/Taxas p/cartão"), 8, "taxa");
    m_fee->setText(QStringLiteral("3,5"));
    DecimalCommaField(m_fee);
    ZeroWhenNotANumber(m_fee);

    frame.body()->addLayout(rows.layout());
    frame.body()->addStretch();

    m_print = frame.addButton(QStringLiteral("&Imprimir"), "imprimir");
    m_print->setToolTip(ReportPrintTip());
    m_edit = frame.addButton(QStringLiteral("&Editar Arquivo"), "editar");
    QPushButton *back = frame.addButton(QStringLiteral("&Retornar"), "retornar");
    connect(back, &QPushButton::clicked, this, &QDialog::reject);

    // Enter: first session -> last -> professional -> kind -> percentage or "&Imprimir";
    // percentage and fee -> "&Imprimir"; payments -> fee.
    EnterMovesTo(m_first, m_last);
    EnterMovesTo(m_last, m_staff);
    EnterMovesTo(m_staff, m_kind);
    EnterMovesTo(m_percent, m_print);
    EnterMovesTo(m_payments, m_fee);
    EnterMovesTo(m_fee, m_print);
    // The kind decides whether the percentage is typed: choosing it enables or disables the
    // field at once, and Enter moves to the field or, without one, to "&Imprimir".
    m_kind->installEventFilter(this);
    // Changing the entry by mouse or arrow keys only enables or disables the field; moving the
    // cursor is left to Enter through kindChosen.
    connect(m_kind, &QComboBox::currentIndexChanged, this,
            [this] { m_percent->setEnabled(m_kind->currentText().startsWith(QLatin1Char('0'))); });
    // A session field left holding anything but a session number shows 0, which readChoice then
    // reads as session 0.
    for (QLineEdit *e : {m_first, m_last})
        WhenFocusLeaves(e, [e] {
            if (!CodeNumberText(e->text()))
                e->setText(QStringLiteral("0"));
        });
    // Tab follows the same path as Enter; the percentage is in the chain but Qt skips it while it
    // is disabled.
    QWidget::setTabOrder(m_first, m_last);
    QWidget::setTabOrder(m_last, m_staff);
    QWidget::setTabOrder(m_staff, m_kind);
    QWidget::setTabOrder(m_kind, m_percent);
    QWidget::setTabOrder(m_percent, m_payments);
    QWidget::setTabOrder(m_payments, m_fee);
    QWidget::setTabOrder(m_fee, m_print);

    connect(m_print, &QPushButton::clicked, this, &CommissionScreen::print);
    connect(m_edit, &QPushButton::clicked, this, &CommissionScreen::edit);
    m_first->setFocus();
    m_first->selectAll();
    resize(620, 380);
}

bool CommissionScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on the kind is consumed here and not passed on, so kindChosen alone decides where the
    // cursor goes.
    if (watched == m_kind && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            kindChosen();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CommissionScreen::kindChosen()
{
    // The typed percentage only with "0-...": the other kind takes each row's own.
    const bool typed = m_kind->currentText().startsWith(QLatin1Char('0'));
    m_percent->setEnabled(typed);
    if (typed)
        m_percent->setFocus(Qt::OtherFocusReason);
    else
        m_print->setFocus(Qt::OtherFocusReason);
}

CommissionChoice CommissionScreen::readChoice()
{
    // The checks made when a field loses the cursor run again, so the choice read here matches the
    // fields even when one of them still holds the cursor.
    for (QLineEdit *e : {m_first, m_last})
        if (!CodeNumberText(e->text()))
            e->setText(QStringLiteral("0"));
    for (QLineEdit *e : {m_percent, m_fee})
        if (!ParseNumberText(QString(e->text().trimmed()).replace(QLatin1Char('.'), QLatin1Char(','))))
            e->setText(QStringLiteral("0"));
    CommissionChoice c;
    c.firstCash = SessionNumberOrZero(m_first->text());
    c.lastCash = SessionNumberOrZero(m_last->text());
    // The first five characters of the entry are the code: an entry "00012 …" gives professional
    // 12.
    c.staffCode = SessionNumberOrZero(m_staff->currentText().left(5));
    // Only an entry starting with '1' takes each product's own percentage; any other text uses the
    // typed one.
    c.kind = m_kind->currentText().startsWith(QLatin1Char('1')) ? CommissionKind::Product : CommissionKind::Typed;
    c.percent = TypedNumber(m_percent->text());
    // Index 1 is card and 2 is cash; 0, and -1 for an empty list, fall to all payments.
    c.payments = m_payments->currentIndex() == 1   ? PaymentFilter::Card
                 : m_payments->currentIndex() == 2 ? PaymentFilter::Cash
                                                   : PaymentFilter::All;
    c.fee = TypedNumber(m_fee->text());
    // The fee text goes to the header as it stands after the check above: "3.5" stays "3.5" while
    // fee reads 3.5, and "x" has become "0" for both.
    c.feeText = m_fee->text();
    return c;
}

void CommissionScreen::print()
{
    // With no professional listed there is no code to read, so the screen refuses before reading
    // anything.
    if (m_staff->count() == 0) {
        ShowMessageBox(Attention(), StaffNotFoundText(), QStringLiteral("1"), QString(), this);
        return;
    }
    // The button stays off while the report is read and previewed and comes back on after either
    // outcome, a failure included.
    m_print->setEnabled(false);
    try {
        const CommissionChoice choice = readChoice();
        report::PreviewOutput(CommissionReport(m_session.main(), m_session.company, choice), this);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    m_print->setEnabled(true);
}

void CommissionScreen::edit()
{
    if (m_staff->count() == 0) {
        ShowMessageBox(Attention(), StaffNotFoundText(), QStringLiteral("1"), QString(), this);
        return;
    }
    // The rows are read in the edit screen's constructor, so a database failure there is caught
    // below and shown over this screen.
    const CommissionChoice choice = readChoice();
    try {
        CommissionEditScreen screen(m_session, choice.firstCash, choice.lastCash, choice.staffCode, this);
        screen.exec();
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
}

// --- The rows of the edit grid -----------------------------------------------------------------

ServiceRowsModel::ServiceRowsModel(const QSqlDatabase &main, QList<ServiceRow> rows, QObject *parent)
    : QAbstractTableModel(parent), m_main(main), m_rows(std::move(rows))
{
}

int ServiceRowsModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ServiceRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ServiceRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Titles are picked by section number, so their order must match the model's column numbers.
    static const char *const titles[] = {"DATA", "CONTROLE", "LIBERADO", "SERVICONOME", "VALOR", "TIPO"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(titles[section]) : QVariant();
}

QVariant ServiceRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ServiceRow &r = m_rows.at(index.row());
    if (role == Qt::TextAlignmentRole) {
        // The sale number, value and type align right; the date and texts align left.
        const bool number = index.column() == Control || index.column() == Value || index.column() == Type;
        return QVariant::fromValue(Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    // Display and edit give the same text, so an editor opens on what the cell shows and setData
    // can compare the typed text with it.
    case Date: return ShortDateText(r.date);
    case Control: return QString::number(r.control);
    case Released: return r.released();
    case ServiceName: return r.serviceName;
    case Value: return r.value.text();
    case Type: return QString::number(r.type);
    default: return {};
    }
}

Qt::ItemFlags ServiceRowsModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // LIBERADO follows the type; it is not typed.
    if (index.isValid() && index.column() != Released)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ServiceRowsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() == Released)
        return false;
    const int r = index.row();
    const QString typed = value.toString();
    if (typed == data(index, Qt::EditRole).toString())
        return false; // nothing changed: nothing written
    // Indexed by the grid column; the entry in LIBERADO's place is never used, since that column
    // is refused above.
    static const ServiceColumn columns[] = {ServiceColumn::Date, ServiceColumn::Control, ServiceColumn::Type,
                                            ServiceColumn::ServiceName, ServiceColumn::Value, ServiceColumn::Type};
    try {
        // The model keeps the row returned as stored, not the typed text, so the cell shows the
        // value as the database now holds it.
        m_rows[r] = ChangeServiceRow(m_main, m_rows.at(r).id, columns[index.column()], typed);
        // The whole row is refreshed: a changed type also changes LIBERADO, which is derived from
        // it.
        Q_EMIT dataChanged(this->index(r, 0), this->index(r, ColumnCount - 1));
        return true;
    } catch (const std::exception &e) {
        fail(e, r);
        return false;
    }
}

bool ServiceRowsModel::toggleRelease(int r)
{
    if (r < 0 || r >= m_rows.size())
        return false;
    try {
        // The row as shown is passed so ToggleRelease can refuse when another desk changed it
        // after the grid read it.
        m_rows[r] = ToggleRelease(m_main, m_rows.at(r));
        Q_EMIT dataChanged(index(r, 0), index(r, ColumnCount - 1));
        return true;
    } catch (const std::exception &e) {
        fail(e, r);
        return false;
    }
}

bool ServiceRowsModel::removeServiceRow(int r)
{
    if (r < 0 || r >= m_rows.size())
        return false;
    try {
        // The database row goes first; the grid row is removed only after the delete succeeded,
        // and on failure fail() rereads it instead.
        DeleteServiceRow(m_main, m_rows.at(r).id);
    } catch (const std::exception &e) {
        fail(e, r);
        return false;
    }
    beginRemoveRows({}, r, r);
    m_rows.removeAt(r);
    endRemoveRows();
    return true;
}

void ServiceRowsModel::fail(const std::exception &error, int r)
{
    // The row goes back to what is stored (or away, when another desk deleted it), so that the
    // grid never shows a change that was not made.
    try {
        if (const std::optional<ServiceRow> stored = ReadServiceRow(m_main, m_rows.at(r).id)) {
            m_rows[r] = *stored;
            Q_EMIT dataChanged(index(r, 0), index(r, ColumnCount - 1));
        } else {
            beginRemoveRows({}, r, r);
            m_rows.removeAt(r);
            endRemoveRows();
        }
    } catch (const std::exception &) {
        // The row could not be read again: what it shows stays, the failure is told below.
    }
    // Emitted after the row is settled, even when rereading failed, so the operator still hears of
    // the original error.
    Q_EMIT failed(FailureText(error));
}

// --- The edit screen ---------------------------------------------------------------------------

CommissionEditScreen::CommissionEditScreen(Session &session, int firstCash, int lastCash, int staffCode, QWidget *parent)
    : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral("Alterar Comissao  Atendente"));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Orlena Salão de Beleza 22"));
    // EditableServiceRows runs here, so a failed read throws out of the constructor;
    // CommissionScreen::edit catches and shows it.
    m_rows = new ServiceRowsModel(session.main(), EditableServiceRows(session.main(), firstCash, lastCash, staffCode), this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grade"));
    m_grid->setModel(m_rows);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any key typed on a cell starts editing it, so the operator types over a value directly;
    // Ctrl+Del is caught by the event filter before the grid sees it.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_grid->horizontalHeader()->setSectionResizeMode(ServiceRowsModel::ServiceName, QHeaderView::Stretch);
    m_grid->setColumnWidth(ServiceRowsModel::Date, WidthForChars(m_grid, 8));
    m_grid->setColumnWidth(ServiceRowsModel::Control, WidthForChars(m_grid, 8));
    m_grid->setColumnWidth(ServiceRowsModel::Released, WidthForChars(m_grid, 8));
    m_grid->setColumnWidth(ServiceRowsModel::Value, WidthForChars(m_grid, 9));
    m_grid->setColumnWidth(ServiceRowsModel::Type, WidthForChars(m_grid, 4));
    m_grid->installEventFilter(this);
    frame.body()->addWidget(m_grid, 1);

    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(QStringLiteral("nota"));
    m_note->setReadOnly(true);
    m_note->setFocusPolicy(Qt::NoFocus);
    m_note->setPlainText(QStringLiteral("Para alterar os valores,\n"
                                        "  - click na celula referente e altero o valor \n"
                                        "Para Excluir um registro\n"
                                        "  - Click na celula referente e tecle Ctrl + Del\n"
                                        "\n"
                                        "Para escolher o atendente e o periodo, selecione na tela anterior"));
    // Room for the six lines of the note plus the frame's margins.
    m_note->setFixedHeight(m_note->fontMetrics().lineSpacing() * 6 + 16);
    frame.body()->addWidget(m_note);

    m_confirm = frame.addButton(QStringLiteral("Confirma alteração"), "confirma");
    m_release = frame.addButton(QStringLiteral("Liberar Comissão"), "liberar");
    QPushButton *back = frame.addButton(QStringLiteral("&Retornar"), "retornar");
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    // The button takes the cursor from the cell being typed in, which stores it; the grid then
    // has the cursor back for the next cell.
    connect(m_confirm, &QPushButton::clicked, this, [this] { m_grid->setFocus(Qt::OtherFocusReason); });
    connect(m_release, &QPushButton::clicked, this, &CommissionEditScreen::release);
    // Told once the cell's editor has closed: a message box over an open editor would take
    // its focus and close it a second time.
    connect(m_rows, &ServiceRowsModel::failed, this, [this](const QString &text) { ShowFailure(text, this); },
            Qt::QueuedConnection);
    if (m_rows->rowCount() > 0)
        m_grid->setCurrentIndex(m_rows->index(0, 0));
    m_grid->setFocus();
    resize(760, 520);
}

bool CommissionEditScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only Ctrl+Del deletes; a plain Delete goes on to the grid.
        if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)) {
            deleteCurrent();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CommissionEditScreen::release()
{
    // Acts on the row of the current cell; with no current cell nothing happens. The grid gets the
    // cursor back after the button took it.
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return;
    m_rows->toggleRelease(current.row());
    m_grid->setFocus(Qt::OtherFocusReason);
}

void CommissionEditScreen::deleteCurrent()
{
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return;
    // Only the answer "S" deletes; any other answer keeps the row.
    if (ShowMessageBox(Attention(), QStringLiteral("Excluir registro?"), QStringLiteral("2"), QString(), this)
        != QLatin1String("S"))
        return;
    const int row = current.row();
    const int column = current.column();
    // After a delete the cursor stays in the same column, on the row that moved into the place or
    // on the new last row: deleting row 4 of 5 (counting from 0) leaves it on row 3.
    if (m_rows->removeServiceRow(row) && m_rows->rowCount() > 0)
        m_grid->setCurrentIndex(m_rows->index(qMin(row, m_rows->rowCount() - 1), column));
}

} // namespace orlena
