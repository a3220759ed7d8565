// The receipt, character by character.
#include "counter/receipt.h"
#include "qtprint.h"

#include <gtest/gtest.h>

using namespace orlena;

namespace {
ReceiptInput Sample()
{
    ReceiptInput in;
    in.closingNumber = 123;
    in.companyName = QStringLiteral("STUDIO BELLA");
    in.companyAddress = QStringLiteral("RUA DAS FLORES, 10");
    in.companyCity = QStringLiteral("SÃO PAULO");
    in.companyState = QStringLiteral("SP");
    in.companyPhone = QStringLiteral("(11) 3333-4444");
    in.comanda = 12;
    in.clientName = QStringLiteral("MARIA DAS DORES");
    in.when = QDateTime(QDate(2026, 12, 13), QTime(15, 30, 5));
    in.lines = {{QStringLiteral("CORTE FEMININO"), 35, 1, QStringLiteral("ANA PAULA")},
                {QStringLiteral("ESCOVA PROGRESSIVA LONGA"), 47.5, 1, QString()}};
    in.settings = {QStringLiteral("    OBRIGADO"), QStringLiteral("  VOLTE SEMPRE.. "), 2};
    return in;
}
} // namespace

TEST(Receipt, EveryLineAsPrinted)
{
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
    EXPECT_EQ(text.at(10).size(), 38);
}

TEST(Receipt, DiscountWideNumbersAndEmptyMessages)
{
    ReceiptInput in = Sample();
    in.closingNumber = 12345;
    in.discount = 5;
    in.lines = {{QStringLiteral("CORTE"), 123456, 1, QString()}};
    in.settings = {QStringLiteral("   "), QString(), 0};
    const QStringList t = ReceiptText(in);
    EXPECT_EQ(t.first(), QStringLiteral("             Controle: 12345"));
    EXPECT_GT(t.at(10).size(), 38); // nothing is cut
    const int total = int(t.indexOf(QStringLiteral("--------------------------------------"))) + 1;
    EXPECT_EQ(t.at(total), QStringLiteral("Total") + QString(24, QLatin1Char(' ')) + QStringLiteral("123456,00"));
    EXPECT_EQ(t.at(total + 1), QStringLiteral("Descontos") + QString(25, QLatin1Char(' ')) + QStringLiteral("5,00"));
    EXPECT_EQ(t.at(total + 2), QString(27, QLatin1Char(' ')) + QString(13, QLatin1Char('-')));
    EXPECT_EQ(t.at(total + 3), QStringLiteral("Total") + QString(24, QLatin1Char(' ')) + QStringLiteral("123451,00"));
    // Two empty messages leave the dashed lines next to each other, and no paper feed follows.
    EXPECT_EQ(t.mid(t.size() - 2), (QStringList{QStringLiteral("-------------------------------"),
                                                QStringLiteral("-------------------------------")}));
}
