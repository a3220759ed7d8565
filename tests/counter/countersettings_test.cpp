// setup.INI: twenty positions, carried whole.
#include "counter/countersettings.h"
#include "platform/workstation.h"
#include "qtprint.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orlena;

namespace {
struct Home {
    Home() : old(qgetenv("ZENTARO_HOME")) { qputenv("ZENTARO_HOME", QFile::encodeName(dir.path())); }
    ~Home() { qputenv("ZENTARO_HOME", old); }
    QTemporaryDir dir;
    QByteArray old;
};
} // namespace

TEST(CounterSettingsFile, MissingShortAndGarbageFiles)
{
    Home home;
    EXPECT_FALSE(CounterSettingsExist());
    const CounterSettings none = LoadCounterSettings();
    EXPECT_TRUE(none.PrintReceipt.isEmpty()); // no file: no receipt until the screen saves one
    EXPECT_EQ(none.fontSize(), 7);
    EXPECT_EQ(none.receipt().paperFeed, 7);

    // Twelve lines: the rest read as empty, and saving writes all twenty back.
    QStringList twelve;
    for (int i = 1; i <= 12; ++i)
        twelve << QStringLiteral("L%1").arg(i);
    twelve[10] = QStringLiteral("   MUITO OBRIGADO  ");
    twelve[9] = QStringLiteral("abc");
    ASSERT_TRUE(LineFile::write(CounterSettingsPath(), twelve));
    CounterSettings s = LoadCounterSettings();
    EXPECT_EQ(s.ReceiptMessage1, QStringLiteral("   MUITO OBRIGADO  ")); // blanks kept
    EXPECT_TRUE(s.ReceiptPrinter.isEmpty());
    EXPECT_EQ(s.receipt().paperFeed, 7); // "abc"
    s.correctForSaving();
    EXPECT_EQ(s.PaperFeed, QStringLiteral("7"));
    EXPECT_EQ(s.servicePercent, QStringLiteral("0")); // "L2" is no number
    ASSERT_TRUE(SaveCounterSettings(s));
    const QStringList lines = LineFile::load(CounterSettingsPath()).lines();
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines.at(0), QStringLiteral("L1"));
    EXPECT_EQ(lines.at(9), QStringLiteral("7"));
    EXPECT_EQ(lines.at(10), QStringLiteral("   MUITO OBRIGADO  "));
    EXPECT_TRUE(lines.at(19).isEmpty());
}
