#pragma once
// Money in whole cents. Amounts arrive from the database's DOUBLE columns and from fields a
// person types with a decimal comma; they are turned into cents once, at that boundary, and
// every sum, difference, product and comparison after that is exact. Convert back with
// toDouble() only to bind a column or to hand the value to the formatting routines.
#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>

namespace orlena {

class Money {
public:
    // The largest amount a field accepts: 999.999.999,99. More is a typing error, and a DOUBLE
    // column keeps cents exactly only well below 2^53 of them.
    static constexpr qint64 MaxCents = 99'999'999'999;

    constexpr Money() = default;
    static constexpr Money FromCents(qint64 cents)
    {
        Money m;
        m.m_cents = cents;
        return m;
    }
    // A stored or computed amount, rounded half away from zero to the cent as a person reads it
    // (2.675 gives 2,68, not the 2,67 its binary value suggests). Throws std::domain_error for a
    // value that is not finite or beyond the range of cents.
    static Money FromDouble(double value);
    // An amount typed with the decimal comma (a point is read as the comma): an optional sign,
    // digits and at most one separator; more than two decimals are rounded half away from zero.
    // Exponents, grouping, letters, an empty text or more than MaxCents give nullopt.
    static std::optional<Money> Parse(const QString &text);

    constexpr qint64 cents() const { return m_cents; }
    double toDouble() const { return double(m_cents) / 100.0; }
    // "1234,56", "-0,30": what the "0.00" pattern shows.
    QString text() const;

    // quantity × this amount, rounded half away from zero to the cent. The quantity is read to
    // six decimals, so 0.5 × 2,01 is 1,005 → 1,01 whatever binary noise the quantity carries.
    Money times(double quantity) const;
    // percent % of this amount, rounded half away from zero to the cent.
    Money percentOf(double percent) const;
    // thenPercent % of percent % of this amount, rounded to the cent once, at the end: a
    // commission on a net value as the reports compute it, the net itself never rounded first.
    // Throws std::domain_error for a percentage beyond 100.000 % either way.
    Money percentOf(double percent, double thenPercent) const;

    constexpr bool isZero() const { return m_cents == 0; }
    constexpr Money operator-() const { return FromCents(-m_cents); }
    constexpr Money &operator+=(Money other)
    {
        m_cents += other.m_cents;
        return *this;
    }
    constexpr Money &operator-=(Money other)
    {
        m_cents -= other.m_cents;
        return *this;
    }
    friend constexpr Money operator+(Money a, Money b) { return a += b; }
    friend constexpr Money operator-(Money a, Money b) { return a -= b; }
    friend constexpr auto operator<=>(Money a, Money b) = default;
    friend constexpr bool operator==(Money a, Money b) = default;

private:
    qint64 m_cents = 0;
};

} // namespace orlena
