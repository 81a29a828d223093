// Working days of a period against holidays stored in the database.
#include "DniRobocze.h"
#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelFirebird.h"
#include "QelSqlProvider.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <memory>

using namespace qel;
using qel::test::DbSchema;
using qel::test::DbTarget;
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;

namespace {

TEST(DniRobocze, WeekendsAndHolidaysAreNotCounted)
{
    TempDatabaseOptions options;
    options.schema = DbSchema::Main;
    TempDatabase db(DbTarget::Embedded, options);
    TdmSystem system(db.Db(), [] { return nullptr; });
    {
        // Committed in its own scope, so the holiday is stored and the transaction is gone before
        // the days are counted.
        Transaction t(db.Db());
        // Wednesday 6 March 2024 is a holiday here; stored with a time part.
        ExecuteSql(t, "INSERT INTO SWIETA (DATA, NAZWA) VALUES ('2024-03-06 00:00', 'Święto')");
        t.Commit();
    }
    // Declared after system, so it is destroyed before the provider it was given.
    TQelClientDataSet q;
    q.SetProvider(&system.GeneralProvider());
    // Both ends of a period count. 4 to 10 March has five weekdays less the Wednesday holiday, so
    // 4; 3 to 7 March leaves Monday, Tuesday and Thursday, so 3. The case from 18:00 to 06:00 on
    // one Monday still gives 1, because only the dates are compared.
    struct Case {
        const char* name;
        TDateTime od, kon;
        int expected;
    } cases[] = {
        {"Monday to Sunday with a holiday on Wednesday", EncodeDate(2024, 3, 4), EncodeDate(2024, 3, 10), 4},
        {"one Saturday", EncodeDate(2024, 3, 9), EncodeDate(2024, 3, 9), 0},
        {"one Monday, times of day ignored", EncodeDate(2024, 3, 11) + 0.75, EncodeDate(2024, 3, 11) + 0.25, 1},
        {"start after end", EncodeDate(2024, 3, 12), EncodeDate(2024, 3, 11), 0},
        {"3 to 7 March (Sunday to Thursday)", EncodeDate(2024, 3, 3), EncodeDate(2024, 3, 7), 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LiczbaDniRoboczych(q, c.od, c.kon), c.expected) << c.name;
}

} // namespace
