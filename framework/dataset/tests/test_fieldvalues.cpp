// The one way data modules read a row: a missing field raises naming it, a
// null reads empty, text is trimmed only where asked, and the ...IfPresent
// forms tolerate a field the row lacks.
#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFields.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Holds the same values twice, in a dataset row and in a free-standing field set, so both kinds of
// source can be put to the same reads. PUSTE is defined in both but gets no value and stands for
// null. WAGA and DUZA exist only in the dataset. SetUp runs anew for each test, so a test may
// edit, delete or close freely.
class FieldValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ds.Name = "Wiersz";
        ds.DisableStringTrim = true;   // blanks kept as a CHAR column brings them
        ds.AddField("NAZWA", TFieldType::ftString, 20);
        ds.AddField("PUSTE", TFieldType::ftString, 20);
        ds.AddField("ILE", TFieldType::ftInteger);
        ds.AddField("WAGA", TFieldType::ftFloat);
        ds.AddField("KIEDY", TFieldType::ftDateTime);
        ds.AddField("DUZA", TFieldType::ftBCD, 0);
        ds.CreateDataSet();
        ds.Append();
        ds.FieldByName("NAZWA").SetAsString("  Żółw ");
        ds.FieldByName("ILE").SetAsInteger(42);
        ds.FieldByName("WAGA").SetAsFloat(2.5);
        ds.FieldByName("KIEDY").SetAsDateTime(45000.5);
        // Goes in as a Decimal because a double can't hold it: at this size neighbouring doubles
        // are 128 apart, and the last digits would be lost.
        ds.FieldByName("DUZA").SetValue(Variant(*Decimal::Parse("900719925474099313")));
        ds.Post();
        f.Define({{"NAZWA", TFieldKind::fkData}, {"PUSTE", TFieldKind::fkData}, {"ILE", TFieldKind::fkData},
                  {"KIEDY", TFieldKind::fkData}});
        f.FieldByName("NAZWA").SetAsString("  Żółw ");
        f.FieldByName("ILE").SetAsInteger(42);
        f.FieldByName("KIEDY").SetAsDateTime(45000.5);
    }
    TQelClientDataSet ds;
    TQelFields f;
};

TEST_F(FieldValuesTest, ValuesOfADataSetRow)
{
    EXPECT_EQ(FieldText(ds, "NAZWA"), "  Żółw ");
    EXPECT_EQ(TrimmedText(ds, "NAZWA"), "Żółw");
    EXPECT_EQ(FieldText(ds, "PUSTE"), "");
    EXPECT_EQ(FieldInt(ds, "ILE"), 42);
    // PUSTE is a text field, yet a null in it reads as the number 0 and raises no conversion
    // error.
    EXPECT_EQ(FieldInt(ds, "PUSTE"), 0);
    EXPECT_DOUBLE_EQ(FieldNumber(ds, "WAGA"), 2.5);
    EXPECT_DOUBLE_EQ(FieldDate(ds, "KIEDY"), 45000.5);
    // All eighteen digits must come back, which shows that the read doesn't pass through a double.
    EXPECT_EQ(FieldWhole(ds, "DUZA"), 900719925474099313LL);
    EXPECT_EQ(FieldTextIfPresent(ds, "NAZWA"), "  Żółw ");
    EXPECT_EQ(TrimmedTextIfPresent(ds, "NAZWA"), "Żółw");
    EXPECT_EQ(FieldIntIfPresent(ds, "ILE"), 42);
    EXPECT_DOUBLE_EQ(FieldDateIfPresent(ds, "KIEDY"), 45000.5);
}

TEST_F(FieldValuesTest, ValuesOfACalculationsFieldSet)
{
    EXPECT_EQ(FieldText(f, "NAZWA"), "  Żółw ");
    EXPECT_EQ(TrimmedText(f, "NAZWA"), "Żółw");
    EXPECT_EQ(FieldInt(f, "ILE"), 42);
    EXPECT_EQ(FieldInt(f, "PUSTE"), 0);
    EXPECT_DOUBLE_EQ(FieldDate(f, "KIEDY"), 45000.5);
    EXPECT_DOUBLE_EQ(FieldDate(f, "PUSTE"), 0);
    // Names match without regard to case: the field was defined as NAZWA.
    EXPECT_TRUE(HasField(f, "nazwa"));
    EXPECT_FALSE(HasField(f, "BRAK"));
}

TEST_F(FieldValuesTest, AMissingFieldRaisesNamingItUnlessTheReadSaysItMayBeMissing)
{
    // Each read is wrapped in a function so that one loop can run them all and expect the same
    // message. The trace gives the index from 0, so "read 6" is the first one on the field set.
    const std::function<void()> reads[] = {
        [&] { FieldText(ds, "BRAK"); },   [&] { TrimmedText(ds, "BRAK"); }, [&] { FieldInt(ds, "BRAK"); },
        [&] { FieldNumber(ds, "BRAK"); }, [&] { FieldDate(ds, "BRAK"); },   [&] { FieldWhole(ds, "BRAK"); },
        [&] { FieldText(f, "BRAK"); },    [&] { TrimmedText(f, "BRAK"); },  [&] { FieldInt(f, "BRAK"); },
        [&] { FieldNumber(f, "BRAK"); },  [&] { FieldDate(f, "BRAK"); },   [&] { FieldDecimal(ds, "BRAK"); },
        [&] { FieldDecimal(f, "BRAK"); },
    };
    for (std::size_t i = 0; i < std::size(reads); ++i) {
        SCOPED_TRACE("read " + std::to_string(i));
        try {
            reads[i]();
            // Records the failure without leaving the loop, so the remaining reads are still
            // tried.
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "Brak pola BRAK");
        }
    }
    EXPECT_EQ(TrimmedTextIfPresent(ds, "BRAK"), "");
    EXPECT_EQ(FieldIntIfPresent(ds, "BRAK"), 0);
    EXPECT_DOUBLE_EQ(FieldDateIfPresent(ds, "BRAK"), 0);
    EXPECT_EQ(TrimmedTextIfPresent(f, "BRAK"), "");
    EXPECT_EQ(FieldIntIfPresent(f, "BRAK"), 0);
    EXPECT_DOUBLE_EQ(FieldDateIfPresent(f, "BRAK"), 0);
    EXPECT_DOUBLE_EQ(FieldNumberIfPresent(f, "BRAK"), 0);
    EXPECT_EQ(FieldTextIfPresent(f, "BRAK"), "");
    EXPECT_DOUBLE_EQ(FieldNumberIfPresent(ds, "BRAK"), 0);
    // Even without a field the result carries the default scale, so it prints as "0.00" and not
    // "0".
    EXPECT_EQ(FieldDecimalIfPresent(ds, "BRAK").ToString(), "0.00");
    EXPECT_EQ(DisplayTextIfPresent(ds, "BRAK"), "");

    // The forms that take a pointer treat null as a dataset without the field, and Editing answers
    // false. With a real pointer they give what the reference forms give.
    TQelClientDataSet* none = nullptr;
    EXPECT_EQ(TrimmedTextIfPresent(none, "NAZWA"), "");
    EXPECT_EQ(FieldIntIfPresent(none, "ILE"), 0);
    EXPECT_FALSE(Editing(none));
    EXPECT_EQ(TrimmedTextIfPresent(&ds, "NAZWA"), "Żółw");

    // A dataset without rows, or not open, reads like one without the field.
    ds.Delete();
    EXPECT_EQ(FieldTextIfPresent(ds, "NAZWA"), "");
    EXPECT_EQ(FieldIntIfPresent(ds, "ILE"), 0);
    ds.Close();
    EXPECT_EQ(FieldTextIfPresent(ds, "NAZWA"), "");
    EXPECT_EQ(TrimmedTextIfPresent(ds, "NAZWA"), "");
    EXPECT_EQ(FieldIntIfPresent(ds, "ILE"), 0);
    EXPECT_DOUBLE_EQ(FieldDateIfPresent(ds, "KIEDY"), 0);
}

TEST_F(FieldValuesTest, ADecimalIsReadExactlyAtTheScaleAsked)
{
    // The third argument is the number of decimal places; left out, it is two, as "2.50" on the
    // next line shows.
    EXPECT_EQ(FieldDecimal(ds, "DUZA", 0).ToString(), "900719925474099313");
    EXPECT_EQ(FieldDecimal(ds, "WAGA").ToString(), "2.50");
    EXPECT_EQ(FieldDecimal(ds, "ILE", 1).ToString(), "42.0");
    EXPECT_EQ(FieldDecimal(ds, "PUSTE").ToString(), "0.00");
    EXPECT_EQ(FieldDecimalIfPresent(ds, "WAGA", 3).ToString(), "2.500");
    EXPECT_DOUBLE_EQ(FieldNumberIfPresent(ds, "WAGA"), 2.5);
    ds.Edit();
    ds.FieldByName("WAGA").SetAsFloat(1.005);   // 1.00499999... as a double
    ds.Post();
    // Rounding has to go by 1.005 as written, with the half going up. Rounding the exact binary
    // value, which lies just below the half, would give 1.00.
    EXPECT_EQ(FieldDecimal(ds, "WAGA").ToString(), "1.01");
    f.FieldByName("ILE").SetAsVariant(Variant(*Decimal::Parse("7.125")));
    // 7.125 is an exact half, so this fixes the direction: rounding half to even would give 7.12.
    EXPECT_EQ(FieldDecimal(f, "ILE").ToString(), "7.13");
    EXPECT_EQ(FieldDecimal(f, "PUSTE").ToString(), "0.00");
}

// Amounts of a NUMERIC(18,2) column and of a DOUBLE PRECISION one summed
// line by line: the floating-point sum drifts, the decimal one is exact.
TEST(FieldDecimalSums, AmountsSumExactlyWhereFloatingPointDoesNot)
{
    struct Case {
        const char* rule;
        std::vector<std::string> amounts;
        std::string total;
    };
    std::vector<std::string> grosze(10000, "0.01");
    const Case cases[] = {
        {"0.1 + 0.2", {"0.1", "0.2"}, "0.30"},
        {"10 000 positions of 0.01", grosze, "100.00"},
        {"a correction taking back what was billed", {"0.1", "0.2", "-0.3"}, "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        TQelClientDataSet ds;
        ds.AddField("BRUTTO", TFieldType::ftBCD, 2);
        ds.AddField("KWOTA", TFieldType::ftFloat);
        ds.CreateDataSet();
        for (const std::string& a : c.amounts) {
            ds.Append();
            ds.FieldByName("BRUTTO").SetValue(Variant(*Decimal::Parse(a)));
            // The same amount is stored as the nearest double, so both columns start from one text
            // and differ only in how they hold it.
            ds.FieldByName("KWOTA").SetAsFloat(std::stod(a));
            ds.Post();
        }
        // Both totals start as zero with two places, the scale that every addition below keeps.
        Decimal brutto(0, 2), kwota(0, 2);
        double floating = 0;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            brutto = Decimal::Sum(brutto, FieldDecimal(ds, "BRUTTO"), 2);
            // Each double is brought to two places before it is added, so its tiny error is
            // dropped row by row: 0.1 enters as 0.10 and 0.2 as 0.20, giving 0.30.
            kwota = Decimal::Sum(kwota, FieldDecimal(ds, "KWOTA"), 2);
            floating += FieldNumber(ds, "KWOTA");
        }
        EXPECT_EQ(brutto.ToString(), c.total);
        EXPECT_EQ(kwota.ToString(), c.total);
        // Guards the choice of cases. In doubles 0.1 + 0.2 gives 0.30000000000000004, which is not
        // 0.3; amounts such as 0.5 and 0.25 add up exactly and would fail here.
        EXPECT_NE(floating, std::stod(c.total)) << "the floating-point sum no longer shows the drift";
    }
}

TEST_F(FieldValuesTest, EditingMeansEditOrInsert)
{
    EXPECT_FALSE(Editing(ds));
    ds.Edit();
    EXPECT_TRUE(Editing(ds));
    // Cancel ends the edit first, so the next check sees the state that Append brings and not the
    // one left by Edit.
    ds.Cancel();
    ds.Append();
    EXPECT_TRUE(Editing(ds));
    ds.Cancel();
    ds.Close();
    EXPECT_FALSE(Editing(ds));
}

} // namespace
