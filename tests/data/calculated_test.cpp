/*
 * Checks the helpers that turn stored values into display text and the lookups that turn a code
 * into a name. The first test calls each pure function with literals. The LookedUpColumns fixture
 * first inserts rows into the main database, then reads names back by code. It does this both
 * through single calls and through a NameLookup built once for a table.
 */
#include "data/calculated.h"
#include "dbfixture.h"
#include "platform/sql.h"

#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

TEST(CalculatedColumns, ValuesShownBesideTheStoredOnes)
{
    // MesaTot of 2 and 10.5 gives 21.0.
    EXPECT_DOUBLE_EQ(MesaTot(2, 10.5), 21.0);
    // The code is padded to 14 characters before the name: "123" plus 11 spaces makes 14, then one
    // space and the name follow.
    EXPECT_EQ(MesaCodigoNome(QStringLiteral("123"), QStringLiteral("CORTE")),
              QStringLiteral("123") + QString(11, QLatin1Char(' ')) + QStringLiteral(" CORTE"));
    // A 15-character code is cut to its first 14 characters, so the column stays aligned.
    EXPECT_EQ(MesaCodigoNome(QStringLiteral("123456789012345"), QStringLiteral("X")), QStringLiteral("12345678901234 X"));
    EXPECT_EQ(CabmesaEstado(0), QStringLiteral("Aberta"));
    // A null state reads the same as 0, so a row without a state shows as open.
    EXPECT_EQ(CabmesaEstado(QVariant()), QStringLiteral("Aberta"));
    EXPECT_EQ(CabmesaEstado(2), QStringLiteral("Fechada"));
    // Zero gives an empty string, not "No"; only a nonzero flag shows the word.
    EXPECT_EQ(CabmesaEDelivery(0.0), QString());
    EXPECT_EQ(CabmesaEDelivery(1.0), QStringLiteral("Delivery"));
    // The result has two decimals, a comma as the separator and no thousands grouping; 0.005
    // rounds up to 0,01.
    EXPECT_EQ(ProdutosValor2(1234.5), QStringLiteral("1234,50"));
    EXPECT_EQ(ProdutosValor2(0.005), QStringLiteral("0,01"));
    EXPECT_EQ(ServicoLiberado(1), QStringLiteral("SIM"));
    EXPECT_EQ(ServicoLiberado(7), QStringLiteral("NAO"));
    // A null or an empty string is shown as "NAO", like any value other than 1.
    EXPECT_EQ(ServicoLiberado(QVariant()), QStringLiteral("NAO"));
    EXPECT_EQ(ServicoLiberado(QString()), QStringLiteral("NAO"));
}

class LookedUpColumns : public LocalDbTest {};

TEST_F(LookedUpColumns, ClientNameOrNaoDeclarado)
{
    RunSql(mainDb(), QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (1, 12, 'MARIA SILVA')"));
    EXPECT_EQ(CabmesaNomeCliente(mainDb(), 12), QStringLiteral("MARIA SILVA"));
    // The code may arrive as text with spaces around it and still finds client 12.
    EXPECT_EQ(CabmesaNomeCliente(mainDb(), QStringLiteral(" 12 ")), QStringLiteral("MARIA SILVA"));
    // Zero, empty text, non-numeric text, an unknown code and null all fall back to the same
    // placeholder; streaming the value names which case failed.
    for (const QVariant &v : {QVariant(0), QVariant(QString()), QVariant(QStringLiteral("abc")), QVariant(99), QVariant()})
        EXPECT_EQ(CabmesaNomeCliente(mainDb(), v), QStringLiteral("Nao Declarado")) << v.toString().toStdString();
}

TEST_F(LookedUpColumns, NamesByCodeCutToTheirColumnWidth)
{
    RunSql(mainDb(), QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (1, 5, ?)"),
           {QStringLiteral("JOSEFINA APARECIDA DOS SANTOS")});
    RunSql(mainDb(), QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME) VALUES (1, '789', 'SHAMPOO')"));
    RunSql(mainDb(), QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (1, 2, 'QUIMICA')"));
    // The 29-character name comes back cut to 20 characters; unknown code 6 gives an empty string
    // rather than a placeholder.
    EXPECT_EQ(StaffName(mainDb(), 5), QStringLiteral("JOSEFINA APARECIDA D"));
    EXPECT_EQ(StaffName(mainDb(), 6), QString());
    // Product codes are matched as text.
    EXPECT_EQ(ProductName(mainDb(), QStringLiteral("789")), QStringLiteral("SHAMPOO"));
    EXPECT_EQ(GroupName(mainDb(), 2), QStringLiteral("QUIMICA"));
    // A lookup built once gives the same cut names as StaffName, and a null key yields an empty
    // string.
    const NameLookup staff = NameLookup::staff(mainDb());
    EXPECT_EQ(staff.name(5), QStringLiteral("JOSEFINA APARECIDA D"));
    EXPECT_EQ(staff.name(QVariant()), QString());
    EXPECT_EQ(NameLookup::products(mainDb()).name(QStringLiteral("789")), QStringLiteral("SHAMPOO"));
    EXPECT_EQ(NameLookup::groups(mainDb()).name(2), QStringLiteral("QUIMICA"));
}
