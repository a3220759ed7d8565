/*
 * Checks the functions that write numbers in Portuguese words; each takes the number as text and
 * returns a QString. Every test passes a case table to ExpectWords. ExpectWords feeds each row's
 * UTF-8 text to the function under test and compares the result as std::string.
 */
#include "common/words.h"

#include <gtest/gtest.h>

#include <string>

namespace orlena {
namespace {

struct WordsCase {
    const char *text;
    const char *expected;
};

// Convert is any callable from QString to QString. Here it is a plain function name such as
// AmountInWords. SCOPED_TRACE tags each failure with its input.
template <typename Convert>
void ExpectWords(Convert convert, std::initializer_list<WordsCase> cases)
{
    for (const WordsCase &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(convert(QString::fromUtf8(c.text)).toStdString(), std::string(c.expected));
    }
}

TEST(HundredsInWords, WritesOneGroup)
{
    // Takes exactly one three-digit group. "000" gives nothing. A bare hundred is expected as
    // "Cem", with a capital letter, while 101 starts with "cento".
    ExpectWords(HundredsInWords, {
        {"000", ""},
        {"003", "três"},
        {"014", "quatorze"},
        {"019", "dezenove"},
        {"020", "vinte"},
        {"056", "cinquenta e seis"},
        {"100", "Cem"},
        {"101", "cento e um"},
        {"110", "cento e dez"},
        {"200", "duzentos"},
        {"215", "duzentos e quinze"},
        {"999", "novecentos e noventa e nove"},
    });
}

TEST(AmountInWords, WritesReaisAndCentavos)
{
    // Input is amount text in "0.00" form with a decimal comma. Singular and plural are expected
    // to follow the value: "real"/"reais", "centavo"/"centavos", "milhão"/"milhões". A round
    // million or larger takes "de reais", and "0,00" gives an empty string.
    ExpectWords(AmountInWords, {
        {"1234,56", "um mil, duzentos e trinta e quatro reais e cinquenta e seis centavos"},
        {"1234,00", "um mil e duzentos e trinta e quatro reais"},
        {"100,00", "Cem reais"},
        {"2000,00", "dois mil reais"},
        {"1,01", "um real e um centavo"},
        {"1,00", "um real"},
        {"0,01", "um centavo"},
        {"0,50", "cinquenta centavos"},
        {"0,00", ""},
        {"21,00", "vinte e um reais"},
        {"110,10", "cento e dez reais e dez centavos"},
        {"1001,00", "um mil e um reais"},
        {"1000,00", "um mil reais"},
        {"3000000,00", "três milhões de reais"},
        {"1000000,00", "um milhão de reais"},
        {"2500000,00", "dois milhões e quinhentos mil reais"},
        {"1234567,89", "um milhão, duzentos e trinta e quatro mil, "
                       "quinhentos e sessenta e sete reais e oitenta e nove centavos"},
        {"1000000000,00", "um bilhão de reais"},
        {"2000000000000,00", "dois trilhões de reais"},
    });
}

// Texts not produced by "0.00" formatting still give words: the point may separate the
// cents, one cent digit means tens of cents, and signs or blanks are not read.
TEST(AmountInWords, ToleratesOtherAmountTexts)
{
    // A single cents digit counts as tens of cents, so "12,5" means fifty centavos. Leading signs
    // and inner blanks are skipped.
    ExpectWords(AmountInWords, {
        {"7", "sete reais"},
        {"7.5", "sete reais e cinquenta centavos"},
        {"12,5", "doze reais e cinquenta centavos"},
        {"-5,00", "cinco reais"},
        {" 1 000,00", "um mil reais"},
        {",75", "setenta e cinco centavos"},
    });
}

TEST(NumberInWords, LeavesOutTheCurrency)
{
    // The expected texts keep the trailing blanks this function returns, for example "doze " for
    // 12.
    ExpectWords(NumberInWords, {
        {"12", "doze "},
        {"1", "um "},
        {"0", ""},
        {"1234", "um mil e duzentos e trinta e quatro "},
        {"1001", "um mil e um "},
        {"2000", "dois mil"},
        {"3000000", "três milhões"},
        {"12,50", "doze  e cinquenta "},
    });
}

} // namespace
} // namespace orlena
