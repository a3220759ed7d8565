// The receipt, character by character.
#include "common/numberformat.h"
#include "counter/receipt.h"
#include "qtprint.h"

#include <gtest/gtest.h>

using namespace orlena;

namespace {
// A receipt input with two service lines, the second with no attendant, and two farewell messages
// whose leading and trailing spaces the expected output keeps exactly as given.
ReceiptInput Sample()
{
    ReceiptInput in;
    // Printed as "Controle: 0123", padded to four digits; the second test shows 12345 printed
    // whole, not cut.
    in.closingNumber = 123;
    in.companyName = QStringLiteral("STUDIO BELLA");
    in.companyAddress = QStringLiteral("RUA DAS FLORES, 10");
    in.companyCity = QStringLiteral("SÃO PAULO");
    in.companyState = QStringLiteral("SP");
    in.companyPhone = QStringLiteral("(11) 3333-4444");
    // Printed as "Servico :0012", padded to four digits.
    in.comanda = 12;
    in.clientName = QStringLiteral("MARIA DAS DORES");
    in.when = QDateTime(QDate(2026, 12, 13), QTime(15, 30, 5));
    // The second name has 24 characters and is expected cut to its first 15, "ESCOVA PROGRESS";
    // 3500 + 4750 cents gives the total 82,50.
    in.lines = {{QStringLiteral("CORTE FEMININO"), Money::FromCents(3500), 1, QStringLiteral("ANA PAULA")},
                {QStringLiteral("ESCOVA PROGRESSIVA LONGA"), Money::FromCents(4750), 1, QString()}};
    // The third value is the number of empty lines after the closing dashes: 2 here gives the two
    // trailing empty strings, and 0 in the next test gives none.
    in.settings = {QStringLiteral("    OBRIGADO"), QStringLiteral("  VOLTE SEMPRE.. "), 2};
    return in;
}
} // namespace

TEST(Receipt, EveryLineAsPrinted)
{
    // Item rows are 38 characters wide, like the separators; the total row is "Total", 28 spaces
    // and "82,50", which is 5 + 28 + 5 = 38.
    const QStringList expected{
        QStringLiteral("             Controle: 0123"),
        QStringLiteral("STUDIO BELLA"),
        QStringLiteral("RUA DAS FLORES, 10"),
        QStringLiteral("SÃO PAULO  -  SP"),
        QStringLiteral("FONE:(11) 3333-4444 - Servico :0012"),
        QStringLiteral("Cliente.:MARIA DAS DORES"),
        QStringLiteral("13/12/26  -  15:30:05"),
        QStringLiteral("======================================"),
        QStringLiteral("Descricao           Valor Qtdes Total"),
        QStringLiteral("======================================"),
        QStringLiteral("CORTE FEMININO   35,00    1,0    35,00"),
        QStringLiteral("Atend: ANA PAULA"),
        QStringLiteral("ESCOVA PROGRESS  47,50    1,0    47,50"),
        QStringLiteral("Atend: "),
        QStringLiteral("--------------------------------------"),
        QStringLiteral("Total") + QString(28, QLatin1Char(' ')) + QStringLiteral("82,50"),
        QString(),
        QStringLiteral("-------------------------------"),
        QStringLiteral("    OBRIGADO"),
        QStringLiteral("  VOLTE SEMPRE.. "),
        QStringLiteral("-------------------------------"),
        QString(),
        QString(),
    };
    const QStringList text = ReceiptText(Sample());
    EXPECT_EQ(text, expected);
    // Row 10 is the first item row, so its width pins the column layout.
    EXPECT_EQ(text.at(10).size(), 38);
}

TEST(Receipt, DiscountWideNumbersAndEmptyMessages)
{
    ReceiptInput in = Sample();
    in.closingNumber = 12345;
    in.discount = Money::FromCents(500);
    // 12345600 cents is 123456,00, too wide for the 38-column row; the row grows instead of the
    // amount being cut.
    in.lines = {{QStringLiteral("CORTE"), Money::FromCents(12345600), 1, QString()}};
    // A message of spaces only, an empty message and no feed lines.
    in.settings = {QStringLiteral("   "), QString(), 0};
    const QStringList t = ReceiptText(in);
    EXPECT_EQ(t.first(), QStringLiteral("             Controle: 12345"));
    EXPECT_GT(t.at(10).size(), 38); // nothing is cut
    // The header separators use '=', so the first row of 38 dashes is the one above the totals;
    // the totals start right after it.
    const int total = int(t.indexOf(QStringLiteral("--------------------------------------"))) + 1;
    // With a discount, four rows follow: gross total, discount, an underline, and the net
    // 123456,00 − 5,00 = 123451,00; labels and amounts fill 38 columns, for example 9 + 25 + 4.
    EXPECT_EQ(t.at(total), QStringLiteral("Total") + QString(24, QLatin1Char(' ')) + QStringLiteral("123456,00"));
    EXPECT_EQ(t.at(total + 1), QStringLiteral("Descontos") + QString(25, QLatin1Char(' ')) + QStringLiteral("5,00"));
    EXPECT_EQ(t.at(total + 2), QString(27, QLatin1Char(' ')) + QString(13, QLatin1Char('-')));
    EXPECT_EQ(t.at(total + 3), QStringLiteral("Total") + QString(24, QLatin1Char(' ')) + QStringLiteral("123451,00"));
    // Two empty messages leave the dashed lines next to each other, and no paper feed follows.
    EXPECT_EQ(t.mid(t.size() - 2), (QStringList{QStringLiteral("-------------------------------"),
                                                QStringLiteral("-------------------------------")}));
}

TEST(Receipt, TheLinesAddUpToTheTotal)
{
    // Each line's total is rounded to the cent before it is added: the paper adds up.
    const struct {
        double quantity;
        qint64 priceCents;
        int lines;
        const char *line, *total;
    } cases[] = {
        {0.5, 201, 3, "SHAMPOO           2,01    0,5     1,01", "3,03"},
        {1.5, 333, 2, "SHAMPOO           3,33    1,5     5,00", "10,00"},
    };
    for (const auto &c : cases) {
        ReceiptInput in = Sample();
        in.lines.clear();
        for (int i = 0; i < c.lines; ++i)
            in.lines.push_back({QStringLiteral("SHAMPOO"), Money::FromCents(c.priceCents), c.quantity, QString()});
        const QStringList t = ReceiptText(in);
        EXPECT_EQ(t.at(10), QLatin1String(c.line));
        const int total = int(t.indexOf(QStringLiteral("--------------------------------------"))) + 1;
        // The label is padded so that the amount's last character lands in column 38, whatever its
        // length.
        EXPECT_EQ(t.at(total), PadRight(QStringLiteral("Total"), 38 - int(qstrlen(c.total))) + QLatin1String(c.total));
    }
}
