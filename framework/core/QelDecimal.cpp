#include "QelDecimal.h"
#include "QelErrors.h"

#include <cmath>
#include <cstdlib>

namespace qel {

namespace {

std::int64_t Pow10(int n)
{
    std::int64_t r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

} // namespace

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
            if (units > (INT64_MAX - 9) / 10)
                return std::nullopt;
            units = units * 10 + (c - '0');
            digits = true;
            if (mark && ++scale > kMaxScale)
                return std::nullopt;
        } else if ((c == '.' || c == ',') && !mark) {
            mark = true;
        } else {
            return std::nullopt;
        }
    }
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
    const std::uint64_t magnitude = negative ? static_cast<std::uint64_t>(-(units_ + 1)) + 1 : static_cast<std::uint64_t>(units_);
    std::string digits = std::to_string(magnitude);
    if (scale_ > 0) {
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
    const int s = a.scale_ > b.scale_ ? a.scale_ : b.scale_;
    return a.Rescaled(s).units_ == b.Rescaled(s).units_;
}

bool operator<(const Decimal& a, const Decimal& b)
{
    const int s = a.scale_ > b.scale_ ? a.scale_ : b.scale_;
    return a.Rescaled(s).units_ < b.Rescaled(s).units_;
}

} // namespace qel
