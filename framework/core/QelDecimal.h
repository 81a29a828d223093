#pragma once
// Exact fixed-point number: an integer count of units of 10^-scale, as NUMERIC
// and DECIMAL columns hold them. Rounding is always half away from zero.
#include <cstdint>
#include <optional>
#include <string>

namespace qel {

class Decimal {
public:
    static constexpr int kMaxScale = 18;

    constexpr Decimal() = default;
    constexpr Decimal(std::int64_t units, int scale) : units_(units), scale_(scale) {}

    // "-12.345", "12,5", "7"; nothing else (no exponent, no blanks inside).
    static std::optional<Decimal> Parse(const std::string& text);
    // The value rounded half away from zero to the given scale.
    static Decimal FromDouble(double value, int scale);

    std::int64_t Units() const { return units_; }
    int Scale() const { return scale_; }

    double ToDouble() const;
    // Always with exactly Scale() decimals and "." as the mark.
    std::string ToString() const;

    // Same value at another scale, rounding half away from zero when it shrinks.
    Decimal Rescaled(int scale) const;

    // Arithmetic at a named result scale: the exact result rounded half away
    // from zero to that scale; a result outside the range is refused
    // ("Przekroczony zakres liczby"), a zero divisor too ("Dzielenie przez zero").
    static Decimal Sum(const Decimal& a, const Decimal& b, int scale);
    static Decimal Difference(const Decimal& a, const Decimal& b, int scale);
    static Decimal Product(const Decimal& a, const Decimal& b, int scale);
    static Decimal Quotient(const Decimal& a, const Decimal& b, int scale);

    Decimal Negated() const;
    bool IsZero() const { return units_ == 0; }

    friend bool operator==(const Decimal& a, const Decimal& b);
    friend bool operator<(const Decimal& a, const Decimal& b);

private:
    std::int64_t units_ = 0;
    int scale_ = 0;
};

} // namespace qel
