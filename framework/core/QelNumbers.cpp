/*
 * Rounds and cuts doubles to a number of decimals, and converts numbers to and from text the same
 * way under any locale. Decimal rounding and cutting work on the magnitude scaled by a power of
 * ten and put the sign back last, so negative values mirror positive ones. The TryParse functions
 * trim blanks, require the whole remaining text to be a number, and write their output argument
 * only on success.
 */
#include "QelNumbers.h"

#include <charconv>
#include <cmath>
#include <string>

namespace qel {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Beyond this the scaled value has no fraction left to round.
constexpr double kExactIntegerLimit = 9007199254740992.0;   // 2^53

} // namespace

double RoundValue(int digits, double value)
{
    if (!std::isfinite(value))
        return value;
    const double scale = std::pow(10.0, digits);
    // The nudge must stay well below half of the last kept digit; at 8 or more
    // decimals 1e-8 would be a whole unit and turn 0 into 0.00000001.
    const double nudge = digits >= 8 ? 0.1 / scale : 1e-8;
    const double magnitude = std::fabs(value) + nudge;
    const double scaled = magnitude * scale;
    // Also catches an infinite or NaN product when `digits` is very large; the value then comes
    // back as it is.
    if (!std::isfinite(scaled) || scaled >= kExactIntegerLimit)
        return value;
    // For 1.005 at 2 digits, 1.00500001 scales to 100.500001, adding 0.5 and flooring gives 101,
    // and the result is 1.01.
    const double rounded = std::floor(scaled + 0.5) / scale;
    return value < 0 ? -rounded : rounded;
}

double TruncDecimals(int digits, double value)
{
    if (!std::isfinite(value))
        return value;
    const double scale = std::pow(10.0, digits);
    // 1.15 at 2 digits comes out just under 115; the margin of about 1e-10 added below lifts it
    // over, so the cut gives 1.15 and not 1.14.
    const double scaled = std::fabs(value) * scale;
    if (!std::isfinite(scaled) || scaled >= kExactIntegerLimit)
        return value;
    // A relative hair absorbs the representation error of the product only.
    const double cut = std::floor(scaled + scaled * 1e-12) / scale;
    return value < 0 ? -cut : cut;
}

bool TryParseFloat(std::string_view text, double& value)
{
    text = TrimBlanks(text);
    if (text.empty())
        return false;
    // Check the shape ourselves: sign, digits, one decimal mark, exponent.
    std::string normal;
    normal.reserve(text.size());
    std::size_t i = 0;
    if (text[i] == '+' || text[i] == '-') {
        // from_chars takes no leading '+', so only '-' is copied.
        if (text[i] == '-')
            normal += '-';
        ++i;
    }
    std::size_t mantissaDigits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        normal += text[i++];
        ++mantissaDigits;
    }
    // Either mark becomes the '.' that from_chars expects. Only one is read, so "1.234,5" fails at
    // the end-of-text test.
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        normal += '.';
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            normal += text[i++];
            ++mantissaDigits;
        }
    }
    // Lets "5," and ",5" through but not a mark alone, and keeps out "inf" and "nan", which
    // from_chars would accept.
    if (mantissaDigits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        normal += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            normal += text[i++];
        std::size_t expDigits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            normal += text[i++];
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    if (i != text.size())
        return false;
    double parsed = 0;
    const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), parsed);
    // The shape is already checked, so this is about range: "1e400" is refused.
    if (result.ec != std::errc() || result.ptr != normal.data() + normal.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

double ParseFloatDef(std::string_view text, double defaultValue)
{
    double value = 0;
    return TryParseFloat(text, value) ? value : defaultValue;
}

bool TryParseInteger(std::string_view text, long long& value)
{
    text = TrimBlanks(text);
    // The '+' is removed for from_chars; the second test stops "+-5" from being read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return false;
    }
    if (text.empty())
        return false;
    long long parsed = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return false;
    value = parsed;
    return true;
}

std::string FloatToText(double value)
{
    char buffer[64];
    // Fifteen digits hide binary noise: 0.1 + 0.2 gives "0,3".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    for (char& c : text)
        if (c == '.')
            c = ',';
    return text;
}

long long RoundHalfToEven(double value)
{
    // floor goes down for negatives too: -2.5 gives f = -3 and r = 0.5, and since -3 is odd the
    // result is -2.
    const double f = std::floor(value);
    const double r = value - f;
    if (r > 0.5 || (r == 0.5 && std::fmod(f, 2.0) != 0.0))
        return static_cast<long long>(f) + 1;
    return static_cast<long long>(f);
}

} // namespace qel
