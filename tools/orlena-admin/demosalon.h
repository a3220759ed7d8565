#pragma once
// The demonstration salon of `orlena-admin demo`: a believable Brazilian salon (payment methods,
// groups, services and products with their stock, kits, suppliers, professionals and clients)
// and a history of closed comandas in cash sessions, all made through the same logic the screens
// use, so that what the program shows afterwards is what a salon would have typed.
#include "platform/connections.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace orlena::demo {

// The e-mail domains of the demonstration clients: reserved for examples, so that no list of
// e-mails made from the demonstration ever reaches a person. They also tell a demonstration
// salon apart from a real one.
QStringList EmailDomains();

// What the databases hold already, counted, so that the salon is made only on new databases and
// sales are added only to a demonstration salon.
struct Holdings {
    int clients = 0;
    int demoClients = 0; // clients with an e-mail of EmailDomains()
    int staff = 0;
    int products = 0;
    int kits = 0;
    int groups = 0;
    int suppliers = 0;
    int otherPaymentMethods = 0; // besides 01
    int openCash = 0;            // the open cash session, 0 when closed
};
Holdings CountHoldings(const QSqlDatabase &main);
// "300 clientes, 30 produtos e serviços, ...": what stands in the way of a new salon; empty when
// nothing does.
QString RegistriesText(const Holdings &h);

using Progress = std::function<void(const QString &line)>;
using ShouldStop = std::function<bool()>;

// Told to end while working: what was stored stays, and the cash is closed again.
class Stopped : public std::runtime_error {
public:
    Stopped() : std::runtime_error("stopped") {}
};

struct SalonSummary {
    int paymentMethods = 0; // created (01 comes from init)
    int groups = 0;
    int services = 0;
    int products = 0;
    int kits = 0;
    int suppliers = 0;
    int staff = 0;
    int clients = 0;
};

// The salon on databases with none of it (see Holdings): every registry through its own logic,
// the clients in batches of `batch` per CreateClients (each one transaction). The same seed
// gives the same salon. Throws DbError, InputRefused, std::exception from the logic, Stopped.
SalonSummary MakeSalon(Connections &connections, int clients, quint32 seed, const Progress &progress,
                       const ShouldStop &stop, int batch = 5000);

// What the sales need of the salon and do not find (codes of services, products, kits or
// professionals of the demonstration catalogue), one text per thing missing.
QStringList MissingForSales(const QSqlDatabase &main);

struct SalesSummary {
    int sales = 0;
    int sessions = 0;
    int firstCash = 0, lastCash = 0;
    int firstNumber = 0, lastNumber = 0; // closing numbers
    QDate firstDate, lastDate;
    int returnsProgrammed = 0;
    int restocks = 0;
};

// The business dates of `sessions` cash sessions ending the day before `today`, oldest first,
// Sundays left out (the salon is closed).
QList<QDate> SessionDates(const QDate &today, int sessions);

// `sales` comandas closed in `sessions` cash sessions on SessionDates: for each session the cash
// is opened, the comandas are opened, given their lines (services, products, kits, combined
// lines, some with a return programmed), paid (cash with change, cards, PIX, current account,
// two methods; some with a discount or the administrative fee) and closed as the counter closes
// them, and the cash is closed. Products running short are bought again in the course of a day.
// The cash must be closed when this starts. Throws DbError (the comanda being made is removed
// and the cash closed first), Stopped (after closing the cash).
SalesSummary MakeSales(Connections &connections, int sales, int sessions, quint32 seed, const QDate &today,
                       const Progress &progress, const ShouldStop &stop);

} // namespace orlena::demo
