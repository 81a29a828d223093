/*
 * Tests how calculated fields get, keep and refresh their values, first on a bare field set and
 * its name lookup, then inside a dataset. In the dataset a calculation routine asks CanCalculate
 * about a field before writing it, and the answer depends on the dependency lines, on which source
 * fields changed and on the disable count. The tests count the runs of that routine, which tells a
 * cached value from one computed again. Those counts depend on the order of moves through the
 * rows, so a step added to a test can shift the numbers expected after it.
 */
#include "DataSetTestSupport.h"
#include "QelCalcFields.h"
#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelFields.h"
#include "QelParamList.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace qel;
using namespace qel::testing;

namespace {

// ---------------------------------------------------------------- the field set alone

TEST(QelFields, LooksUpByNameWithoutRegardToCase) {
    TQelFields f;
    f.Define({{"Nazwisko", TFieldKind::fkData}, {"Wiek", TFieldKind::fkCalculated}});
    // Addresses are compared, not contents: the lookup by name has to give the very field object
    // that RField gives by position.
    EXPECT_EQ(&f.FieldByName("NAZWISKO"), &f.RField(0));
    EXPECT_EQ(f.FindField("wiek"), &f.RField(1));
    EXPECT_EQ(f.FindField("PESEL"), nullptr);
    EXPECT_EQ(f.RField(1).FieldKind(), TFieldKind::fkCalculated);
    try {
        f.FieldByName("Pesel");
        FAIL();
    } catch (const Error& e) {
        // The message repeats the name as the caller spelled it, "Pesel" here.
        EXPECT_STREQ(e.what(), "Brak pola Pesel");
    }
}

// The positions a routine names are kept for one layout and looked up
// afresh for another, also one with as many fields under other names.
TEST(FieldSlots, FollowTheLayoutTheyAreBoundTo) {
    struct Step {
        std::vector<std::pair<std::string, TFieldKind>> layout;
        // Zero-based positions in the layout of the same step. Step 1 swaps the two fields, step 2
        // keeps the count but drops Nazwisko, and the last step returns to the first layout, so
        // positions kept from an earlier step would give wrong answers.
        int nazwisko, wiek;  // the expected positions, -1 for none
    };
    const Step steps[] = {
        {{{"Nazwisko", TFieldKind::fkData}, {"Wiek", TFieldKind::fkCalculated}}, 0, 1},
        {{{"Wiek", TFieldKind::fkCalculated}, {"NAZWISKO", TFieldKind::fkData}}, 1, 0},
        {{{"Imie", TFieldKind::fkData}, {"Wiek", TFieldKind::fkCalculated}}, -1, 1},
        {{{"Nazwisko", TFieldKind::fkData}, {"Wiek", TFieldKind::fkCalculated}, {"Pesel", TFieldKind::fkData}}, 0, 1},
        {{{"Nazwisko", TFieldKind::fkData}, {"Wiek", TFieldKind::fkCalculated}}, 0, 1},
    };
    calc::FieldSlots slots;
    TQelFields a, b;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        // The same set redefined, and a second set, bound in turns.
        for (TQelFields* f : {&a, &b}) {
            f->Define(steps[i].layout);
            slots.Bind(*f);
            EXPECT_EQ(slots.Fields(), f);
            const auto at = [&](int position) { return position < 0 ? nullptr : &f->RField(position); };
            // The second pass asks for the same names without binding again, so a remembered
            // answer is checked as well as a fresh lookup. The absent "Adres" has to stay a miss
            // both times.
            for (int pass = 0; pass < 2; ++pass) {
                EXPECT_EQ(slots.Find("nazwisko"), at(steps[i].nazwisko)) << "step " << i << " pass " << pass;
                EXPECT_EQ(slots.Find("Wiek"), at(steps[i].wiek)) << "step " << i << " pass " << pass;
                EXPECT_EQ(slots.Find("Adres"), nullptr) << "step " << i << " pass " << pass;
            }
        }
    }
}

TEST(QelFields, GettersGiveEmptyValuesWhenNotConvertible) {
    TQelFields f;
    f.Define({{"X", TFieldKind::fkData}});
    TQelField& x = f.FieldByName("X");
    EXPECT_EQ(x.GetAsString(), "");
    EXPECT_EQ(x.GetAsInteger(), 0);
    EXPECT_EQ(x.GetAsFloat(), 0);
    EXPECT_EQ(x.GetAsDateTime(), 0);
    EXPECT_FALSE(x.GetAsBoolean());
    // Text that is no number is stored as it is; only the integer reading falls back to 0, without
    // an error.
    x.SetAsString("abc");
    EXPECT_EQ(x.AsInteger(), 0);
    x.SetAsDateTime(0);
    EXPECT_TRUE(x.IsNull()) << "a date-time of 0 stands for no date";
    x.SetAsFloat(2.5);
    EXPECT_EQ(x.AsString(), "2.5");
}

// One question to CanCalculate: the dependency lines, the source fields marked as changed, the
// disable count, the name asked for and the answer expected.
struct CanCalcCase {
    const char* name;
    std::vector<std::string> deps;
    std::vector<std::string> changed;   // fields changed in the record
    int disable;
    const char* asked;
    bool expected;
};

class CanCalculateTest : public ::testing::TestWithParam<CanCalcCase> {};

TEST_P(CanCalculateTest, FollowsDependenciesAndTheDisableCount) {
    const auto& c = GetParam();
    CalcDependencies deps;
    deps.SetLines(c.deps);
    TQelFields f;
    f.Define({{"A", TFieldKind::fkData}, {"B", TFieldKind::fkData}, {"C", TFieldKind::fkData}, {"SUMA", TFieldKind::fkCalculated}});
    // The last argument says whether the write counts as a change. All four fields first get a
    // null that does not count, then only the listed ones get a value that does.
    for (int i = 0; i < f.Count(); ++i) f.SetValue(i, Variant(), false);
    for (const auto& name : c.changed) f.SetValue(f.IndexOf(name), Variant(1), true);
    f.SetDependencies(&deps);
    f.SetDisableCount(c.disable);
    EXPECT_EQ(f.CanCalculate(c.asked), c.expected);
}

// A name without a dependency line may be calculated; a name with one needs a change in at least
// one listed source. With "SUMA=A;B" a change in B allows SUMA, a change in C does not. Case and
// blanks around the separators are ignored, the left side may be a group that is no field, and a
// disable count above 0 refuses even a field without a line.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanCalculateTest,
    ::testing::Values(CanCalcCase{"NoListAtAll", {}, {}, 0, "SUMA", true},
                      CanCalcCase{"NoLineForTheField", {"INNE=A"}, {}, 0, "SUMA", true},
                      CanCalcCase{"SourceChanged", {"SUMA=A;B"}, {"B"}, 0, "SUMA", true},
                      CanCalcCase{"OtherFieldChanged", {"SUMA=A;B"}, {"C"}, 0, "SUMA", false},
                      CanCalcCase{"NothingChanged", {"SUMA = A ; B"}, {}, 0, "suma", false},
                      CanCalcCase{"GroupName", {"GRUPA1=c"}, {"C"}, 0, "Grupa1", true},
                      CanCalcCase{"UnknownSourceNeverChanges", {"SUMA=X"}, {"A"}, 0, "SUMA", false},
                      CanCalcCase{"DisabledWins", {}, {"A"}, 1, "SUMA", false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- calculation in the dataset

class CalcTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The people result brings three fields and RABAT becomes the fourth, so each row below
        // needs four values in that order. NETTO is KWOTA less RABAT: 9, 18 and 27.
        provider.result.Fields = PeopleResult().Fields;   // ID, NAZWISKO, KWOTA
        TQelFieldDef extra;
        extra.Name = "RABAT";
        extra.DataType = TFieldType::ftFloat;
        provider.result.Fields.push_back(extra);
        provider.result.Rows = {{Variant(1), Variant("Kowalski"), Variant(10.0), Variant(1.0)},
                                {Variant(2), Variant("Nowak"), Variant(20.0), Variant(2.0)},
                                {Variant(3), Variant("Adamski"), Variant(30.0), Variant(3.0)}};
        ds.SetProvider(&provider);
        ds.CommandText = "SELECT * FROM OSOBY";
        ds.AddField("NETTO", TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
        ds.AddField("OPIS", TFieldType::ftString, 40, TFieldKind::fkInternalCalc);
        // Only NETTO gets a line. OPIS has none, so it is written on each run of the routine,
        // which the tests use for contrast.
        ds.SetQelCalcDependency({"NETTO=KWOTA;RABAT"});
        // runs counts each call, also one that leaves NETTO alone, while netto counts by ID the
        // calls that really computed it. OPIS carries the run number, which shows the run that
        // wrote it.
        ds.OnCalcFields = [this](TQelFields& f) {
            ++runs;
            if (f.CanCalculate("NETTO")) {
                ++netto[f.FieldByName("ID").AsInteger()];
                f.FieldByName("NETTO").SetAsFloat(f.FieldByName("KWOTA").AsFloat() - f.FieldByName("RABAT").AsFloat());
            }
            if (f.CanCalculate("OPIS")) f.FieldByName("OPIS").SetAsString(f.FieldByName("NAZWISKO").AsString() + "/" + std::to_string(runs));
        };
    }
    // Declared before ds and so destroyed after it, because ds holds a pointer to it.
    FakeProvider provider;
    TQelClientDataSet ds;
    int runs = 0;
    std::map<std::int64_t, int> netto;
};

TEST_F(CalcTest, ValuesAreCachedPerRecordWhileBrowsing) {
    ds.Open();
    EXPECT_EQ(ds.FieldByName("NETTO").AsFloat(), 9);
    for (int pass = 0; pass < 3; ++pass)
        for (ds.First(); !ds.Eof(); ds.Next()) {}
    EXPECT_EQ(runs, 3) << "each row once, then reused";
    ds.SetRecNo(2);
    EXPECT_EQ(ds.FieldByName("NETTO").AsFloat(), 18);
    // Opening calculated row 1 in run 1, and the first walk took row 2 in run 2 and row 3 in run
    // 3. The suffix 2 shows that OPIS still comes from that first visit.
    EXPECT_EQ(ds.FieldByName("OPIS").AsString(), "Nowak/2");
}

TEST_F(CalcTest, DependentFieldFollowsOnlyItsSources) {
    ds.Open();
    ASSERT_EQ(netto[1], 1);
    ds.Edit();
    ds.FieldByName("NAZWISKO").SetAsString("Kowal");
    EXPECT_EQ(netto[1], 1) << "an unrelated field does not recalculate NETTO";
    EXPECT_EQ(ds.FieldByName("NETTO").AsFloat(), 9) << "and its value is kept";
    EXPECT_EQ(ds.FieldByName("OPIS").AsString(), "Kowal/2") << "a field without a line is recomputed every time";
    // RABAT is a source of NETTO, so this write computes it again at once, before Post: 10 - 4 =
    // 6.
    ds.FieldByName("RABAT").SetAsFloat(4);
    EXPECT_EQ(netto[1], 2);
    EXPECT_EQ(ds.FieldByName("NETTO").AsFloat(), 6);
    ds.Post();
    // Taken after Post, so that only the moves count. Next reaches row 2 for the first time and
    // costs one run; Prior returns to row 1, whose values are already kept.
    int before = runs;
    ds.Next();
    ds.Prior();
    EXPECT_EQ(ds.FieldByName("NETTO").AsFloat(), 6);
    EXPECT_EQ(runs, before + 1) << "only the newly visited row is calculated";
}

// Two disables need two enables. The edit and Post happen while the count is 2, so NETTO stays at
// 9; the first enable leaves 1, and the second reaches 0 and computes 100 - 1 = 99. A surplus
// enable stops at 0 and does not go negative.
TEST_F(CalcTest, DisableNestsAndEnableCatchesUp) {
    ds.Open();
    ds.QelCalculateDisable();
    ds.QelCalculateDisable();
    ds.Edit();
    ds.FieldByName("KWOTA").SetAsFloat(100);
    EXPECT_EQ(ds.FieldByName("NETTO").AsFloat(), 9);
    ds.Post();
    ds.QelCalculateEnable();
    EXPECT_EQ(ds.FieldByName("NETTO").AsFloat(), 9) << "still disabled once";
    ds.QelCalculateEnable();
    EXPECT_EQ(ds.FieldByName("NETTO").AsFloat(), 99);
    ds.QelCalculateEnable();
    EXPECT_EQ(ds.QelCalculateDisableCount(), 0);
}

TEST_F(CalcTest, ClearCalcDataRecomputesEverything) {
    ds.Open();
    for (ds.First(); !ds.Eof(); ds.Next()) {}
    ASSERT_EQ(netto[3], 1);
    // The walk ended on the last row, so row 3 is the current one and is computed immediately.
    // Rows 1 and 2 wait until the cursor visits them again.
    ds.ClearCalcData();
    EXPECT_EQ(netto[3], 2) << "the current row at once";
    for (ds.First(); !ds.Eof(); ds.Next()) {}
    EXPECT_EQ(netto[1], 2);
    EXPECT_EQ(netto[2], 2);
}

TEST_F(CalcTest, KeyedValuesSurviveReopening) {
    // With a key the values are kept under the record's ID and outlive Close. The data of the row
    // still counts: Nowak's new KWOTA forces a new calculation, 50 - 2 = 48, while the other two
    // rows reuse theirs.
    ds.SetQelKeyCalcFields("ID");
    ds.Open();
    for (ds.First(); !ds.Eof(); ds.Next()) {}
    ASSERT_EQ(runs, 3);
    ds.Close();
    provider.result.Rows[1][2] = Variant(50.0);   // Nowak changed in the database
    ds.Open();
    for (ds.First(); !ds.Eof(); ds.Next()) {}
    EXPECT_EQ(runs, 4) << "only the changed row is calculated again";
    EXPECT_EQ(netto[2], 2);
    ds.SetRecNo(2);
    EXPECT_EQ(ds.FieldByName("NETTO").AsFloat(), 48);
    ds.First();
    EXPECT_EQ(ds.FieldByName("NETTO").AsFloat(), 9);
}

class BlockingDataSet : public TQelClientDataSet {
public:
    // The field set passes the routine's question on to the dataset that owns it, so an override
    // can refuse a field. Other names go to the base class, which keeps the usual rules.
    bool CanCalculate(TQelClientDataSet& dataSet, const std::string& fieldName) override {
        return fieldName != "NETTO" && TQelClientDataSet::CanCalculate(dataSet, fieldName);
    }
};

TEST(Calculation, OwnerCanBlockAField) {
    BlockingDataSet ds;
    DefinePeople(ds);
    ds.AddField("NETTO", TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    ds.AddField("OPIS", TFieldType::ftString, 10, TFieldKind::fkCalculated);
    ds.OnCalcFields = [](TQelFields& f) {
        if (f.CanCalculate("NETTO")) f.FieldByName("NETTO").SetAsFloat(1);
        if (f.CanCalculate("OPIS")) f.FieldByName("OPIS").SetAsString("tak");
    };
    ds.CreateDataSet();
    AddPerson(ds, 1, "A", 5);
    // Without a dependency line NETTO would be allowed, so the null comes from the override alone.
    EXPECT_TRUE(ds.FieldByName("NETTO").IsNull());
    EXPECT_EQ(ds.FieldByName("OPIS").AsString(), "tak");
}

TEST(Calculation, RoutineSeesTheCustomState) {
    TQelClientDataSet ds;
    DefinePeople(ds);
    ds.AddField("ODDZIAL", TFieldType::ftInteger, 0, TFieldKind::fkCalculated);
    ds.GetQelDataSetCustomState().WriteAsInteger("CALCULATE", "ODDZIAL", 12);
    ds.OnCalcFields = [](TQelFields& f) {
        // A failed ASSERT returns only from this lambda, not from the test; the check at the end
        // would still run.
        ASSERT_NE(f.QelDataSetCustomState(), nullptr);
        f.FieldByName("ODDZIAL").SetAsInteger(f.QelDataSetCustomState()->ReadAsInteger("CALCULATE", "ODDZIAL"));
    };
    ds.CreateDataSet();
    AddPerson(ds, 1, "A", 5);
    EXPECT_EQ(ds.FieldByName("ODDZIAL").AsInteger(), 12);
}

} // namespace
