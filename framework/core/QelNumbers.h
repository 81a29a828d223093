#pragma once
// Rounding and lenient number reading used for money, quantities and every
// number kept in parameter texts.
#include <string>
#include <string_view>

namespace qel {

// Rounds to `digits` decimals, halves away from zero. 1e-8 is added to the
// magnitude first so that values such as 1.005 or 2.675, stored in binary just
// below the half, still round up as the user expects.
double RoundValue(int digits, double value);

// The nearest whole number, halves to the even neighbour (2.5 gives 2, 3.5
// gives 4): averages of whole counts rounded without a bias.
long long RoundHalfToEven(double value);

// Cuts to `digits` decimals toward zero. A value whose binary form lies a hair
// below a decimal boundary (1.15 is 1.149999...) is cut at that boundary.
double TruncDecimals(int digits, double value);

// Reads a number with "." or "," as the decimal mark (blanks around it are
// allowed, an exponent too). False when the text is not a number.
bool TryParseFloat(std::string_view text, double& value);

// The number in `text`, or `defaultValue` when the text is not a number.
double ParseFloatDef(std::string_view text, double defaultValue);

// The program's number format: up to 15 significant digits, "," as the
// decimal mark, no thousands separator, whatever the workstation's locale
// (2.5 gives "2,5", 3 gives "3", 1e20 gives "1e+20").
std::string FloatToText(double value);

// Whole number, blanks around it allowed; false when not an integer in range.
bool TryParseInteger(std::string_view text, long long& value);

} // namespace qel
