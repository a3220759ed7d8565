#pragma once
// What clients received: the client card (the items one client took in a range of cash sessions,
// movement by movement or summed per item) and the return list (the services due for a return
// visit in a period, with the client's phone and e-mail). Each builds its lines as plain values
// and the page report the screens preview and `orlena-admin report` writes.
#include "common/money.h"
#include "report/output.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace orlena {

// "Analítico": one line per movement; "Sintético": one line per item.
enum class ClientCardKind { Detailed, Summed };

struct ClientCardChoice {
    int client = 0;
    int firstSession = 0;
    int lastSession = 0;
    ClientCardKind kind = ClientCardKind::Summed;
    QString item; // an item code; empty or "0": every item
};

struct ClientCardLine {
    int session = 0;
    QDate date;
    QString name;      // the product's name; the line's own text for a free-text line
    Money unitValue;   // the movement's; on a summed line, the last movement's
    double quantity = 0;
    Money total;       // each movement's unit value × quantity, added up
};

// The movements out of the client with a receipt number, in sessions first to last, of the
// item (or of all), in the order they happened (date, then as recorded); summed per item (the
// product code, or the first 30 characters of the text of a line without one) on "Sintético",
// each summed line where its item first appears. Both kinds give the same total.
QList<ClientCardLine> ClientCardLines(const QSqlDatabase &main, const ClientCardChoice &choice);

// The client's name; std::nullopt when no client has that code.
std::optional<QString> ClientNameByCode(const QSqlDatabase &main, int code);

// "Controle de Estoque - Movimento por Cliente" (Letter).
report::Output ClientCardReport(const QSqlDatabase &main, const CompanyValues &company, const ClientCardChoice &choice);

// "       Cliente não Localizado        "
QString ClientNotLocatedText();

// One service due for a return visit.
struct ReturnLine {
    QDate serviceDate;
    QDate returnDate;
    QString attendant; // first 15 characters of FUNCIONARIO
    QString client;    // first 15 characters of the client's name; empty when the code names none
    QString phone;
    QString service;   // first 20 characters
    QString note;      // first 20 characters of OBS1
    QString email;
};
// The services of the history whose return date falls from `from` to `to`, by return date, then
// service date, then as recorded.
QList<ReturnLine> ReturnLines(const QSqlDatabase &main, const QSqlDatabase &history, const QDate &from, const QDate &to);

// "Listegem Retorno de Clientes" of the returns due in the period (checked first).
report::Output ReturnListReport(const QSqlDatabase &main, const QSqlDatabase &history, const CompanyValues &company,
                                const QDate &from, const QDate &to);

} // namespace orlena
