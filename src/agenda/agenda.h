#pragma once
// The appointment book: one day at a time, one row per time slot of the working day and one
// column per professional. The working hours and the slot length are this workstation's
// (agenda.ini); the appointments live in AGENDA of the agenda database, one per professional,
// day and slot. A day is kept as the text "dd/mm/yy" and a slot as "hh:mm", as every
// workstation stores them.
#include "data/session.h"
#include "platform/dberror.h"
#include "report/output.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace orlena {

// --- agenda.ini ------------------------------------------------------------------------------

// The slot lengths the screen offers, "00:10" to "01:00" in steps of five minutes; line 1 of
// agenda.ini holds a position in this list.
QStringList SlotLengthChoices();
inline constexpr int DefaultSlotPosition = 1; // "00:15"

struct AgendaSettings {
    int slotPosition = DefaultSlotPosition; // line 1
    QString opening = QStringLiteral("08:00"); // line 2
    QString closing = QStringLiteral("18:00"); // line 3
    QString slotLength() const { return SlotLengthChoices().at(slotPosition); }
};

QString AgendaSettingsPath();
// The file's three lines; missing file or lines: the defaults. A first line that is no whole
// number, or no position of the list, is position 1.
AgendaSettings LoadAgendaSettings();
// Writes the three lines, replacing the file. False with the reason in *error.
bool SaveAgendaSettings(const AgendaSettings &settings, QString *error = nullptr);

// --- The day's rows --------------------------------------------------------------------------

// Minutes since midnight of a time typed "hh:mm" (00:00 to 23:59); std::nullopt otherwise
// ("25:00", "ab:cd", "", "8:00" typed in a mask as " 8:00" is read).
std::optional<int> TimeMinutes(const QString &text);
QString TimeText(int minutes);

// The slot times of the working day: from the opening time, every slot length, while earlier
// than the closing time (08:00 to 18:00 every 15 minutes: 40 rows, the last 17:45). When the
// hours cannot give rows (a time that is no time, a closing not after the opening) there are
// no rows and `problem` says why, for the operator.
struct SlotTimes {
    QStringList times;
    QString problem;
};
SlotTimes DaySlotTimes(const QString &opening, const QString &closing, const QString &slotLength);
SlotTimes DaySlotTimes(const AgendaSettings &settings);

// "13/12/26": the day as AGENDA.DATA holds it.
QString AgendaDayText(const QDate &day);

// A professional's column: the staff in code order, every one of them.
struct AgendaColumn {
    int code = 0;
    QString name; // the whole NOME
};
QList<AgendaColumn> AgendaColumns(const QSqlDatabase &main);
// What a column's heading and a booked slot show: the first 14 characters.
QString GridText(const QString &text);

struct Appointment {
    int id = 0;
    QString day;   // DATA
    QString time;  // HORA, trimmed
    int staff = 0; // ATENTENDE
    QString client;    // NOMECLI
    QString phone;     // FONE
    QString service;   // SERVICO
    QString staffName; // NOMEATEN
    QString note;      // OBS
};

// The day's appointments in time order (then as stored), without their notes.
QList<Appointment> DayAppointments(const QSqlDatabase &agenda, const QDate &day);
// The appointment of one slot, note included; std::nullopt when the slot is free.
std::optional<Appointment> SlotAppointment(const QSqlDatabase &agenda, const QDate &day, int staff,
                                           const QString &time);

// What the grid shows: times down, professionals across, and in each booked slot the first 14
// characters of the client's name. An appointment at a time that has no row, or for a code
// without a column, is not shown.
class DayGrid {
public:
    DayGrid() = default;
    DayGrid(QStringList times, QList<AgendaColumn> columns);
    void fill(const QList<Appointment> &appointments);

    const QStringList &times() const { return m_times; }
    const QList<AgendaColumn> &columns() const { return m_columns; }
    int rowCount() const { return int(m_times.size()); }
    int columnCount() const { return int(m_columns.size()); }
    QString cell(int row, int column) const { return m_cells.at(row * columnCount() + column); }
    // The row of a time, the column of a professional's code; -1 when there is none.
    int rowOf(const QString &time) const;
    int columnOf(int code) const;

private:
    QStringList m_times;
    QList<AgendaColumn> m_columns;
    QStringList m_cells;
};

// The whole grid of one day as the screen shows it: the working hours of `settings`, the staff
// of the main database, the appointments of the agenda database.
DayGrid LoadDayGrid(const QSqlDatabase &main, const QSqlDatabase &agenda, const SlotTimes &times, const QDate &day);

// --- Booking ---------------------------------------------------------------------------------

// Widths an appointment's texts are cut to before they are stored.
inline constexpr int ClientWidth = 29;
inline constexpr int PhoneWidth = 18;
inline constexpr int ServiceWidth = 20;
inline constexpr int NoteWidth = 200;
inline constexpr int StaffNameWidth = 18;
// The first `width` characters of a text, never half of a character drawn with two code units
// (an emoji).
QString CutToWidth(const QString &text, int width);

struct Booking {
    QDate day;
    QString time;
    int staff = 0;
    QString staffName;
    QString client;
    QString phone;
    QString service;
    QString note;
};

enum class BookingOutcome {
    Inserted, // the slot was free: a new appointment
    Updated,  // the slot held this desk's appointment: it was changed
    Taken,    // another desk booked the free slot meanwhile: nothing was stored
};
struct BookingResult {
    BookingOutcome outcome = BookingOutcome::Inserted;
    QString otherClient; // Taken: whom the slot went to
};

// "&C-Confirma ": reads the slot again in the transaction that writes it. A free slot gets a new
// appointment (its ID from the generator AGENDA); a booked slot that the screen showed booked
// (`shownBooked`) gets its texts changed; a booked slot the screen showed free was taken by
// another desk, and is left as that desk stored it. Two desks booking one slot at once: the
// slot's unique index lets one through and the other is told. Throws DbError.
BookingResult ConfirmBooking(Connections &connections, const Booking &booking, bool shownBooked);
// "Horário já agendado em outro terminal para <client>".
QString TakenText(const QString &otherClient);

// "&Excluir": deletes the slot's appointment(s). Returns how many were deleted.
int DeleteBooking(const QSqlDatabase &agenda, const QDate &day, int staff, const QString &time);

// --- The day sheet ---------------------------------------------------------------------------

// "&Z-Imprimir Agenda": the day's appointments in time order on an A4 page.
report::Output AgendaDaySheet(const QSqlDatabase &agenda, const CompanyValues &company, const QDate &day);

} // namespace orlena
