#pragma once
// The lists that keep reception in touch with clients: birthdays of a month, clients who stopped
// coming, the whole client list, and the e-mail addresses to paste into a mail program. Each
// builds its rows as plain values and the page report (or the text) the screens show and
// `orlena-admin report` writes.
#include "common/dates.h"
#include "report/output.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace orlena {

// --- Birthdays of a month -------------------------------------------------------------------

// The month as CLIENTES.DEPEN4 holds it: the typed text read as a whole number and written with
// two digits ("3" -> "03"); text that is not a number is month "00", which no client has.
QString BirthdayMonthText(const QString &typed);

struct BirthdayEntry {
    int code = 0;
    QString name;     // first 25 characters
    QString phone;    // FAX, the main telephone
    QString birthday; // "Dia:" + DEPEN3 + " Mes: " + DEPEN4, also the order of the list
};

// Clients whose DEPEN4 is `month` (two digits), by day.
QList<BirthdayEntry> BirthdayEntries(const QSqlDatabase &main, const QString &month);

// "Listagem Aniversariantes do mês" for the month as typed.
report::Output BirthdayList(const QSqlDatabase &main, const CompanyValues &company, const QString &typedMonth);

// --- Clients who stopped coming -------------------------------------------------------------

struct LostClient {
    int code = 0;
    QString name;        // first 25 characters
    QString lastService; // product name of the last movement, its HISTORICO for a free line
    QDate lastVisit;
    QString email;       // first 25 characters
    QString phone;       // FONE
};

// Clients whose most recent movement out (SAIDA <> 0) dated from `from` to `today` is dated on or
// before `to`, by name. When several movements share that latest date, the one recorded first
// (lowest ID) gives the last service.
QList<LostClient> LostClients(const QSqlDatabase &main, const QDate &from, const QDate &to, const QDate &today);

// The order of the printed list: by name as a Brazilian reader sorts it, then by code.
void SortByName(QList<LostClient> &clients);

// "Listegem Retorno de Clientes" of the clients lost in the period.
report::Output LostClientList(const QSqlDatabase &main, const CompanyValues &company, const QDate &from,
                              const QDate &to, const QDate &today);

// --- The client list ------------------------------------------------------------------------

enum class ClientOrder { Code, Name };

// "Listegem de Clientes": three lines per client.
report::Output ClientList(const QSqlDatabase &main, const CompanyValues &company, ClientOrder order);

// --- E-mail addresses -----------------------------------------------------------------------

// Every client's trimmed address followed by ",", one per line, in the order the clients were
// recorded; clients without an address give no line.
report::Output AllEmails(const QSqlDatabase &main);

// One line of addresses, each followed by ";", one per service in the history whose return date
// (VALIDADE) falls from `from` to `to`: a client without an address gives a lone ";", a code no
// client has gives nothing.
report::Output DueEmails(const QSqlDatabase &main, const QSqlDatabase &history, const QDate &from, const QDate &to);

} // namespace orlena
