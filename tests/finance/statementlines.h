#pragma once
// A client's statement as a test works it out by hand, compared line by line with what the
// program gives.
#include "finance/receivables.h"

#include <QDate>
#include <gtest/gtest.h>
#include <vector>

namespace orlena::test {

struct ExpectedLine {
    QDate date;
    const char *history;
    qint64 debit, credit, balance; // cents
};

inline void ExpectLines(const QList<StatementLine> &lines, const std::vector<ExpectedLine> &expected)
{
    ASSERT_EQ(lines.size(), qsizetype(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].date, expected[i].date);
        EXPECT_EQ(lines[i].history, QString::fromUtf8(expected[i].history));
        EXPECT_EQ(lines[i].debit, Money::FromCents(expected[i].debit));
        EXPECT_EQ(lines[i].credit, Money::FromCents(expected[i].credit));
        EXPECT_EQ(lines[i].balance, Money::FromCents(expected[i].balance));
    }
}

} // namespace orlena::test
