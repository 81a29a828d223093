/*
 * Checks the free helpers that work on a data set from outside: building a field's printable
 * address, joining integer keys into a bracketed list and trimming a string field in place. Rows
 * come from OpenPeople in the shared support header, and results are read back through the fields
 * and the cursor. The key list cases run from a parameter table in which the start record also
 * selects the empty data set.
 */
#include "DataSetTestSupport.h"
#include "QelClientDataSet.h"
#include "QelErrors.h"

#include <gtest/gtest.h>

#include <string>

using namespace qel;
using namespace qel::testing;

namespace {

TEST(FieldAddress, TableOrDataSetNameThenField) {
    TQelClientDataSet ds;
    ds.Name = "Cennik";
    OpenPeople(ds);
    EXPECT_EQ(FieldAddress(ds.FieldByName("kwota")), "Cennik.KWOTA");
    // Once TableName is set it takes precedence over Name. The field part reads KWOTA however the
    // lookup was spelled.
    ds.TableName = "CENNIKI";
    EXPECT_EQ(FieldAddress(ds.FieldByName("KWOTA")), "CENNIKI.KWOTA");
}

struct KeyListCase {
    const char* name;
    int startRecNo;
    bool withNull;
    std::string expected;
};

class KeyListTest : public ::testing::TestWithParam<KeyListCase> {};

TEST_P(KeyListTest, JoinsIntegersFromTheCurrentRowToTheEnd) {
    TQelClientDataSet ds;
    OpenPeople(ds);
    // The appended row gets no ID, so it becomes record 4 with a null key: a start at 2 gives "(2,
    // 3)", and a start at 4 gives an empty text, not "()".
    if (GetParam().withNull) {
        ds.Append();
        ds.Post();
    }
    // Start record 0 stands for a data set without rows.
    if (GetParam().startRecNo > 0) ds.SetRecNo(GetParam().startRecNo);
    else ds.EmptyDataSet();
    int before = ds.RecNo();
    EXPECT_EQ(DataSetKeyList(ds, "ID"), GetParam().expected);
    EXPECT_EQ(ds.RecNo(), before) << "the cursor does not move";
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyListTest,
                         ::testing::Values(KeyListCase{"FromTheFirst", 1, false, "(1, 2, 3)"},
                                           KeyListCase{"FromTheLast", 3, false, "(3)"},
                                           KeyListCase{"NullSkipped", 2, true, "(2, 3)"},
                                           KeyListCase{"OnlyANull", 4, true, ""},
                                           KeyListCase{"Empty", 0, false, ""}),
                         [](const ::testing::TestParamInfo<KeyListCase>& info) { return std::string(info.param.name); });

TEST(DataSetKeyList, OnlyIntegerFieldsGoIntoTheList) {
    TQelClientDataSet ds;
    OpenPeople(ds);
    EXPECT_THROW(DataSetKeyList(ds, "NAZWISKO"), Error);
    EXPECT_THROW(DataSetKeyList(ds, "KWOTA"), Error);
}

TEST(TrimStringField, WritesOnlyWhenTheValueChanges) {
    TQelClientDataSet ds;
    ds.AddField("T", TFieldType::ftString, 20);
    // Automatic trimming must be off, or the spaces would not survive until TrimStringField runs.
    ds.DisableStringTrim = true;
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName("T").SetAsString("  x y  ");
    ds.Post();
    ds.MergeChangeLog();
    ds.Edit();
    int writes = 0;
    // Registered after Edit, so the counter sees just the writes made by the trimming.
    int id = ds.AddDataObserver([&writes] { ++writes; });
    TrimStringField(ds.FieldByName("T"));
    EXPECT_EQ(ds.FieldByName("T").AsString(), "x y");
    EXPECT_EQ(writes, 1);
    TrimStringField(ds.FieldByName("T"));
    EXPECT_EQ(writes, 1) << "already trimmed";
    // The counter is destroyed before the data set, so the observer holding a reference to it goes
    // first.
    ds.RemoveDataObserver(id);
}

} // namespace
