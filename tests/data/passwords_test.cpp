/*
 * Checks that a stored password hash never holds the typed text, compares ignoring letter case and
 * surrounding spaces, and is salted so equal passwords hash differently. It also checks that
 * random passwords are eight characters with no lowercase letters.
 */
#include "data/passwords.h"

#include <gtest/gtest.h>

using namespace orlena;

TEST(Passwords, HashKeepsTheComparisonRules)
{
    const QString hash = HashPassword(QStringLiteral(" senha1 "));
    EXPECT_FALSE(hash.contains(QStringLiteral("SENHA1"), Qt::CaseInsensitive));
    EXPECT_TRUE(VerifyPassword(hash, QStringLiteral("SENHA1")));
    EXPECT_TRUE(VerifyPassword(hash, QStringLiteral("Senha1  ")));
    EXPECT_FALSE(VerifyPassword(hash, QStringLiteral("SENHA2")));
    // An empty stored hash rejects every password, even an empty one, while the hash of an empty
    // password accepts blanks.
    EXPECT_FALSE(VerifyPassword(QString(), QStringLiteral("")));
    EXPECT_NE(HashPassword(QStringLiteral("SENHA1")), HashPassword(QStringLiteral("SENHA1"))); // salted
    EXPECT_TRUE(VerifyPassword(HashPassword(QString()), QStringLiteral("  ")));
}

TEST(Passwords, RandomPasswordsAreCapitalsAndDigits)
{
    const QString a = RandomPassword();
    EXPECT_EQ(a.size(), 8);
    EXPECT_EQ(a, a.toUpper());
    EXPECT_NE(a, RandomPassword());
}
