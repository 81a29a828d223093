/*
 * Does decimal arithmetic on a 64-bit count of units and a scale. Sum, Product and Quotient widen
 * the units to 128 bits, compute there, round once to the requested scale and return through
 * Narrowed, which refuses what no longer fits. Comparisons and Rescaled stay in 64 bits with their
 * own range check. Range, scale and zero-divisor problems throw Error, while Parse reports bad
 * text as an empty optional.
 */
#include "QelDecimal.h"
#include "QelErrors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qel {

namespace {

// n must be 0 to 18: 10^18 still fits 64 bits, 10^19 does not.
std::int64_t Pow10(int n)
{
    std::int64_t r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

// __int128 is a GCC and Clang extension; __extension__ keeps pedantic builds from warning about
// it.
__extension__ typedef __int128 Wide;

Wide Pow10Wide(int n)
{
    Wide r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

Wide AbsWide(Wide v)
{
    return v < 0 ? -v : v;
}

// numerator / denominator rounded half away from zero (denominator > 0).
Wide DivideRounded(Wide numerator, Wide denominator)
{
    Wide q = numerator / denominator;
    const Wide r = numerator % denominator;
    // C++ division cuts towards zero, so a remainder of at least half moves the result one step
    // outwards: -25 / 10 gives -2, remainder -5, and becomes -3. The sign comes from the numerator
    // because q may be 0, as for -5 / 10.
    if (AbsWide(r) * 2 >= denominator)
        q += numerator < 0 ? -1 : 1;
    return q;
}

// value · 10^(to − from): exact when growing, rounded when shrinking.
Wide ScaleWide(Wide value, int from, int to)
{
    if (to >= from) {
        const Wide f = Pow10Wide(to - from);
        // Checked by division before multiplying, as the product itself could overflow. The limit
        // of 2^125 leaves room for Sum to add two such values.
        if (AbsWide(value) > (static_cast<Wide>(1) << 125) / f)
            throw Error("Przekroczony zakres liczby");
        return value * f;
    }
    return DivideRounded(value, Pow10Wide(from - to));
}

void CheckScale(int scale)
{
    if (scale < 0 || scale > Decimal::kMaxScale)
        throw Error("Niepoprawna skala liczby");
}

Decimal Narrowed(Wide units, int scale)
{
    // The lower limit is -INT64_MAX, one above the smallest 64-bit value, so an accepted result
    // can always be negated.
    if (units > static_cast<Wide>(INT64_MAX) || units < -static_cast<Wide>(INT64_MAX))
        throw Error("Przekroczony zakres liczby");
    return Decimal(static_cast<std::int64_t>(units), scale);
}

} // namespace

Decimal Decimal::Sum(const Decimal& a, const Decimal& b, int scale)
{
    CheckScale(scale);
    // Both at the larger of the three scales: the addition itself is exact.
    const int s = std::max({a.scale_, b.scale_, scale});
    const Wide total = ScaleWide(a.units_, a.scale_, s) + ScaleWide(b.units_, b.scale_, s);
    // Rounds only once, after adding: 0.04 + 0.04 at scale 1 is 0.08 and gives 0.1, while rounding
    // each term first would give 0.0.
    return Narrowed(ScaleWide(total, s, scale), scale);
}

Decimal Decimal::Difference(const Decimal& a, const Decimal& b, int scale)
{
    return Sum(a, b.Negated(), scale);
}

Decimal Decimal::Product(const Decimal& a, const Decimal& b, int scale)
{
    CheckScale(scale);
    // At most 19 + 19 digits: the exact product fits 128 bits.
    const Wide exact = static_cast<Wide>(a.units_) * static_cast<Wide>(b.units_);
    // The scales add up: 1.25 * 0.3 is 375 at scale 3, and 0.38 at scale 2.
    return Narrowed(ScaleWide(exact, a.scale_ + b.scale_, scale), scale);
}

Decimal Decimal::Quotient(const Decimal& a, const Decimal& b, int scale)
{
    CheckScale(scale);
    if (b.units_ == 0)
        throw Error("Dzielenie przez zero");
    // a/b at the result scale: a.units · 10^(scale + b.scale − a.scale) / b.units.
    const int shift = scale + b.scale_ - a.scale_;
    Wide numerator = a.units_;
    Wide denominator = b.units_;
    if (shift >= 0) {
        // 19 digits times at most 10^36 would overflow: refuse what cannot fit.
        if (shift > 36 || AbsWide(numerator) > (static_cast<Wide>(1) << 125) / Pow10Wide(shift))
            throw Error("Przekroczony zakres liczby");
        numerator *= Pow10Wide(shift);
    } else {
        denominator *= Pow10Wide(-shift);
    }
    // DivideRounded needs a positive denominator, so the sign moves to the numerator.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    return Narrowed(DivideRounded(numerator, denominator), scale);
}

Decimal Decimal::Negated() const
{
    return Decimal(-units_, scale_);
}

std::optional<Decimal> Decimal::Parse(const std::string& text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t units = 0;
    int scale = 0;
    bool digits = false, mark = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            // Ensures that units * 10 + 9 still fits before the next digit is added.
            if (units > (INT64_MAX - 9) / 10)
                return std::nullopt;
            units = units * 10 + (c - '0');
            digits = true;
            // Counts every digit after the mark, trailing zeros included: "12,50" gives 1250 at
            // scale 2.
            if (mark && ++scale > kMaxScale)
                return std::nullopt;
        } else if ((c == '.' || c == ',') && !mark) {
            mark = true;
        } else {
            return std::nullopt;
        }
    }
    // Refuses empty text, a lone sign or a lone mark; "5." and ".5" are accepted.
    if (!digits)
        return std::nullopt;
    return Decimal(negative ? -units : units, scale);
}

Decimal Decimal::FromDouble(double value, int scale)
{
    if (scale < 0 || scale > kMaxScale || !std::isfinite(value))
        throw Error("Niepoprawna wartość liczbowa");
    const double scaled = value * static_cast<double>(Pow10(scale));
    // A tiny nudge keeps 1.005 (stored as 1.00499999...) rounding up, as users expect.
    const double magnitude = std::floor(std::fabs(scaled) * (1.0 + 1e-15) + 0.5);
    // Stays just under the 64-bit maximum, so the cast that follows is defined.
    if (magnitude > 9.2e18)
        throw Error("Przekroczony zakres liczby");
    const auto units = static_cast<std::int64_t>(magnitude);
    return Decimal(scaled < 0 ? -units : units, scale);
}

double Decimal::ToDouble() const
{
    return static_cast<double>(units_) / static_cast<double>(Pow10(scale_));
}

std::string Decimal::ToString() const
{
    const bool negative = units_ < 0;
    // Adding 1 before negating avoids overflow for the smallest 64-bit value, which has no
    // positive counterpart.
    const std::uint64_t magnitude = negative ? static_cast<std::uint64_t>(-(units_ + 1)) + 1 : static_cast<std::uint64_t>(units_);
    std::string digits = std::to_string(magnitude);
    if (scale_ > 0) {
        // Pads so that a digit stands before the mark: 5 at scale 2 becomes "005" and then "0.05".
        if (static_cast<int>(digits.size()) <= scale_)
            digits.insert(0, static_cast<std::size_t>(scale_ + 1) - digits.size(), '0');
        digits.insert(digits.size() - static_cast<std::size_t>(scale_), 1, '.');
    }
    return negative ? "-" + digits : digits;
}

Decimal Decimal::Rescaled(int scale) const
{
    if (scale < 0 || scale > kMaxScale)
        throw Error("Niepoprawna skala liczby");
    if (scale == scale_)
        return *this;
    if (scale > scale_) {
        const std::int64_t f = Pow10(scale - scale_);
        if (std::llabs(units_) > INT64_MAX / f)
            throw Error("Przekroczony zakres liczby");
        return Decimal(units_ * f, scale);
    }
    const std::int64_t f = Pow10(scale_ - scale);
    std::int64_t q = units_ / f;
    const std::int64_t r = units_ % f;
    if (std::llabs(r) * 2 >= f)
        q += units_ < 0 ? -1 : 1;
    return Decimal(q, scale);
}

bool operator==(const Decimal& a, const Decimal& b)
{
    // Both sides grow to the larger scale, so nothing is rounded and 1.5 equals 1.50. If a value
    // does not fit at that scale, Rescaled throws; operator< behaves the same way.
    const int s = a.scale_ > b.scale_ ? a.scale_ : b.scale_;
    return a.Rescaled(s).units_ == b.Rescaled(s).units_;
}

bool operator<(const Decimal& a, const Decimal& b)
{
    const int s = a.scale_ > b.scale_ ? a.scale_ : b.scale_;
    return a.Rescaled(s).units_ < b.Rescaled(s).units_;
}

} // namespace qel
