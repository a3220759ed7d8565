// A desk that only closes comandas, for the tests that run several desks at once or kill one in
// the middle of its work: it opens comandas first..first+count-1, adds lines to each and closes
// it under client 1 (which those tests put on file), printing "fechado COMANDA NUMERO" after
// each commit.
#include "counter/closing.h"
#include "counter/comanda.h"
#include "platform/firebirdclient.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>

using namespace orlena;

// Exit codes tell the calling test what stopped the worker: 1 for too few arguments, 2 when the
// connections cannot be opened, 3 for a database error on a comanda, and 0 once every comanda in
// the range has been closed.
int main(int argc, char **argv)
{
    StartFirebirdClient();
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 6) {
        std::fprintf(stderr, "uso: closing_worker SERVIDOR|- PASTA PRIMEIRA QUANTAS SENHA\n");
        return 1;
    }
    ConnectionTarget target;
    // With "-" the server address stays unset, so the target names only the folder, which serves
    // as both the server folder and the local one.
    if (args.at(1) != QLatin1String("-"))
        target.serverAddress = args.at(1);
    target.serverFolder = args.at(2);
    target.localFolder = args.at(2);
    target.credentials = {QStringLiteral("SYSDBA"), args.at(5)};
    Connections c(QStringLiteral("worker/"));
    c.setTarget(target);
    if (auto failure = c.open(StartOrder)) {
        std::fprintf(stderr, "%s\n", failure->error.toUtf8().constData());
        return 2;
    }
    const int first = args.at(3).toInt();
    const int count = args.at(4).toInt();
    // Seeded with the first number, so a run over a given range makes the same discount and
    // payment choices each time, while workers given different ranges choose differently.
    QRandomGenerator random{quint32(first)};
    for (int comanda = first; comanda < first + count; ++comanda) {
        try {
            // A header or lines left by an earlier run over the same range are reused, not opened
            // or added again.
            if (!FindComanda(c.db(Db::Main), comanda))
                OpenComanda(c, comanda, 1, 1);
            if (ComandaLines(c.db(Db::Main), comanda).isEmpty()) {
                AddLine(c, comanda, {QStringLiteral("10"), QStringLiteral("CORTE"), 1, Money::FromCents(3500), 1, false});
                AddLine(c, comanda, {QStringLiteral("*K1"), QStringLiteral("COLORACAO"), 2, Money::FromCents(8000), 2, false});
                AddLine(c, comanda, {QStringLiteral("/10/11/"), QStringLiteral("LAVAGEM"), 1, Money::FromCents(3000), 1, false});
            }
            ClosingInput in;
            in.comanda = comanda;
            in.clientCode = 1;
            // The total is read back from the stored lines; for the three lines added above it is
            // 35,00 + 2 × 80,00 + 30,00 = 225,00.
            in.linesTotal = ComandaTotal(ComandaLines(c.db(Db::Main), comanda));
            in.discount = Money::FromCents(random.bounded(2) ? 500 : 0);
            const Money due = in.linesTotal - in.discount;
            const Money fifty = Money::FromCents(5000);
            // Either the whole due amount goes on method 1, or 50,00 goes on method 1 and the rest
            // on method 3; with the 5,00 discount on 225,00 that split is 50,00 + 170,00.
            in.methodAmounts = random.bounded(2) ? QMap<int, Money>{{1, due}} : QMap<int, Money>{{1, fifty}, {3, due - fifty}};
            in.today = QDate::currentDate();
            const ClosedSale sale = CloseComanda(c, in);
            std::printf("fechado %d %d\n", comanda, sale.number);
            // Flushed after each line, so a parent reading the pipe sees every commit even if this
            // process is killed right after it.
            std::fflush(stdout);
        } catch (const DbError &e) {
            // The first failing comanda ends the run; the comandas closed before it stay closed.
            std::fprintf(stderr, "comanda %d: %s\n", comanda, e.text().toUtf8().constData());
            return 3;
        }
    }
    return 0;
}
