/*
 * The appointment-book dialog: date and working-hours controls on top, the day's slot table read
 * through DayGridModel, and the chosen slot's fields below. rebuild takes the hours typed on
 * screen and loads the whole grid. fill keeps the current rows and reads the columns and
 * appointments again. Both go through readBook, which retries once after a lost connection. The
 * chosen slot (m_slot) is held as a time and a professional code, selected again on the grid after
 * each reload, and read by showSlot, which records the field texts in m_shown. AgendaWatch's
 * changed signal queues a fill 50 ms later, so other desks' bookings appear.
 */
#include "agenda/agendascreen.h"

#include "agenda/agendawatch.h"
#include "clients/clients.h"
#include "clients/clientscreens.h"
#include "report/output.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/messagebox.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace orlena {

namespace {

const QString Title = QStringLiteral("ATENÇÃO");
// The two texts of m_mode: the first while the chosen slot is free, the second while it holds an
// appointment.
const QString NewMode = QStringLiteral("Novo Agendamento");
const QString ViewMode = QStringLiteral("Ver Agendamento");
// Every professional's column is this many pixels wide; the grid font is shrunk until fourteen
// characters fit in it less 8 pixels.
constexpr int ColumnWidth = 90;

// Paints "Hora" in the grid's corner, where the time column meets the names.
class CornerText : public QObject {
public:
    using QObject::QObject;

protected:
    // Only paint events are handled. Returning true stops the button's own painting, so the corner
    // shows just the frame and "Hora"; every other event passes on.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto *corner = static_cast<QWidget *>(watched);
        QPainter p(corner);
        p.fillRect(corner->rect(), corner->palette().button());
        p.setPen(corner->palette().color(QPalette::Mid));
        p.drawRect(corner->rect().adjusted(0, 0, -1, -1));
        QFont f = corner->font();
        f.setBold(true);
        p.setFont(f);
        p.setPen(corner->palette().color(QPalette::Active, QPalette::ButtonText));
        p.drawText(corner->rect(), Qt::AlignCenter, QStringLiteral("Hora"));
        return true;
    }
};

} // namespace

// The day's grid as the table shows it: times down the side, the professionals across the top,
// the client in each booked slot. Read straight from the DayGrid, so filling thousands of slots
// costs no widget per slot.
class DayGridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    const DayGrid &grid() const { return m_grid; }
    // When the times and every column's code and name are unchanged, only the cells' display data
    // is signalled as changed, and the view keeps its current cell. Any other change resets the
    // model and loses it, which is why each caller selects the slot again afterwards.
    void setGrid(DayGrid grid)
    {
        const bool sameShape = grid.times() == m_grid.times() && sameColumns(grid);
        if (!sameShape)
            beginResetModel();
        m_grid = std::move(grid);
        if (!sameShape)
            endResetModel();
        else if (m_grid.rowCount() > 0 && m_grid.columnCount() > 0)
            Q_EMIT dataChanged(index(0, 0), index(m_grid.rowCount() - 1, m_grid.columnCount() - 1),
                               {Qt::DisplayRole});
    }

    // Only the top level has rows; as a flat table, no index has children.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_grid.rowCount(); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_grid.columnCount();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return m_grid.cell(index.row(), index.column());
        // For colouring, a cell counts as booked when it has text.
        const bool booked = !m_grid.cell(index.row(), index.column()).isEmpty();
        // Slot rows alternate light grey (the first, third ...) and white; a booked slot is tinted.
        if (role == Qt::BackgroundRole)
            return booked ? QColor(0xd6, 0xe6, 0xf7) : index.row() % 2 == 0 ? QColor(0xe8, 0xe8, 0xe8) : QColor(Qt::white);
        if (role == Qt::ForegroundRole && booked)
            return QColor(0x10, 0x2a, 0x5c);
        return {};
    }
    // Only the display role has headings. Across the top is the professional's name cut to 14
    // characters, down the side is the slot time; a section past the grid gives an empty value.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Horizontal)
            return section < m_grid.columnCount() ? GridText(m_grid.columns().at(section).name) : QVariant();
        return section < m_grid.rowCount() ? m_grid.times().at(section) : QVariant();
    }

private:
    // Codes and names are compared pair by pair in order, so a renamed professional or a reordered
    // staff list counts as a new shape and resets the model.
    bool sameColumns(const DayGrid &other) const
    {
        if (other.columnCount() != m_grid.columnCount())
            return false;
        for (int c = 0; c < other.columnCount(); ++c)
            if (other.columns().at(c).code != m_grid.columns().at(c).code
                || other.columns().at(c).name != m_grid.columns().at(c).name)
                return false;
        return true;
    }
    DayGrid m_grid;
};

AgendaScreen::AgendaScreen(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral(":: Agenda de Servicos ::"));
    setModal(true);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    ScreenFrame frame(this, QStringLiteral("Agenda de Serviço"));
    // buildTop connects the date and refresh to rebuild before m_model and m_watch exist; those
    // signals are only reached from user actions after construction ends.
    frame.body()->addWidget(buildTop());

    m_model = new DayGridModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grade"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setDefaultSectionSize(ColumnWidth);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setHighlightSections(true);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setMinimumWidth(56);
    m_grid->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Fourteen characters of a name fit a 90-pixel column, whatever font the desktop gives.
    QFont small = m_grid->font();
    // Starts at 85% of the desktop size, then steps down half a point while "MARIA APARECID" is
    // wider than 82 pixels, stopping once at or below 6. From 9 points: 7.65, then possibly 7.15,
    // 6.65, 6.15 and last 5.65.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    while (small.pointSizeF() > 6 && QFontMetrics(small).horizontalAdvance(QStringLiteral("MARIA APARECID")) > ColumnWidth - 8)
        small.setPointSizeF(small.pointSizeF() - 0.5);
    m_grid->setFont(small);
    m_grid->setWordWrap(false);
    m_grid->horizontalHeader()->setFont(small);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Text wider than the column is clipped, with no ellipsis taking room from the name.
    m_grid->setTextElideMode(Qt::ElideNone);
    QPalette pal = m_grid->palette();
    pal.setColor(QPalette::Highlight, QColor(0x2b, 0x6c, 0xb0));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    m_grid->setPalette(pal);
    m_grid->setCornerButtonEnabled(false);
    // The corner button is the table's first QAbstractButton child. The filter is parented to it,
    // so it goes with the button; without one, the corner keeps its default look.
    if (auto *corner = m_grid->findChild<QAbstractButton *>())
        corner->installEventFilter(new CornerText(corner));
    // The dialog takes the grid's Enter and Delete keys in eventFilter.
    m_grid->installEventFilter(this);
    frame.body()->addWidget(m_grid, 1);

    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("aviso"));
    m_notice->setStyleSheet(QStringLiteral("color: #a01010; font-weight: bold;"));
    m_notice->hide();
    frame.body()->addWidget(m_notice);
    frame.body()->addWidget(buildFields());

    frame.buttonsFromLeft();
    m_confirm = frame.addButton(QStringLiteral("&C-Confirma "), "confirma");
    m_delete = frame.addButton(QStringLiteral("&Excluir"), "excluir");
    m_print = frame.addButton(QStringLiteral("&Z-Imprimir Agenda"), "imprimir");
    m_close = frame.addButton(QStringLiteral("Fechar"), "fechar");
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteSlot(); });
    connect(m_print, &QPushButton::clicked, this, [this] { printDay(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    // The fields' Enter order ends on the confirm button, which Enter then presses.
    EnterWalk({m_client, m_phone, m_service, m_note, m_confirm});

    // Moving the current cell by mouse or arrow keys chooses the slot and reads it.
    // selectSlotOnGrid blocks this signal while it sets the cell itself, so a reload does not read
    // the slot through here.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { slotChosen(current); });
    // A double click also moves to the client field, but only when a slot was chosen.
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        slotChosen(index);
        if (m_slot)
            m_client->setFocus();
    });

    // The watch shares the session's connections. It must exist before rebuild, since every read
    // starts it listening and readBook reconnects through it.
    m_watch = new AgendaWatch(*m_session.connections, this);
    // Several changes committed together are read once.
    connect(m_watch, &AgendaWatch::changed, this, [this] {
        // The flag folds bursts of notices. The first starts a 50 ms timer and later ones are
        // ignored until it fires, so three commits arriving within 50 ms cause a single fill.
        if (m_refillQueued)
            return;
        m_refillQueued = true;
        QTimer::singleShot(50, this, [this] {
            m_refillQueued = false;
            fill();
            // The chosen slot as it now stands, unless the operator is typing into it.
            if (!slotEdited())
                showSlot();
        });
    });

    // The fields stay off until a slot is chosen; showSlot turns them on.
    setFieldsEnabled(false);
    resize(1100, 760);
    // Loads today's grid with the hours from agenda.ini and starts listening.
    rebuild();
    m_grid->setFocus();
}

AgendaScreen::~AgendaScreen() = default;

// The hour fields and slot length start from agenda.ini. A rebuild uses whatever they hold, saved
// or not, and Configurar saves them before rebuilding.
QWidget *AgendaScreen::buildTop()
{
    auto *top = new QWidget(this);
    auto *row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);

    auto *dateBox = new QGroupBox(QStringLiteral("Data da Agenda"), top);
    auto *dateRow = new QHBoxLayout(dateBox);
    m_date = new QDateEdit(QDate::currentDate(), dateBox);
    m_date->setObjectName(QStringLiteral("data"));
    m_date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_date->setCalendarPopup(true);
    m_date->setMinimumWidth(WidthForChars(m_date, 11));
    m_refresh = new QToolButton(dateBox);
    m_refresh->setObjectName(QStringLiteral("atualizar"));
    m_refresh->setIcon(QIcon::fromTheme(QStringLiteral("view-refresh"), style()->standardIcon(QStyle::SP_BrowserReload)));
    m_refresh->setToolTip(QStringLiteral("Atualiza a agenda do dia"));
    dateRow->addWidget(m_date);
    dateRow->addWidget(m_refresh);
    row->addWidget(dateBox);
    connect(m_date, &QDateEdit::dateChanged, this, [this] { rebuild(); });
    connect(m_refresh, &QToolButton::clicked, this, [this] { rebuild(); });
    // Enter in the date field rebuilds, even for an unchanged date (see eventFilter).
    m_date->installEventFilter(this);

    const AgendaSettings settings = LoadAgendaSettings();
    auto *hoursBox = new QGroupBox(QStringLiteral("Horario de Funcionamento"), top);
    auto *hours = new QHBoxLayout(hoursBox);
    auto timeField = [&](const char *name, const QString &value) {
        auto *edit = new QLineEdit(hoursBox);
        edit->setObjectName(QLatin1String(name));
        edit->setInputMask(QStringLiteral("99:99"));
        edit->setText(value);
        edit->setFixedWidth(WidthForChars(edit, 6));
        return edit;
    };
    m_opening = timeField("das", settings.opening);
    m_closing = timeField("as", settings.closing);
    hours->addWidget(new QLabel(QStringLiteral("Das"), hoursBox));
    hours->addWidget(m_opening);
    hours->addWidget(new QLabel(QStringLiteral("as"), hoursBox));
    hours->addWidget(m_closing);
    row->addWidget(hoursBox);

    auto *lengthBox = new QGroupBox(QStringLiteral("Intervalo da Agenda"), top);
    auto *lengthRow = new QHBoxLayout(lengthBox);
    m_length = new QComboBox(lengthBox);
    m_length->setObjectName(QStringLiteral("intervalo"));
    m_length->addItems(SlotLengthChoices());
    // LoadAgendaSettings gives a valid position of the list, so this index names an existing item.
    m_length->setCurrentIndex(settings.slotPosition);
    lengthRow->addWidget(m_length);
    m_configure = new QPushButton(QStringLiteral("Configurar"), lengthBox);
    m_configure->setObjectName(QStringLiteral("configurar"));
    m_configure->setAutoDefault(false);
    lengthRow->addWidget(m_configure);
    row->addWidget(lengthBox);
    connect(m_configure, &QPushButton::clicked, this, [this] { configure(); });
    EnterWalk({m_opening, m_closing, m_length, m_configure});

    auto *hint = new QLabel(QStringLiteral("Duplo Clique na agenda para fazer o agendamente\n"
                                           "selecionando na coluna do atendente o horario desejado"),
                            top);
    hint->setObjectName(QStringLiteral("dica"));
    hint->setStyleSheet(QStringLiteral("color: #1f3a6e;"));
    row->addWidget(hint, 1);
    return top;
}

// Each field's maximum length is the width its text is cut to before it is stored.
QWidget *AgendaScreen::buildFields()
{
    auto *box = new QGroupBox(this);
    auto *grid = new QGridLayout(box);
    auto caption = [box](const QString &text) {
        auto *l = new QLabel(text, box);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    m_mode = new QLabel(NewMode, box);
    m_mode->setObjectName(QStringLiteral("modo"));
    QFont big = m_mode->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    m_mode->setFont(big);
    m_slotCode = new QLabel(box);
    m_slotCode->setObjectName(QStringLiteral("atendente"));
    m_slotTime = new QLabel(box);
    m_slotTime->setObjectName(QStringLiteral("hora"));
    auto field = [&](const char *name, int width, const QString &what) {
        auto *edit = new QLineEdit(box);
        edit->setObjectName(QLatin1String(name));
        edit->setMaxLength(width);
        TellWhenCut(edit, what);
        return edit;
    };
    m_client = field("cliente", ClientWidth, QStringLiteral("Cliente"));
    m_client->setMinimumWidth(WidthForChars(m_client, 22));
    m_phone = field("fone", PhoneWidth, QStringLiteral("Fone"));
    m_phone->setMinimumWidth(WidthForChars(m_phone, 14));
    m_service = field("servico", ServiceWidth, QStringLiteral("Serviço"));
    m_service->setMinimumWidth(WidthForChars(m_service, 16));
    m_note = field("obs", NoteWidth, QStringLiteral("Obs"));
    m_search = new QToolButton(box);
    m_search->setObjectName(QStringLiteral("pesquisarcliente"));
    m_search->setIcon(QIcon::fromTheme(QStringLiteral("edit-find"), style()->standardIcon(QStyle::SP_FileDialogContentsView)));
    m_search->setToolTip(QStringLiteral("Pesquisa de Clientes"));
    // The search button takes no focus, so Tab and the Enter walk pass over it.
    m_search->setFocusPolicy(Qt::NoFocus);
    connect(m_search, &QToolButton::clicked, this, [this] { searchClient(); });

    grid->addWidget(m_mode, 0, 0, 1, 2);
    grid->addWidget(caption(QStringLiteral("Cod Atendente")), 0, 2);
    grid->addWidget(m_slotCode, 0, 3);
    grid->addWidget(caption(QStringLiteral("Hora")), 0, 4);
    grid->addWidget(m_slotTime, 0, 5);
    grid->addWidget(caption(QStringLiteral("Cliente")), 1, 0);
    auto *clientRow = new QHBoxLayout;
    clientRow->addWidget(m_client, 1);
    clientRow->addWidget(m_search);
    grid->addLayout(clientRow, 1, 1);
    grid->addWidget(caption(QStringLiteral("Fone")), 1, 2);
    grid->addWidget(m_phone, 1, 3);
    grid->addWidget(caption(QStringLiteral("Serviço")), 1, 4);
    grid->addWidget(m_service, 1, 5);
    grid->addWidget(caption(QStringLiteral("Obs")), 2, 0);
    grid->addWidget(m_note, 2, 1, 1, 5);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(5, 1);
    return box;
}

QString AgendaScreen::modeText() const
{
    return m_mode->text();
}

const DayGrid &AgendaScreen::dayGrid() const
{
    return m_model->grid();
}

bool AgendaScreen::hearsOtherDesks() const
{
    return m_watch->live();
}

// Built from the fields as typed, not from the saved file, so `problem` describes what the
// operator sees.
SlotTimes AgendaScreen::currentTimes() const
{
    return DaySlotTimes(m_opening->text(), m_closing->text(), m_length->currentText());
}

// Runs `read`; a DbError for a lost connection reopens through the watch and runs it once more.
// Any other failure, or a failed reconnect, or a second failure, is shown to the operator and
// gives false, leaving the grid as it was.
bool AgendaScreen::readBook(const std::function<void()> &read)
{
    try {
        read();
        return true;
    } catch (const DbError &e) {
        // The server dropped the agenda connection: open it again (listening again) and read once more.
        if (e.isConnectionLost() && m_watch->reconnect()) {
            try {
                read();
                return true;
            } catch (const std::exception &again) {
                ShowFailure(again, this);
                return false;
            }
        }
        ShowFailure(e, this);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    return false;
}

void AgendaScreen::rebuild()
{
    const SlotTimes times = currentTimes();
    // Hours that give no rows leave an empty grid, and the notice says why.
    m_notice->setText(times.problem);
    m_notice->setVisible(!times.problem.isEmpty());
    const bool read = readBook([&] {
        m_watch->watch();
        m_model->setGrid(LoadDayGrid(m_session.main(), m_session.connections->db(Db::Agenda), times, m_date->date()));
    });
    // After a failed read the slot is neither selected again nor read.
    if (!read)
        return;
    // The same time and professional on the day now shown, read again from that day.
    selectSlotOnGrid();
    showSlot();
}

void AgendaScreen::fill()
{
    const SlotTimes times = currentTimes();
    readBook([&] {
        m_watch->watch();
        // The rows are those already shown, so hours typed but not applied do not change them on a
        // refill; only the staff columns and the appointments are read again.
        DayGrid grid(m_model->grid().times(), AgendaColumns(m_session.main()));
        grid.fill(DayAppointments(m_session.connections->db(Db::Agenda), m_date->date()));
        m_model->setGrid(std::move(grid));
    });
    // Runs even after a failed read, against the grid as it then stands.
    selectSlotOnGrid();
}

// Finds the chosen slot by time and code on the current grid. With signals blocked, setting the
// cell does not call slotChosen; each caller decides whether to read the slot again.
void AgendaScreen::selectSlotOnGrid()
{
    const DayGrid &grid = m_model->grid();
    const int row = m_slot ? grid.rowOf(m_slot->time) : -1;
    const int column = m_slot ? grid.columnOf(m_slot->code) : -1;
    const QSignalBlocker block(m_grid->selectionModel());
    if (row < 0 || column < 0) {
        m_grid->selectionModel()->clearCurrentIndex();
        m_grid->clearSelection();
        if (m_slot) {
            // The slot is not on this day's grid any more (other hours, a professional gone).
            m_slot.reset();
            showSlot();
        }
        return;
    }
    const QModelIndex index = m_model->index(row, column);
    m_grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    // Repaints so the current cell shows at once.
    m_grid->viewport()->update();
}

// The time, code and name come from the grid at the index. The name becomes the booking's staff
// name and the fields' heading.
void AgendaScreen::slotChosen(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const DayGrid &grid = m_model->grid();
    const AgendaColumn &column = grid.columns().at(index.column());
    m_slot = Slot{grid.times().at(index.row()), column.code, column.name};
    showSlot();
}

// Whether the slot is booked comes from a fresh read of that slot, not from the grid's cell, so a
// slot booked since the last fill shows as booked. When the read fails, the slot shows as free
// with empty fields.
void AgendaScreen::showSlot()
{
    m_booked = false;
    std::optional<Appointment> booked;
    if (m_slot) {
        readBook([&] {
            booked = SlotAppointment(m_session.connections->db(Db::Agenda), m_date->date(), m_slot->code, m_slot->time);
        });
    }
    m_booked = booked.has_value();
    m_mode->setText(m_booked ? ViewMode : NewMode);
    m_slotCode->setText(m_slot ? QStringLiteral("%1 - %2").arg(m_slot->code).arg(m_slot->name.trimmed()) : QString());
    m_slotTime->setText(m_slot ? m_slot->time : QString());
    m_client->setText(booked ? booked->client : QString());
    m_phone->setText(booked ? booked->phone : QString());
    m_service->setText(booked ? booked->service : QString());
    m_note->setText(booked ? booked->note.left(NoteWidth) : QString());
    // The snapshot that slotEdited compares against, taken after the fields were filled.
    m_shown = fieldTexts();
    setFieldsEnabled(m_slot.has_value());
}

QStringList AgendaScreen::fieldTexts() const
{
    return {m_client->text(), m_phone->text(), m_service->text(), m_note->text()};
}

// Texts typed back to what was shown count as unedited.
bool AgendaScreen::slotEdited() const
{
    return fieldTexts() != m_shown;
}

void AgendaScreen::setFieldsEnabled(bool on)
{
    for (QWidget *w : {static_cast<QWidget *>(m_client), static_cast<QWidget *>(m_phone),
                       static_cast<QWidget *>(m_service), static_cast<QWidget *>(m_note),
                       static_cast<QWidget *>(m_search)})
        w->setEnabled(on);
}

// m_booked tells ConfirmBooking whether the screen showed the slot booked. If it showed free and
// another desk booked it meanwhile, the result is Taken; the other booking is then read in and
// replaces the typed texts.
void AgendaScreen::confirm()
{
    if (!m_slot) {
        ShowMessageBox(Title, QStringLiteral("Selecione na agenda o horário e o atendente."), QStringLiteral("1"),
                       QString(), this);
        m_grid->setFocus();
        return;
    }
    Booking b;
    b.day = m_date->date();
    b.time = m_slot->time;
    b.staff = m_slot->code;
    b.staffName = m_slot->name;
    b.client = m_client->text();
    b.phone = m_phone->text();
    b.service = m_service->text();
    b.note = m_note->text();
    BookingResult result;
    try {
        // On failure m_booked and the fields stay as they were, so the operator can confirm again.
        result = ConfirmBooking(*m_session.connections, b, m_booked);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return;
    }
    if (result.outcome == BookingOutcome::Taken) {
        ShowMessageBox(Title, TakenText(result.otherClient), QStringLiteral("1"), QStringLiteral("ALERTA"), this);
        fill();
        showSlot(); // the other desk's booking, as stored
        m_grid->setFocus();
        return;
    }
    // After the first confirm the slot is booked: a second one changes it.
    m_booked = true;
    m_mode->setText(ViewMode);
    // The typed texts become the snapshot, so a later notice from another desk refreshes this slot
    // again.
    m_shown = fieldTexts();
    fill();
    m_grid->setFocus();
}

// Acts only when the screen shows the slot booked, and only an answer of "S" deletes. The rebuild
// then reads the grid and the slot again, which now shows free.
void AgendaScreen::deleteSlot()
{
    if (!m_slot || !m_booked)
        return;
    const QString question = QStringLiteral("Excluir o agendamento de %1\r\nàs %2 com %3?")
                                 .arg(m_client->text().trimmed(), m_slot->time, m_slot->name.trimmed());
    if (ShowMessageBox(Title, question, QStringLiteral("2"), QString(), this) != QLatin1String("S")) {
        m_grid->setFocus();
        return;
    }
    try {
        DeleteBooking(m_session.connections->db(Db::Agenda), m_date->date(), m_slot->code, m_slot->time);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return;
    }
    rebuild();
    m_grid->setFocus();
}

// Fills the client from NOME and the phone from FAX, cut to the stored widths, then moves on to
// the service. A cancelled search or an unknown code changes nothing.
void AgendaScreen::searchClient()
{
    if (!m_slot)
        return;
    try {
        const std::optional<int> code = ClientSearch::ChooseClient(this, m_session.main());
        if (!code)
            return;
        const std::optional<ColumnValues> client =
            LoadByCode(m_session.main(), ClientTable, *code, {QStringLiteral("NOME"), QStringLiteral("FAX")});
        if (!client)
            return;
        for (const ColumnValue &v : *client) {
            if (v.column == QLatin1String("NOME"))
                m_client->setText(CutToWidth(v.value.toString(), ClientWidth));
            else if (v.column == QLatin1String("FAX"))
                m_phone->setText(CutToWidth(v.value.toString(), PhoneWidth));
        }
        m_service->setFocus();
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
}

// Hours that give no rows are refused with the same text the notice shows. Otherwise the length
// position and both times are saved, and the grid is rebuilt with them.
void AgendaScreen::configure()
{
    const SlotTimes times = currentTimes();
    if (!times.problem.isEmpty()) {
        ShowMessageBox(Title, times.problem, QStringLiteral("1"), QString(), this);
        m_opening->setFocus();
        return;
    }
    QString error;
    if (!SaveAgendaSettings({m_length->currentIndex(), m_opening->text(), m_closing->text()}, &error)) {
        ShowFailure(QStringLiteral("Não foi possível gravar %1: %2").arg(AgendaSettingsPath(), error), this);
        return;
    }
    rebuild();
    m_grid->setFocus();
}

// Reads the day in the date field straight from the agenda database, not from the grid on screen.
void AgendaScreen::printDay()
{
    try {
        report::PreviewOutput(AgendaDaySheet(m_session.connections->db(Db::Agenda), m_session.company, m_date->date()),
                              this);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
}

// Enter on the grid chooses the current cell as a double click does; Delete asks to delete its
// booking. Returning true keeps each key from the table and from the dialog's default button.
bool AgendaScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == m_grid && enter) {
            slotChosen(m_grid->currentIndex());
            if (m_slot)
                m_client->setFocus();
            return true;
        }
        if (watched == m_grid && key->key() == Qt::Key_Delete) {
            deleteSlot();
            return true;
        }
        if (watched == m_date && enter) {
            rebuild();
            m_grid->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace orlena
