#include "QelDecimal.h"
#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "QelVariant.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace qel;

TEST(Decimal, ParseFormatAndRoundHalfAwayFromZero)
{
    struct Case { const char* text; int scale; const char* expected; };
    const Case cases[] = {
        {"12.345", 2, "12.35"}, {"-12.345", 2, "-12.35"}, {"12,344", 2, "12.34"},
        {"0.005", 2, "0.01"}, {"-0.005", 2, "-0.01"}, {"7", 2, "7.00"}, {"-0.5", 0, "-1"},
        {"0.05", 4, "0.0500"},
    };
    for (const auto& c : cases) {
        auto d = Decimal::Parse(c.text);
        ASSERT_TRUE(d) << c.text;
        EXPECT_EQ(d->Rescaled(c.scale).ToString(), c.expected) << c.text;
    }
    for (const char* bad : {"", "-", "1.2.3", "1e5", "12a", " 1"})
        EXPECT_FALSE(Decimal::Parse(bad)) << bad;
}

TEST(Decimal, FromDoubleKeepsTheValueUsersTyped)
{
    // 1.005 and 2.675 are stored just below the half in binary.
    EXPECT_EQ(Decimal::FromDouble(1.005, 2).ToString(), "1.01");
    EXPECT_EQ(Decimal::FromDouble(2.675, 2).ToString(), "2.68");
    EXPECT_EQ(Decimal::FromDouble(-2.675, 2).ToString(), "-2.68");
    EXPECT_EQ(Decimal::FromDouble(0.0, 2).ToString(), "0.00");
    EXPECT_EQ(Decimal(5, 1), Decimal(50, 2));
    EXPECT_TRUE(Decimal(-1, 0) < Decimal(1, 3));
}

TEST(Decimal, ArithmeticAtANamedScale)
{
    auto d = [](const char* text) { return *Decimal::Parse(text); };
    enum Op { Sum, Difference, Product, Quotient };
    struct Case { Op op; const char* a; const char* b; int scale; const char* expected; };
    const Case cases[] = {
        {Sum, "0.1", "0.2", 2, "0.30"},
        {Sum, "1.005", "0", 2, "1.01"},          // half away from zero
        {Sum, "-1.005", "0", 2, "-1.01"},
        {Sum, "1.004", "0.0009", 3, "1.005"},
        {Difference, "100", "0.015", 2, "99.99"},  // 99.985 -> 99.99
        {Difference, "0.01", "0.025", 2, "-0.02"}, // -0.015 -> -0.02
        {Product, "123", "0.23", 2, "28.29"},
        {Product, "2.675", "1", 2, "2.68"},
        {Product, "-0.5", "0.01", 2, "-0.01"},     // -0.005 -> -0.01
        {Product, "1.5", "1.5", 0, "2"},           // 2.25
        {Quotient, "12300", "123", 2, "100.00"},
        {Quotient, "1", "3", 4, "0.3333"},
        {Quotient, "2", "3", 2, "0.67"},
        {Quotient, "-2", "3", 2, "-0.67"},
        {Quotient, "1", "-8", 2, "-0.13"},         // -0.125
        {Quotient, "0.05", "0.1", 0, "1"},         // 0.5
        {Quotient, "10", "0.004", 1, "2500.0"},
    };
    for (const auto& c : cases) {
        Decimal r;
        switch (c.op) {
        case Sum: r = Decimal::Sum(d(c.a), d(c.b), c.scale); break;
        case Difference: r = Decimal::Difference(d(c.a), d(c.b), c.scale); break;
        case Product: r = Decimal::Product(d(c.a), d(c.b), c.scale); break;
        case Quotient: r = Decimal::Quotient(d(c.a), d(c.b), c.scale); break;
        }
        EXPECT_EQ(r.ToString(), c.expected) << c.op << " " << c.a << " " << c.b;
        EXPECT_EQ(r.Scale(), c.scale);
    }
}

TEST(Decimal, ArithmeticRefusesWhatDoesNotFit)
{
    const Decimal big(INT64_MAX - 1, 0);
    EXPECT_THROW(Decimal::Sum(big, Decimal(5, 0), 0), Error);
    EXPECT_THROW(Decimal::Product(big, Decimal(2, 0), 0), Error);
    EXPECT_THROW(Decimal::Sum(big, Decimal(0, 0), 2), Error);     // no room for the decimals
    EXPECT_THROW(Decimal::Quotient(big, Decimal(1, 2), 2), Error); // 100 times the largest
    EXPECT_THROW(Decimal::Quotient(Decimal(1, 0), Decimal(0, 2), 2), Error);
    EXPECT_THROW(Decimal::Sum(Decimal(1, 0), Decimal(1, 0), 19), Error);
    // Large operands whose result fits are fine.
    EXPECT_EQ(Decimal::Product(big, Decimal(1, 0), 0), big);
    EXPECT_EQ(Decimal::Quotient(big, big, 4).ToString(), "1.0000");
}

TEST(Variant, ReadersNeverFail)
{
    EXPECT_EQ(Variant().AsString(), "");
    EXPECT_EQ(Variant("abc").AsInteger(), 0);
    EXPECT_EQ(Variant(" 42 ").AsInteger(), 42);
    EXPECT_DOUBLE_EQ(Variant("3,5").AsFloat(), 3.5);
    EXPECT_TRUE(Variant("tak").AsBoolean());
    EXPECT_FALSE(Variant("N").AsBoolean());
    EXPECT_EQ(Variant(true).AsString(), "T");
    EXPECT_EQ(Variant(Decimal(1234, 2)).AsString(), "12.34");
    EXPECT_EQ(Variant::FromDateTime(EncodeDate(2024, 3, 5)).AsString(), "2024-03-05");
    EXPECT_DOUBLE_EQ(Variant("2024-03-05 10:30:00").AsDateTime(), EncodeDate(2024, 3, 5) + EncodeTime(10, 30, 0, 0));
    EXPECT_EQ(Variant("0.125").AsDecimal(2).ToString(), "0.13");
    std::int64_t i = 0;
    EXPECT_FALSE(Variant("12x").TryAsInteger(i));
}

TEST(UserInteraction, ScriptedAnswersAndSilentDefault)
{
    EXPECT_FALSE(AskYesNo("Czy usunąć ?"));  // nobody to ask: No
    auto scripted = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    auto previous = SetUserInteraction(scripted);
    EXPECT_TRUE(AskYesNoLines({"Pierwsza", "Druga"}));
    EXPECT_FALSE(AskYesNo("Jeszcze raz ?"));
    ASSERT_EQ(scripted->questions.size(), 2u);
    EXPECT_EQ(scripted->questions[0], "Pierwsza\n\rDruga");
    SetUserInteraction(previous);
}
