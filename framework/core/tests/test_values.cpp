#include "QelDecimal.h"
#include "QelUserInteraction.h"
#include "QelVariant.h"

#include <gtest/gtest.h>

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
