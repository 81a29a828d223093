// Calculation on both sides: the current record is calculated by the
// dataset, the other rows by the provider in groups, with one routine.
#include "DataSetTestSupport.h"
#include "QelParamList.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace qel;
using namespace qel::testing;

namespace {

// A provider that runs the calculation routine it was given and remembers
// which rows it calculated.
class CalculatingProvider : public FakeProvider {
public:
    // Called without a check in CalculateRecord, so it must be set before the first row is
    // calculated; an empty std::function would throw std::bad_function_call.
    std::function<void(TQelFields&)> routine;
    bool calculates = true;
    std::vector<std::int64_t> calculated;
    TQelParamList* stateSeen = nullptr;

    // With calculates off, the refusal comes before anything is recorded, so calculated stays
    // empty. The ProviderWithoutRoutine case then finds all 20 rows of the group calculated on the
    // client.
    bool CalculateRecord(TQelFields& fields) override {
        if (!calculates) return false;
        // The ID goes in before the routine runs, so the list keeps the order in which rows were
        // asked for, repeats included.
        calculated.push_back(fields.FieldByName("ID").AsInteger());
        stateSeen = CustomState;
        routine(fields);
        return true;
    }
};

constexpr int kRows = 50;

// Both sides run the same Routine and differ in the list they log to: provider.calculated or
// client. Positions count from 0 while IDs and record numbers count from 1, so position p holds ID
// p+1 and NETTO (p+1)*10-1, for example 19 at position 1.
class RemoteCalcTest : public ::testing::Test {
protected:
    void SetUp() override {
        provider.result.Fields = PeopleResult().Fields;   // ID, NAZWISKO, KWOTA
        TQelFieldDef discount;
        discount.Name = "RABAT";
        discount.DataType = TFieldType::ftFloat;
        provider.result.Fields.push_back(discount);
        for (int id = 1; id <= kRows; ++id)
            provider.result.Rows.push_back({Variant(id), Variant("Osoba " + std::to_string(id)), Variant(id * 10.0),
                                            Variant(1.0)});
        provider.routine = [this](TQelFields& f) { Routine(f); };
        ds.SetProvider(&provider);
        ds.CommandText = "SELECT ID, NAZWISKO, KWOTA, RABAT FROM OSOBY";
        ds.AddField("NETTO", TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
        ds.AddField("OPIS", TFieldType::ftString, 40, TFieldKind::fkCalculated);
        // Gives NETTO its sources. OPIS gets no line here, so it is computed again whenever its
        // row is.
        ds.SetQelCalcDependency({"NETTO=KWOTA;RABAT"});
        ds.QelCalcMode = TQelCalcMode::qelcmOnBoth;
        ds.OnCalcFields = [this](TQelFields& f) {
            client.push_back(f.FieldByName("ID").AsInteger());
            Routine(f);
        };
    }
    void Routine(TQelFields& f) {
        // CanCalculate is asked for each field, so a row can pass through here for OPIS while
        // NETTO keeps its value. The counter rises when NETTO is really computed, on either side.
        if (f.CanCalculate("NETTO")) {
            ++netto[f.FieldByName("ID").AsInteger()];
            f.FieldByName("NETTO").SetAsFloat(f.FieldByName("KWOTA").AsFloat() - f.FieldByName("RABAT").AsFloat());
        }
        if (f.CanCalculate("OPIS")) f.FieldByName("OPIS").SetAsString(f.FieldByName("NAZWISKO").AsString() + "!");
    }
    static std::vector<std::int64_t> Ids(std::int64_t from, std::int64_t to) {
        std::vector<std::int64_t> ids;
        for (std::int64_t id = from; id <= to; ++id) ids.push_back(id);
        return ids;
    }
    int Netto() const { return ds.FieldIndex("NETTO"); }

    // Declared before ds, so it is destroyed after the dataset that was given its address.
    CalculatingProvider provider;
    TQelClientDataSet ds;
    std::vector<std::int64_t> client;
    std::map<std::int64_t, int> netto;
};

TEST_F(RemoteCalcTest, CurrentRecordOnTheClientOtherRowsOnTheProviderInGroups) {
    ds.Open();
    EXPECT_EQ(client, std::vector<std::int64_t>{1});
    EXPECT_TRUE(provider.calculated.empty());

    EXPECT_EQ(ds.ValueAt(1, Netto()).AsFloat(), 19);
    EXPECT_EQ(provider.calculated, Ids(2, 21)) << "one group of QelRemoteCalcCount rows from the one asked for";
    EXPECT_EQ(ds.ValueAt(20, Netto()).AsFloat(), 209);
    EXPECT_EQ(ds.ValueAt(7, ds.FieldIndex("OPIS")).AsString(), "Osoba 8!");
    EXPECT_EQ(provider.calculated.size(), 20u) << "rows of the group are reused";
    // Position 45 is ID 46, and IDs 46 to 50 are all that is left, so this group adds 5 rows to
    // the 20.
    EXPECT_EQ(ds.ValueAt(45, Netto()).AsFloat(), 459);
    EXPECT_EQ(provider.calculated.size(), 25u) << "the last group ends with the rows";
    EXPECT_EQ(provider.stateSeen, &ds.GetQelDataSetCustomState());

    provider.calculated.clear();
    for (ds.First(); !ds.Eof(); ds.Next()) EXPECT_EQ(ds.FieldByName("NETTO").AsFloat(), ds.RecNo() * 10 - 1);
    EXPECT_TRUE(provider.calculated.empty()) << "browsing never goes to the provider";
    std::vector<std::int64_t> expected = Ids(1, 1);
    // IDs 2 to 21 and 46 to 50 came from the two groups and ID 1 from Open, which leaves 22 to 45
    // for the cursor to calculate as it passes.
    for (std::int64_t id : Ids(22, 45)) expected.push_back(id);
    EXPECT_EQ(client, expected) << "only the rows nobody calculated yet, on the client";
}

TEST_F(RemoteCalcTest, GroupSkipsTheCurrentRecord) {
    ds.Open();
    ds.SetRecNo(3);
    provider.calculated.clear();
    client.clear();
    ds.ValueAt(1, Netto());
    // The group spans the 20 positions of IDs 2 to 21 and leaves out ID 3, so 19 rows are sent; no
    // further row is taken to make up for the skipped one.
    std::vector<std::int64_t> expected = {2};
    for (std::int64_t id : Ids(4, 21)) expected.push_back(id);
    EXPECT_EQ(provider.calculated, expected);
    EXPECT_TRUE(client.empty()) << "the current record was calculated when the cursor came";
}

// One read at a 0-based position and the number of rows it should cost each side. With 50 rows,
// position 40 and a count of 20 reach 10 rows, while position 1 and a count of 500 reach 49.
struct CountCase {
    const char* name;
    TQelCalcMode mode;
    int count;
    bool providerCalculates;
    int position;
    std::size_t onProvider;
    std::size_t onClient;
};

class RemoteCalcCountTest : public RemoteCalcTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(RemoteCalcCountTest, RowsCalculatedForOneReadAwayFromTheCursor) {
    const auto& c = GetParam();
    ds.QelCalcMode = c.mode;
    ds.QelRemoteCalcCount = c.count;
    provider.calculates = c.providerCalculates;
    ds.Open();
    // Open has already calculated the first record on the client, which must not count towards
    // onClient.
    client.clear();
    EXPECT_EQ(ds.ValueAt(c.position, Netto()).AsFloat(), (c.position + 1) * 10 - 1);
    EXPECT_EQ(provider.calculated.size(), c.onProvider);
    EXPECT_EQ(client.size(), c.onClient);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RemoteCalcCountTest,
    ::testing::Values(CountCase{"Default20", TQelCalcMode::qelcmOnBoth, 20, true, 10, 20, 0},
                      CountCase{"OneRowAtATime", TQelCalcMode::qelcmOnBoth, 1, true, 10, 1, 0},
                      CountCase{"GroupEndsWithTheRows", TQelCalcMode::qelcmOnBoth, 20, true, 40, 10, 0},
                      CountCase{"LargerThanTheData", TQelCalcMode::qelcmOnBoth, 500, true, 1, 49, 0},
                      CountCase{"NoCountMeansTheClient", TQelCalcMode::qelcmOnBoth, 0, true, 10, 0, 1},
                      CountCase{"ProviderWithoutRoutine", TQelCalcMode::qelcmOnBoth, 20, false, 10, 0, 20},
                      CountCase{"DataSetModeStaysOnTheClient", TQelCalcMode::qelcmOnDataSet, 20, true, 10, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteCalcTest, DependenciesLimitTheProvidersWork) {
    ds.SetQelKeyCalcFields("ID");
    ds.Open();
    // Positions 1, 21 and 41 start groups of 20, 20 and 9 rows: every row but the current one.
    for (int pos = 1; pos < kRows; pos += 20) ds.ValueAt(pos, Netto());
    ASSERT_EQ(provider.calculated.size(), 49u);
    ds.Close();
    provider.result.Rows[9][1] = Variant("Inna 10");   // a field NETTO does not depend on
    provider.result.Rows[10][2] = Variant(500.0);      // a source of NETTO
    provider.calculated.clear();
    netto.clear();
    ds.Open();
    for (int pos = 1; pos < kRows; pos += 20) ds.ValueAt(pos, Netto());
    EXPECT_EQ(provider.calculated, (std::vector<std::int64_t>{10, 11})) << "rows kept under their keys are reused";
    // Row 10 did go to the provider, but for OPIS alone. count() looks without inserting a key, as
    // operator[] would.
    EXPECT_EQ(netto.count(10), 0u) << "NETTO of row 10 is not calculated again";
    EXPECT_EQ(netto[11], 1);
    EXPECT_EQ(ds.ValueAt(9, Netto()).AsFloat(), 99);
    EXPECT_EQ(ds.ValueAt(9, ds.FieldIndex("OPIS")).AsString(), "Inna 10!") << "a field without a line always is";
    EXPECT_EQ(ds.ValueAt(10, Netto()).AsFloat(), 499);
}

TEST_F(RemoteCalcTest, EditedRecordIsCalculatedOnTheClient) {
    ds.Open();
    // Lets the provider calculate ID 2 first, so netto[2] is already 1 when the edit begins.
    ds.ValueAt(1, Netto());
    ds.SetRecNo(2);
    provider.calculated.clear();
    client.clear();
    ds.Edit();
    ds.FieldByName("NAZWISKO").SetAsString("Zmieniona");
    EXPECT_EQ(netto[2], 1) << "an unrelated field leaves NETTO";
    ds.FieldByName("RABAT").SetAsFloat(5);
    ds.Post();
    EXPECT_EQ(netto[2], 2);
    // KWOTA 20 less the new RABAT 5.
    EXPECT_EQ(ds.FieldByName("NETTO").AsFloat(), 15);
    EXPECT_EQ(client, (std::vector<std::int64_t>{2, 2}));
    EXPECT_TRUE(provider.calculated.empty());
}

TEST_F(RemoteCalcTest, LocateFilterAndIndexReadCalculatedRowsFromTheProvider) {
    ds.QelRemoteCalcCount = 10;
    ds.Open();
    ASSERT_TRUE(ds.Locate("NETTO", {Variant(149.0)}));
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 15);
    // NETTO 149 belongs to ID 15. The first group, IDs 2 to 11, does not hold it; the second, 12
    // to 21, does, and no third group is fetched.
    EXPECT_EQ(provider.calculated, Ids(2, 21)) << "two groups of ten";

    ds.SetIndexFieldNames("OPIS");
    EXPECT_EQ(provider.calculated.size(), 49u);
    EXPECT_EQ(client, std::vector<std::int64_t>{1});
    ds.First();
    EXPECT_EQ(ds.FieldByName("OPIS").AsString(), "Osoba 1!");
    ds.Next();
    // The exclamation mark sorts before the digit 0, so "Osoba 1!" comes ahead of "Osoba 10!".
    EXPECT_EQ(ds.FieldByName("OPIS").AsString(), "Osoba 10!");
    ds.SetIndexFieldNames("");

    ds.ClearCalcData();
    provider.calculated.clear();
    client.clear();
    // ID 45 has exactly 449 and fails the strict comparison; IDs 46 to 50, with 459 to 499, pass.
    ds.OnFilterRecord = [](TQelClientDataSet& d) { return d.FieldByName("NETTO").AsFloat() > 449; };
    ds.SetFiltered(true);
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(provider.calculated.size(), 49u);
    EXPECT_TRUE(client.empty()) << "the current record was calculated again at once";
}

} // namespace
