/*
 * Reads and writes the salon's agenda: the settings in agenda.ini, the slot times they give, a day
 * grid of staff columns filled from AGENDA rows, booking and deleting a slot, and the printed day
 * sheet. Settings lead to DaySlotTimes; LoadDayGrid pairs those times with the VENDEDOR columns
 * from the main database and the day's rows from the agenda database. A slot is keyed by the day's
 * text, the staff code and the trimmed time, in the same way by every reader and writer here.
 * ConfirmBooking reads the slot under a row lock, then updates, inserts or reports it taken; a
 * unique-index refusal also ends as taken.
 */
#include "agenda/agenda.h"

#include "common/dates.h"
#include "data/identity.h"
#include "data/tablewrite.h"
#include "data/transaction.h"
#include "platform/settingsfile.h"
#include "platform/sql.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace orlena {

namespace {

// Three numbered entries, each with a default: the slot position falls back to
// DefaultSlotPosition, and the hours to what a default-built AgendaSettings holds.
SettingsFile<AgendaSettings> agendaFile()
{
    const AgendaSettings d;
    return std::move(SettingsFile<AgendaSettings>(QStringLiteral("agenda.ini"))
                         .integer(1, &AgendaSettings::slotPosition, DefaultSlotPosition)
                         .text(2, &AgendaSettings::opening, d.opening)
                         .text(3, &AgendaSettings::closing, d.closing));
}

// The columns the grid and the day sheet read: the note (a blob) only where one slot is shown.
const QString DayColumns = QStringLiteral("ID, DATA, HORA, ATENTENDE, NOMECLI, FONE, SERVICO, NOMEATEN");

// Day and time are trimmed so they match the grid's times exactly. OBS is read only when withNote
// is set, because only the single-slot queries select it; a blob that arrives as bytes is decoded
// as UTF-8.
Appointment appointmentOf(SqlRows &rows, bool withNote)
{
    Appointment a;
    a.id = rows.integer("ID");
    a.day = rows.text("DATA").trimmed();
    a.time = rows.text("HORA").trimmed();
    a.staff = rows.integer("ATENTENDE");
    a.client = rows.text("NOMECLI");
    a.phone = rows.text("FONE");
    a.service = rows.text("SERVICO");
    a.staffName = rows.text("NOMEATEN");
    if (withNote) {
        const QVariant note = rows.value("OBS");
        a.note = note.typeId() == QMetaType::QByteArray ? QString::fromUtf8(note.toByteArray()) : note.toString();
    }
    return a;
}

// The slot's key, with the time trimmed as ConfirmBooking stores it.
ColumnValues slotKey(const QDate &day, int staff, const QString &time)
{
    return {{"DATA", AgendaDayText(day)}, {"ATENTENDE", staff}, {"HORA", time.trimmed()}};
}

// The slot as another desk may just have stored it: read in a transaction of its own.
std::optional<Appointment> slotLocked(const QSqlDatabase &agenda, const QDate &day, int staff, const QString &time)
{
    // WITH LOCK holds the row it finds for the rest of the caller's transaction. When no row
    // exists nothing is locked, and a concurrent insert surfaces as the -803 that ConfirmBooking
    // catches.
    SqlRows rows = RunSql(agenda,
                          QStringLiteral("SELECT %1, OBS FROM AGENDA WHERE DATA = ? AND ATENTENDE = ? AND HORA = ? "
                                         "WITH LOCK")
                              .arg(DayColumns),
                          {AgendaDayText(day), staff, time.trimmed()});
    if (!rows.next())
        return std::nullopt;
    Appointment a = appointmentOf(rows, true);
    rows.finish();
    return a;
}

} // namespace

// --- agenda.ini --------------------------------------------------------------------------------

QStringList SlotLengthChoices()
{
    // Built once: 10 to 60 minutes in steps of 5, eleven entries from "00:10" to "01:00".
    // AgendaSettings::slotPosition indexes this list.
    static const QStringList choices = [] {
        QStringList c;
        for (int m = 10; m <= 60; m += 5)
            c << TimeText(m);
        return c;
    }();
    return choices;
}

QString AgendaSettingsPath()
{
    return agendaFile().path();
}

AgendaSettings LoadAgendaSettings()
{
    AgendaSettings s = agendaFile().read();
    // A position the list does not have reads as the default, as a line that is no number does.
    if (s.slotPosition < 0 || s.slotPosition >= SlotLengthChoices().size())
        s.slotPosition = DefaultSlotPosition;
    return s;
}

bool SaveAgendaSettings(const AgendaSettings &settings, QString *error)
{
    return agendaFile().write(settings, error);
}

// --- The day's rows ----------------------------------------------------------------------------

std::optional<int> TimeMinutes(const QString &text)
{
    // One or two digits on each side, with spaces allowed around them: " 8 : 5 " gives 8*60+5 =
    // 485. "24:00" and "12:60" are refused.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,2})\\s*:\\s*(\\d{1,2})\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int h = m.captured(1).toInt();
    const int min = m.captured(2).toInt();
    if (h > 23 || min > 59)
        return std::nullopt;
    return h * 60 + min;
}

QString TimeText(int minutes)
{
    // Zero-padded hours and minutes: 485 gives "08:05".
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// On any problem, times stays empty and problem holds the message. Opening "08:00", closing
// "09:00" and slot "00:25" give 480, 505 and 530, so "08:00", "08:25" and "08:50". 555 is not
// below 540, so the loop ends. A slot of "00:00" parses as zero and is refused.
SlotTimes DaySlotTimes(const QString &opening, const QString &closing, const QString &slotLength)
{
    SlotTimes out;
    const std::optional<int> from = TimeMinutes(opening);
    const std::optional<int> to = TimeMinutes(closing);
    const std::optional<int> step = TimeMinutes(slotLength);
    if (!from || !to) {
        out.problem = QStringLiteral("Horário de funcionamento inválido (Das \"%1\" as \"%2\"): informe as horas como "
                                     "hh:mm, de 00:00 a 23:59.")
                          .arg(opening.trimmed(), closing.trimmed());
        return out;
    }
    if (!step || *step <= 0) {
        out.problem = QStringLiteral("Intervalo da agenda inválido: \"%1\".").arg(slotLength);
        return out;
    }
    if (*to <= *from) {
        out.problem = QStringLiteral("O horário de fechamento (%1) deve ser depois do de abertura (%2).")
                          .arg(TimeText(*to), TimeText(*from));
        return out;
    }
    // Whole minutes: no rounding can add or lose a row.
    for (int t = *from; t < *to; t += *step)
        out.times << TimeText(t);
    return out;
}

SlotTimes DaySlotTimes(const AgendaSettings &settings)
{
    return DaySlotTimes(settings.opening, settings.closing, settings.slotLength());
}

QString AgendaDayText(const QDate &day)
{
    return ShortDateText(day);
}

// One column per VENDEDOR row, ordered by code and then by ID. A repeated code gives a repeated
// column, which fill resolves.
QList<AgendaColumn> AgendaColumns(const QSqlDatabase &main)
{
    QList<AgendaColumn> columns;
    SqlRows rows = RunSql(main, QStringLiteral("SELECT CODIGO, NOME FROM VENDEDOR ORDER BY CODIGO, ID"));
    while (rows.next())
        columns << AgendaColumn{rows.integer("CODIGO"), rows.text("NOME")};
    return columns;
}

QString GridText(const QString &text)
{
    return CutToWidth(text, 14);
}

// No OBS here. Rows are ordered by time and then by ID, so when fill meets two rows on one cell,
// the later ID is the one shown.
QList<Appointment> DayAppointments(const QSqlDatabase &agenda, const QDate &day)
{
    QList<Appointment> list;
    SqlRows rows = RunSql(agenda, QStringLiteral("SELECT %1 FROM AGENDA WHERE DATA = ? ORDER BY HORA, ID").arg(DayColumns),
                          {AgendaDayText(day)});
    while (rows.next())
        list << appointmentOf(rows, false);
    return list;
}

// Read without a lock. When several rows share the slot, the lowest ID is returned.
std::optional<Appointment> SlotAppointment(const QSqlDatabase &agenda, const QDate &day, int staff, const QString &time)
{
    SqlRows rows = RunSql(agenda,
                          QStringLiteral("SELECT %1, OBS FROM AGENDA WHERE DATA = ? AND ATENTENDE = ? AND HORA = ? "
                                         "ORDER BY ID")
                              .arg(DayColumns),
                          {AgendaDayText(day), staff, time.trimmed()});
    if (!rows.next())
        return std::nullopt;
    return appointmentOf(rows, true);
}

DayGrid::DayGrid(QStringList times, QList<AgendaColumn> columns)
    : m_times(std::move(times)), m_columns(std::move(columns))
{
    // One empty cell per time and column, stored row by row; the product is taken in qsizetype.
    m_cells = QStringList(qsizetype(rowCount()) * columnCount());
}

int DayGrid::rowOf(const QString &time) const
{
    // Returns -1 when the time is not one of the grid's rows.
    return int(m_times.indexOf(time.trimmed()));
}

int DayGrid::columnOf(int code) const
{
    for (int c = 0; c < columnCount(); ++c)
        if (m_columns.at(c).code == code)
            return c;
    return -1;
}

void DayGrid::fill(const QList<Appointment> &appointments)
{
    // Cleared first so a refill leaves no names from an earlier day. An appointment whose time is
    // not on the grid (for example "08:10" on a 25-minute grid) or whose staff has no column is
    // left out.
    std::fill(m_cells.begin(), m_cells.end(), QString());
    QHash<QString, int> rows;
    for (int r = 0; r < rowCount(); ++r)
        rows.insert(m_times.at(r), r);
    QHash<int, int> columns;
    for (int c = columnCount() - 1; c >= 0; --c) // the first column of a repeated code wins
        columns.insert(m_columns.at(c).code, c);
    for (const Appointment &a : appointments) {
        const auto row = rows.constFind(a.time);
        const auto column = columns.constFind(a.staff);
        if (row != rows.cend() && column != columns.cend())
            m_cells[*row * columnCount() + *column] = GridText(a.client);
    }
}

// Columns come from the main database and appointments from the agenda database.
DayGrid LoadDayGrid(const QSqlDatabase &main, const QSqlDatabase &agenda, const SlotTimes &times, const QDate &day)
{
    DayGrid grid(times.times, AgendaColumns(main));
    grid.fill(DayAppointments(agenda, day));
    return grid;
}

// --- Booking -----------------------------------------------------------------------------------

QString CutToWidth(const QString &text, int width)
{
    // Widths count UTF-16 units. A cut that would end on a high surrogate drops it too, so a width
    // of 3 over two plain letters and an emoji keeps only the two letters. A width of 0 gives an
    // empty text.
    if (text.size() <= width)
        return text;
    int n = width;
    if (n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

QString TakenText(const QString &otherClient)
{
    return QStringLiteral("Horário já agendado em outro terminal para %1").arg(otherClient.trimmed());
}

BookingResult ConfirmBooking(Connections &connections, const Booking &b, bool shownBooked)
{
    const QSqlDatabase agenda = connections.db(Db::Agenda);
    // Every text is cut to its column's width before it is written, both on update and on insert.
    const ColumnValues texts{{"NOMECLI", CutToWidth(b.client, ClientWidth)},
                             {"FONE", CutToWidth(b.phone, PhoneWidth)},
                             {"SERVICO", CutToWidth(b.service, ServiceWidth)},
                             {"OBS", CutToWidth(b.note, NoteWidth)}};
    try {
        return RunInTransaction(agenda, [&](const QSqlDatabase &db) {
            const std::optional<Appointment> now = slotLocked(db, b.day, b.staff, b.time);
            // shownBooked says the screen showed this slot as booked. A row the screen did not
            // show belongs to another desk, so it is reported with that client's name and left
            // untouched.
            if (now && !shownBooked)
                return BookingResult{BookingOutcome::Taken, now->client};
            if (now) {
                // Only the texts are rewritten; day, staff, time and staff name stay as stored.
                UpdateRows(db, QStringLiteral("AGENDA"), texts, slotKey(b.day, b.staff, b.time));
                return BookingResult{BookingOutcome::Updated, {}};
            }
            // The ID is taken through connections rather than through db.
            ColumnValues row{{"ID", AllocateId(connections, QStringLiteral("AGENDA"))},
                             {"DATA", AgendaDayText(b.day)},
                             {"ATENTENDE", b.staff},
                             {"HORA", b.time.trimmed()},
                             {"NOMEATEN", CutToWidth(b.staffName, StaffNameWidth)}};
            row << texts;
            InsertRow(db, QStringLiteral("AGENDA"), row);
            return BookingResult{BookingOutcome::Inserted, {}};
        });
    } catch (const DbError &e) {
        // -803: the slot's unique index refused a booking another desk committed meanwhile.
        if (e.nativeCode() != -803)
            throw;
    }
    // Read after the failed transaction, to name whoever won the slot. If that row is gone again,
    // the name is empty.
    const std::optional<Appointment> other = SlotAppointment(agenda, b.day, b.staff, b.time);
    return BookingResult{BookingOutcome::Taken, other ? other->client : QString()};
}

int DeleteBooking(const QSqlDatabase &agenda, const QDate &day, int staff, const QString &time)
{
    // Removes whatever rows match the slot's key.
    return DeleteRows(agenda, QStringLiteral("AGENDA"), slotKey(day, staff, time));
}

// --- The day sheet -----------------------------------------------------------------------------

report::Output AgendaDaySheet(const QSqlDatabase &agenda, const CompanyValues &company, const QDate &day)
{
    using namespace report;
    // The same rows and order as the grid, without notes. Every appointment becomes a one-line
    // block in a single group, and out.table repeats each printed line with the same titles.
    const QList<Appointment> list = DayAppointments(agenda, day);
    Output out;
    Report r;
    r.name = QStringLiteral("Agenda Orlena Salão de Beleza");
    r.paper = Paper::A4;
    r.fontPt = 9;
    r.pageHeader << Report::text(QStringLiteral("Agenda Orlena Salão de Beleza"), true, 1.4);
    const int pair = r.addLayout({Slot{0, 22}, Slot{22, 150}});
    r.pageHeader << Line::of(pair, {QStringLiteral("Empresa"), company.CompanyName})
                 << Line::of(pair, {QStringLiteral("Endereço"), company.CompanyAddress})
                 << Line::of(pair, {QStringLiteral("Cidade/Uf"),
                                    company.CompanyCity + QStringLiteral(" - ") + company.CompanyState})
                 << Report::text(QStringLiteral("Agenda para : ") + AgendaDayText(day), true, 1.15) << Line::ruled();
    const int cols = r.addLayout({Slot{0, 18}, Slot{20, 14}, Slot{36, 42}, Slot{80, 42}, Slot{124, 66}});
    const QStringList titles{QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("Atendente"),
                             QStringLiteral("Serviço"), QStringLiteral("Cliente")};
    r.columnTitles = {Line::of(cols, titles, true), Line::ruled()};
    out.table.headers = titles;
    Group all;
    for (const Appointment &a : list) {
        const QStringList texts{a.day, a.time, a.staffName.trimmed(), a.service.trimmed(), a.client.trimmed()};
        all.details << Block{{Line::of(cols, texts)}};
        out.table.rows << texts;
    }
    r.groups << all;
    r.summary.lines = {Line::ruled()};
    out.report = r;
    return out;
}

} // namespace orlena
