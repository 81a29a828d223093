// Calculation on both sides over the Firebird provider: the provider runs
// the module's routine for groups of rows read away from the cursor.
#include "QelClientDataSet.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace qel;
using qel::test::TempDatabase;

namespace {

TEST(ProviderCalculation, RoutineRunsInTheProviderForGroupsOfRows) {
    TempDatabase db;
    db.Db().ExecuteImmediate("CREATE TABLE CENY (ID INTEGER NOT NULL PRIMARY KEY, KWOTA NUMERIC(15,2))");
    {
        Transaction tr(db.Db());
        for (int id = 1; id <= 30; ++id) ExecuteSql(tr, "INSERT INTO CENY VALUES (?, ?)", {Variant(id), Variant(id * 2.5)});
        tr.Commit();
    }
    std::vector<std::int64_t> onProvider, onClient;
    // The rate comes from the custom state written on the client data set before the query. The
    // default of 0 would leave ID 5 at 12.5 on a side the state did not reach, instead of 18.75.
    auto routine = [](TQelFields& f) {
        const double rate = f.QelDataSetCustomState()->ReadAsFloat("CALCULATE", "VAT", 0);
        f.FieldByName("BRUTTO").SetAsFloat(f.FieldByName("KWOTA").AsFloat() * (1 + rate));
    };
    TQelSqlProvider provider(db.Db());
    provider.OnCalcFields = [&](TQelFields& f) {
        onProvider.push_back(f.FieldByName("ID").AsInteger());
        routine(f);
    };
    TQelClientDataSet ds;
    ds.SetProvider(&provider);
    ds.AddField("BRUTTO", TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    ds.OnCalcFields = [&](TQelFields& f) {
        onClient.push_back(f.FieldByName("ID").AsInteger());
        routine(f);
    };
    ds.QelCalcMode = TQelCalcMode::qelcmOnBoth;
    ds.GetQelDataSetCustomState().WriteAsFloat("CALCULATE", "VAT", 0.5);
    ds.QuickExecSQL("SELECT ID, KWOTA FROM CENY ORDER BY ID");

    // Opening the set calculates only the row under the cursor, and the client does that itself.
    EXPECT_EQ(onClient, std::vector<std::int64_t>{1});
    const int brutto = ds.FieldIndex("BRUTTO");
    // ValueAt counts rows from zero, so index 4 is ID 5: 5 * 2.5 * 1.5 = 18.75. The row lies away
    // from the cursor, so the provider calculates it, together with the 19 rows after it.
    EXPECT_DOUBLE_EQ(ds.ValueAt(4, brutto).AsFloat(), 5 * 2.5 * 1.5);
    std::vector<std::int64_t> group;
    for (std::int64_t id = 5; id <= 24; ++id) group.push_back(id);
    EXPECT_EQ(onProvider, group);
    // Index 23 is ID 24, the last row of the group already calculated. The two sizes checked next
    // stay at 20 and 1, which shows that this read ran neither routine again.
    EXPECT_DOUBLE_EQ(ds.ValueAt(23, brutto).AsFloat(), 24 * 2.5 * 1.5);
    EXPECT_EQ(onProvider.size(), 20u);
    EXPECT_EQ(onClient.size(), 1u);
}

} // namespace
