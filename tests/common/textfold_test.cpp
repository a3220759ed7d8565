// The search key: what the client search, the staff search and the product lookup compare.
#include "common/textfold.h"

#include <gtest/gtest.h>

using namespace orlena;

TEST(SearchKey, CapitalsWithoutAccentsAsTheReceptionTypes)
{
    const struct {
        const char *text;
        const char *key;
    } cases[] = {{"Jéssica da Conceição", "JESSICA DA CONCEICAO"},
                 {"JÉSSICA", "JESSICA"},
                 {"jess", "JESS"},
                 {"ÂNGELA AÇAÍ ÜBER ÑANDU", "ANGELA ACAI UBER NANDU"},
                 {"joão", "JOAO"},
                 {"MARIA", "MARIA"},
                 {"100% cabelo_2", "100% CABELO_2"},
                 {"", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(SearchKey(QString::fromUtf8(c.text)), QString::fromUtf8(c.key)) << c.text;
}
