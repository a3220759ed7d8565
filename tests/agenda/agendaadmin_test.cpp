// The day sheet from the command line: the same rows as the screen's preview, as a PDF a reader
// can read and as a CSV for a spreadsheet.
#include "adminrun.h"
#include "agenda/agenda.h"
#include "data/tablewrite.h"
#include "pdftext.h"
#include "platform/connections.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

TEST(AgendaAdmin, TheDaySheetAsPdfAndCsv)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("salao"));
    // init creates the databases in a new folder; exit code 0 means success, and the report run
    // below reads from the same folder.
    ASSERT_EQ(RunAdmin({QStringLiteral("init"), QStringLiteral("--folder"), folder, QStringLiteral("--password"),
                        QStringLiteral("X")})
                  .code,
              0);
    const QDate day(2026, 12, 14);
    {
        Connections c(QStringLiteral("admin-agenda/"));
        ConnectionTarget t;
        t.localFolder = folder;
        // The direct connection uses the credentials from DatabaseSettings::load() to reach the
        // databases init made.
        t.credentials = DatabaseSettings::load().credentials;
        c.setTarget(t);
        ASSERT_FALSE(c.open(StartOrder).has_value());
        // The rows are inserted out of time order, two of them at 09:00, and one client carries a
        // semicolon and double quotes to test CSV quoting.
        const struct {
            const char *time;
            int staff;
            const char *staffName, *service, *client;
        } rows[] = {{"15:30", 2, "BIANCA", "MANICURE", "ZÉLIA; \"Z\""},
                    {"09:00", 1, "ANA", "CORTE", "JOANA D'ARC"},
                    {"09:00", 2, "BIANCA", "ESCOVA", "RITA"}};
        for (const auto &r : rows) {
            Booking b;
            b.day = day;
            b.time = QLatin1String(r.time);
            b.staff = r.staff;
            b.staffName = QString::fromUtf8(r.staffName);
            b.service = QString::fromUtf8(r.service);
            b.client = QString::fromUtf8(r.client);
            ASSERT_EQ(ConfirmBooking(c, b, false).outcome, BookingOutcome::Inserted);
        }
        Booking other;
        other.day = day.addDays(1);
        other.time = QStringLiteral("09:00");
        other.staff = 1;
        other.client = QStringLiteral("OUTRO DIA");
        // A booking on the next day, with its result not checked; it must appear in neither
        // output.
        ConfirmBooking(c, other, false);
    }
    const QString pdf = dir.filePath(QStringLiteral("agenda.pdf"));
    const QString csv = dir.filePath(QStringLiteral("agenda.csv"));
    AdminRun r = RunAdmin({QStringLiteral("report"), QStringLiteral("agenda"), QStringLiteral("--date"),
                           QStringLiteral("14/12/26"), QStringLiteral("--folder"), folder, QStringLiteral("--pdf"), pdf,
                           QStringLiteral("--csv"), csv});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    // The CSV is semicolon-separated with a header row and rows in time order; the field holding ;
    // and " is wrapped in quotes, with its inner quotes doubled.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Data;Hora;Atendente;Serviço;Cliente"),
                                  QStringLiteral("14/12/26;09:00;ANA;CORTE;JOANA D'ARC"),
                                  QStringLiteral("14/12/26;09:00;BIANCA;ESCOVA;RITA"),
                                  QStringLiteral("14/12/26;15:30;BIANCA;MANICURE;\"ZÉLIA; \"\"Z\"\"\"")}));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Agenda Orlena Salão de Beleza"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Agenda para : 14/12/26")));
    const qsizetype joana = text.indexOf(QStringLiteral("JOANA D'ARC"));
    const qsizetype zelia = text.indexOf(QStringLiteral("ZÉLIA"));
    EXPECT_GT(joana, 0);
    // In the extracted PDF text, the 09:00 client comes before the 15:30 one.
    EXPECT_GT(zelia, joana); // in time order
    EXPECT_FALSE(text.contains(QStringLiteral("OUTRO DIA")));

    // A day that is no day: said plainly, exit code 1.
    r = RunAdmin({QStringLiteral("report"), QStringLiteral("agenda"), QStringLiteral("--date"), QStringLiteral("31/02/26"),
                  QStringLiteral("--folder"), folder, QStringLiteral("--csv"), csv});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("--date"))) << r.err.toStdString();
}

} // namespace
