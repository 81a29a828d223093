/*
 * Converts data set records to JSON objects and back. The fixture holds one posted record with a
 * field of each relevant type, including an empty memo, a blob and a calculated field. Tests on
 * the way out check names, value formats and the include and exclude lists; tests on the way in
 * check a round trip and how an object with mixed, foreign and unreadable members is written into
 * the current record.
 */
#include "DataSetTestSupport.h"
#include "QelDataSetJson.h"
#include "QelErrors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

using namespace qel;
using namespace qel::testing;
using nlohmann::json;

namespace {

class JsonTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Dates leave as UTC; a fixed zone keeps the expected texts stable.
        setenv("TZ", "UTC", 1);
        // Makes the C library take over the changed TZ variable at once.
        tzset();
    }
    void SetUp() override {
        Define(ds);
        // The calculated field gets its text from this handler and not from a stored value; the
        // tests rely on that text staying the same.
        ds.OnCalcFields = [](TQelFields& f) { f.FieldByName("OPIS").SetAsString("wyliczone"); };
        ds.CreateDataSet();
        ds.Append();
        ds.FieldByName("ID").SetAsInteger(7);
        ds.FieldByName("Nazwisko").SetAsString("Nowak");
        ds.FieldByName("AKTYWNY").SetAsBoolean(true);
        ds.FieldByName("KWOTA").SetAsFloat(12.5);
        ds.FieldByName("CENA").SetAsFloat(3.1);
        ds.FieldByName("DATA").SetAsDateTime(EncodeDate(2024, 5, 6) + EncodeTime(7, 8, 9, 0));
        // The length is given explicitly because the first byte is zero: built from a plain C
        // string, the value would be empty.
        ds.FieldByName("PLIK").SetAsString(std::string("\x00\xff", 2));
        ds.Post();
    }
    // Shared by the fixture and the round-trip copy, so both data sets have the same fields in the
    // same order.
    static void Define(TQelClientDataSet& d) {
        d.AddField("ID", TFieldType::ftInteger);
        d.AddField("Nazwisko", TFieldType::ftString, 30);
        d.AddField("AKTYWNY", TFieldType::ftBoolean);
        d.AddField("KWOTA", TFieldType::ftFloat);
        d.AddField("CENA", TFieldType::ftCurrency);
        d.AddField("DATA", TFieldType::ftDateTime);
        d.AddField("UWAGI", TFieldType::ftMemo);
        d.AddField("PLIK", TFieldType::ftBlob);
        d.AddField("OPIS", TFieldType::ftString, 20, TFieldKind::fkCalculated);
    }
    TQelClientDataSet ds;
};

TEST_F(JsonTest, RecordBecomesAnObjectOfLowerCaseNames) {
    // Integers leave as text and floating-point and currency values as numbers. The empty memo is
    // present as null, while the blob PLIK has no member at all.
    json expected = {{"id", "7"},        {"nazwisko", "Nowak"},
                     {"aktywny", true},  {"kwota", 12.5},
                     {"cena", 3.1},      {"data", "2024-05-06T07:08:09+00:00"},
                     {"uwagi", nullptr}, {"opis", "wyliczone"}};
    EXPECT_EQ(DataSetToJSON(ds), expected);
}

struct ListCase {
    const char* name;
    const char* include;
    const char* exclude;
    std::vector<std::string> names;
};

// Takes over the record from JsonTest and adds the parameter, so each list case starts from fresh
// data.
class JsonListTest : public JsonTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(JsonListTest, IncludeAndExcludeListsChooseTheMembers) {
    json j = DataSetToJSON(ds, GetParam().include, GetParam().exclude);
    std::vector<std::string> names;
    // A json object iterates over its keys in alphabetical order, so the expected names are listed
    // that way and not in field order.
    for (auto it = j.begin(); it != j.end(); ++it) names.push_back(it.key());
    EXPECT_EQ(names, GetParam().names);
}

// List entries match in either case, with or without separators at the ends and blanks between. An
// empty include list admits all members, and a name in both lists is left out. Whole names are
// compared: "nazw" does not select nazwisko, and "i" does not exclude id.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonListTest,
    ::testing::Values(ListCase{"IncludeList", ",id,nazwisko,", "", {"id", "nazwisko"}},
                      ListCase{"ExcludeWinsOverInclude", "ID, Nazwisko", "nazwisko", {"id"}},
                      ListCase{"ExcludeList", "", ",kwota,cena,data,uwagi,opis,aktywny,", {"id", "nazwisko"}},
                      ListCase{"WholeNamesOnly", ",nazw,", "", {}},
                      ListCase{"ExcludeWholeNamesOnly", "", ",i,",
                               {"aktywny", "cena", "data", "id", "kwota", "nazwisko", "opis", "uwagi"}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST_F(JsonTest, RoundTripRestoresTheRecord) {
    json j = DataSetToJSON(ds);
    TQelClientDataSet copy;
    Define(copy);
    copy.CreateDataSet();
    copy.Append();
    // The target record has to be open first; Append provides one, and Post stores what was
    // written.
    JSONToDataSet(j, copy);
    copy.Post();
    // PLIK is not compared because the JSON text does not carry it, nor OPIS because the copy has
    // no handler to calculate it.
    for (const char* name : {"ID", "Nazwisko", "AKTYWNY", "KWOTA", "CENA", "DATA", "UWAGI"})
        EXPECT_EQ(copy.FieldByName(name).Value(), ds.FieldByName(name).Value()) << name;
}

TEST_F(JsonTest, ObjectIsWrittenIntoTheCurrentRecord) {
    // Mixes keys in either case, an unreadable integer, a null, a decimal comma in text, a time
    // with an offset, a calculated field, a name without a field and an excluded one. The foreign
    // name pesel is passed over without an error.
    json j = {{"id", "abc"},       {"NAZWISKO", "Kowal"}, {"aktywny", false},
              {"kwota", nullptr},  {"cena", "4,5"},       {"data", "2024-01-02T10:00:00+02:00"},
              {"opis", "ręcznie"}, {"pesel", "123"},      {"uwagi", "pominięte"}};
    JSONToDataSet(j, ds, ",uwagi,");
    // The record was in browse state after SetUp, so the function itself has to switch it to edit.
    // It does not post, which leaves that to the caller.
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit) << "put into edit";
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 0) << "unreadable integer reads 0";
    EXPECT_EQ(ds.FieldByName("Nazwisko").AsString(), "Kowal");
    EXPECT_FALSE(ds.FieldByName("AKTYWNY").AsBoolean());
    EXPECT_TRUE(ds.FieldByName("KWOTA").IsNull());
    EXPECT_DOUBLE_EQ(ds.FieldByName("CENA").AsFloat(), 4.5);
    // The offset is taken off: 10:00 at +02:00 is stored as 08:00 UTC.
    EXPECT_DOUBLE_EQ(ds.FieldByName("DATA").AsDateTime(), EncodeDate(2024, 1, 2) + EncodeTime(8, 0, 0, 0));
    EXPECT_EQ(ds.FieldByName("OPIS").AsString(), "wyliczone") << "calculated fields are not written";
    EXPECT_TRUE(ds.FieldByName("UWAGI").IsNull()) << "excluded";
    // An array is refused, since one record corresponds to one object.
    EXPECT_THROW(JSONToDataSet(json::array(), ds), Error);
}

TEST_F(JsonTest, NumbersAreAcceptedForIntegerFields) {
    // Integers are written out as text but accepted as numbers too: 42 arrives without quotes.
    JSONToDataSet(json{{"id", 42}}, ds);
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 42);
}

} // namespace
