/*
 * Checks how a TQelDataSumDataSet condenses a source dataset into one row per key. The fixture
 * fills source with six records and gives sums its own columns; the tests then call
 * QelCalculateSum, whose arguments choose clearing, sorted input, key fields, the count field and
 * the source=target pairs. Results are read back through Groups as sorted text lines, or field by
 * field after a Locate. The columns of sums must be in place before the first call, since that
 * call opens the dataset itself.
 */
#include "QelDataSumDataSet.h"
#include "QelErrors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace qel;

namespace {

class SumTest : public ::testing::Test {
protected:
    void SetUp() override {
        source.AddField("ODDZIAL", TFieldType::ftString, 10);
        source.AddField("LEKARZ", TFieldType::ftInteger);
        source.AddField("KWOTA", TFieldType::ftFloat);
        source.AddField("ILOSC", TFieldType::ftInteger);
        source.AddField("OPIS", TFieldType::ftString, 20);
        // Keeps the blanks around "pierwszy" in the source, so the trimmed text in the result is
        // the work of the summing.
        source.DisableStringTrim = true;
        source.CreateDataSet();
        Add("A", 1, 10.5, 1, "  pierwszy  ");
        Add("B", 1, 5, 2, "drugi");
        Add("A", 2, 0.33333, 1, "trzeci");
        Add("A", 1, 2.25, 3, "czwarty");
        Add("A", 2, 0.33333, 1, "piąty");
        Add("A", 2, 0.33333, 1, "szósty");
        source.First();

        sums.AddField("ODDZIAL", TFieldType::ftString, 10);
        sums.AddField("LEKARZ", TFieldType::ftInteger);
        sums.AddField("SUMA", TFieldType::ftFloat);
        sums.AddField("SZTUK", TFieldType::ftInteger);
        sums.AddField("LICZBA", TFieldType::ftInteger);
        sums.AddField("OPIS", TFieldType::ftString, 20);
        sums.SumDataDataSet = &source;
    }
    void Add(const char* unit, int doctor, double amount, int count, const char* text) {
        source.Append();
        source.FieldByName("ODDZIAL").SetAsString(unit);
        source.FieldByName("LEKARZ").SetAsInteger(doctor);
        source.FieldByName("KWOTA").SetAsFloat(amount);
        source.FieldByName("ILOSC").SetAsInteger(count);
        source.FieldByName("OPIS").SetAsString(text);
        source.Post();
    }
    // "unit/doctor: sum count records text" per group, sorted.
    std::vector<std::string> Groups() {
        std::vector<std::string> out;
        for (sums.First(); !sums.Eof(); sums.Next()) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "%s/%lld: %.4f %lld %lld %s", sums.FieldByName("ODDZIAL").AsString().c_str(),
                          static_cast<long long>(sums.FieldByName("LEKARZ").AsInteger()), sums.FieldByName("SUMA").AsFloat(),
                          static_cast<long long>(sums.FieldByName("SZTUK").AsInteger()),
                          static_cast<long long>(sums.FieldByName("LICZBA").AsInteger()), sums.FieldByName("OPIS").AsString().c_str());
            out.push_back(buf);
        }
        // Frees the comparison from the order in which groups arise; in the unsorted source their
        // keys first appear as A/1, B/1, A/2.
        std::sort(out.begin(), out.end());
        return out;
    }
    TQelClientDataSet source;
    TQelDataSumDataSet sums;
};

const std::vector<std::string> kExpected = {
    "A/1: 12.7500 4 2 pierwszy",
    "A/2: 0.9999 3 3 trzeci",
    "B/1: 5.0000 2 1 drugi",
};

TEST_F(SumTest, OneRowPerKeyWithSumsAndCounts) {
    source.SetRecNo(3);
    sums.QelCalculateSum(true, false, "ODDZIAL;LEKARZ", "LICZBA", "KWOTA=SUMA;ILOSC=SZTUK");
    EXPECT_TRUE(sums.Active()) << "opens itself";
    EXPECT_EQ(sums.ChangeCount(), 0) << "without a change log";
    EXPECT_EQ(Groups(), kExpected) << "sums rounded to 4 decimals after every addition, texts trimmed";
    EXPECT_EQ(source.RecNo(), 3) << "the source keeps its record";
}

TEST_F(SumTest, SortedInputGivesTheSameGroups) {
    // The second argument of the call below declares the input sorted by the keys, so the source
    // is put in that order first.
    source.SetIndexFieldNames("ODDZIAL;LEKARZ");
    sums.QelCalculateSum(true, true, "ODDZIAL;LEKARZ", "LICZBA", "KWOTA=SUMA;ILOSC=SZTUK", &source);
    EXPECT_EQ(Groups(), kExpected);
}

TEST_F(SumTest, WithoutClearingItAddsToExistingGroups) {
    sums.QelCalculateSum(true, false, "ODDZIAL", "LICZBA", "KWOTA=SUMA");
    // With false as the first argument the rows stay and the five records of A are added again:
    // LICZBA goes from 5 to 10 and SUMA from 13.7499 to 27.4998.
    sums.QelCalculateSum(false, false, "ODDZIAL", "LICZBA", "KWOTA=SUMA");
    ASSERT_EQ(sums.RecordCount(), 2);
    ASSERT_TRUE(sums.Locate("ODDZIAL", {Variant("A")}));
    EXPECT_EQ(sums.FieldByName("LICZBA").AsInteger(), 10);
    EXPECT_NEAR(sums.FieldByName("SUMA").AsFloat(), 2 * 13.7499, 1e-9);
}

TEST_F(SumTest, EventsAndTheBreakFlag) {
    int appended = 0, joined = 0;
    std::vector<int> reads;
    sums.OnQelSumAppend = [&](TQelDataSumDataSet& s, TQelClientDataSet& src) {
        ++appended;
        EXPECT_EQ(s.FieldByName("ODDZIAL").AsString(), src.FieldByName("ODDZIAL").AsString());
        EXPECT_EQ(s.State(), TDataSetState::dsInsert);
    };
    sums.OnQelSumValue = [&](TQelDataSumDataSet&, TQelClientDataSet&) { ++joined; };
    sums.QelSumReadStep = 2;
    sums.OnQelSumRead = [&](TQelDataSumDataSet& s, int read) {
        reads.push_back(read);
        // Record 4 has been added by the time this runs, so joined stops at 4. Records 1, 2 and 3
        // opened the three groups, and OnQelSumValue fired for them too.
        if (read == 4) s.QelBreak = true;
    };
    sums.QelCalculateSum(true, false, "ODDZIAL;LEKARZ", "LICZBA", "KWOTA=SUMA");
    EXPECT_EQ(appended, 3);
    EXPECT_EQ(joined, 4);
    EXPECT_EQ(reads, (std::vector<int>{2, 4}));
    EXPECT_TRUE(sums.QelBreak);
    // Without the handler nothing raises the flag again, and the second run adds all six records.
    sums.OnQelSumRead = nullptr;
    sums.QelCalculateSum(true, false, "ODDZIAL;LEKARZ", "LICZBA", "KWOTA=SUMA");
    EXPECT_FALSE(sums.QelBreak) << "each run starts unbroken";
    EXPECT_EQ(joined, 4 + 6);
}

TEST_F(SumTest, BadArgumentsAreRefused) {
    EXPECT_THROW(sums.QelCalculateSum(true, false, "ODDZIAL", "", "KWOTA"), Error);
    EXPECT_THROW(sums.QelCalculateSum(true, false, "ODDZIAL", "", "SUMA=KWOTA"), Error) << "pairs read source=target";
    EXPECT_THROW(sums.QelCalculateSum(true, false, "PESEL", "", ""), Error);
    // Neither SumDataDataSet nor the last argument gives this one a source.
    TQelDataSumDataSet orphan;
    orphan.AddField("X", TFieldType::ftInteger);
    EXPECT_THROW(orphan.QelCalculateSum(true, false, "X", "", ""), Error);
}

} // namespace
