/*
 * Checks the numeric helpers by table: each test lists inputs with the results wanted and loops
 * over them, so a new edge case is one more row. Two rounding rules live side by side, halves away
 * from zero in RoundValue and halves to even in RoundHalfToEven, and callers must not swap them.
 * One test leaves the tables and compares RoundValue with integer arithmetic on seeded random
 * amounts. Parsing is held to what it refuses as much as to what it reads.
 */
#include "QelDecimal.h"
#include "QelNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace qel;

TEST(Numbers, RoundValueHalvesAwayFromZero)
{
    struct Case { int digits; double value; double expected; };
    // 1.005 is stored slightly below the half, so rounding the bare double would give 1.0; the
    // wanted 1.01 treats it as the decimal that was typed. A negative digit count rounds left of
    // the point: -2 turns 1250 into 1300.
    const Case cases[] = {
        {2, 1.005, 1.01},     {2, 2.675, 2.68},     {2, 1.015, 1.02},    {2, 0.125, 0.13},
        {2, -1.005, -1.01},   {2, -2.675, -2.68},   {2, -0.125, -0.13},  {2, 1.004, 1.0},
        {2, -1.004, -1.0},    {0, 0.5, 1.0},        {0, 1.5, 2.0},       {0, 2.5, 3.0},
        {0, -0.5, -1.0},      {0, -2.5, -3.0},      {0, 0.49, 0.0},      {2, 0.0, 0.0},
        {4, 1.23455, 1.2346}, {4, 2.00005, 2.0001}, {4, -0.00005, -0.0001}, {4, 1.23454, 1.2345},
        {4, 12345.67895, 12345.679}, {2, 1234567.125, 1234567.13}, {-2, 1250.0, 1300.0},
        {3, 0.0005, 0.001},   {2, 19.99, 19.99},    {2, 100.0, 100.0},
        {8, 0.0, 0.0},        {8, 0.123456785, 0.12345679}, {10, 1e-11, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundValue(c.digits, c.value), c.expected) << c.digits << " " << c.value;
    // Beyond double's integer range there is nothing left to round.
    EXPECT_DOUBLE_EQ(RoundValue(2, 1e300), 1e300);
    // NaN is unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(RoundValue(2, std::numeric_limits<double>::quiet_NaN())));
}

TEST(Numbers, RoundValueAgreesWithDecimalArithmetic)
{
    // Values typed as decimals (money with 3 and quantities with 5 places)
    // must round as exact decimal arithmetic would.
    std::mt19937 random(20240305);
    for (int digits : {2, 4}) {
        // One decimal place more than is kept, so about one value in ten is an exact tie.
        const long long factor = digits == 2 ? 1000 : 100000;
        std::uniform_int_distribution<long long> units(-100000000, 100000000);
        for (int i = 0; i < 2000; ++i) {
            const long long n = units(random);
            const double value = static_cast<double>(n) / static_cast<double>(factor);
            // Exact half-away-from-zero on the integer count of 1/factor units.
            const long long step = factor / (digits == 2 ? 100 : 10000);
            // Integer division truncates, so the sign is set aside and put back. With digits 2 and
            // n = -1005, step is 10, (1005 + 5) / 10 gives 101, and the expected value is -1.01.
            const long long magnitude = n < 0 ? -n : n;
            long long rounded = (magnitude + step / 2) / step;
            if (n < 0)
                rounded = -rounded;
            const double expected = static_cast<double>(rounded) / (digits == 2 ? 100.0 : 10000.0);
            ASSERT_DOUBLE_EQ(RoundValue(digits, value), expected) << digits << " " << value;
        }
    }
}

TEST(Numbers, TruncDecimalsCutsTowardZero)
{
    struct Case { int digits; double value; double expected; };
    // 4.35 * 100 is 434.99999999999994 in binary, so a bare truncation would give 4.34. Yet
    // 1.9999999 must still be cut to 1.99, so the tolerance has to stay small.
    const Case cases[] = {
        {2, 1.239, 1.23},    {2, -1.239, -1.23},  {2, 1.15, 1.15},    {2, 0.29, 0.29},
        {4, 10.0 / 3.0, 3.3333}, {4, -10.0 / 3.0, -3.3333}, {4, 2.00009, 2.0},
        {0, 2.9, 2.0},       {0, -2.9, -2.0},     {2, 0.0, 0.0},      {2, 4.35, 4.35},
        {2, 1.9999999, 1.99},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TruncDecimals(c.digits, c.value), c.expected) << c.digits << " " << c.value;
}

TEST(Numbers, ParseFloatDefAcceptsDotOrCommaAndNothingElse)
{
    struct Case { const char* text; double expected; };
    // No valid row expects -1, so -1 means the text was refused. That covers nan, inf and 0x10,
    // which strtod would read.
    const Case cases[] = {
        {"12.5", 12.5},   {"12,5", 12.5},   {" -0,25 ", -0.25}, {"+3", 3},       {"7", 7},
        {".5", 0.5},      {",5", 0.5},      {"5.", 5},          {"1e3", 1000},   {"1,5E-2", 0.015},
        {"", -1},         {"   ", -1},      {"abc", -1},        {"1.2.3", -1},   {"1,234.5", -1},
        {"12 000", -1},   {"12a", -1},      {"-", -1},          {".", -1},       {"1e", -1},
        {"nan", -1},      {"inf", -1},      {"0x10", -1},       {"1e999", -1},   {"--1", -1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ParseFloatDef(c.text, -1), c.expected) << '"' << c.text << '"';
}

TEST(Numbers, TryParseIntegerIsStrict)
{
    struct Case { const char* text; bool ok; long long value; };
    const Case cases[] = {
        {"42", true, 42},   {" -7 ", true, -7}, {"+5", true, 5},   {"0", true, 0},
        {"", false, 0},     {"4.0", false, 0},  {"12a", false, 0}, {"+-3", false, 0},
        {"-", false, 0},    {"99999999999999999999", false, 0},
    };
    for (const auto& c : cases) {
        long long value = 0;
        EXPECT_EQ(TryParseInteger(c.text, value), c.ok) << c.text;
        // After a refusal the content of value is left open.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(Numbers, FloatToTextWritesTheProgramsNumberFormatOnEveryLocale)
{
    struct Case { double value; const char* text; };
    // A third shows the limit of 15 significant digits; 1e20 switches to exponent form.
    const Case cases[] = {
        {2.5, "2,5"},   {3, "3"},         {-1.25, "-1,25"}, {0.1, "0,1"},
        {0, "0"},       {1e20, "1e+20"},  {123456.789, "123456,789"},
        {1.0 / 3, "0,333333333333333"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToText(c.value), c.text) << c.value;
}

TEST(Numbers, RoundHalfToEvenTakesTheEvenNeighbourOfAHalf)
{
    struct Case { double value; long long rounded; };
    // 2.5 goes down to 2 and 3.5 up to 4, whereas RoundValue with 0 digits takes 2.5 to 3.
    const Case cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {2.49, 2}, {2.51, 3}, {7, 7}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfToEven(c.value), c.rounded) << c.value;
}
