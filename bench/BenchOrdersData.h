#pragma once
// The large roster of the orders benchmarks: a year of duties of 50 doctors
// (08:00-18:00, 10-minute slots, one patient each) in unit 10 with 1 million
// bookings among 5 million orders; the booked duties fill from the start of
// the year, so the first duty with room comes after some 16 700 full ones
// (fewer at a smaller scale, see OrdersScale).
#include "QelDateTime.h"
#include "QelFirebird.h"
#include "BenchNumbers.h"
#include "BenchReporter.h"
#include "QelIndexStatistics.h"
#include "support/QelTempDatabase.h"

#include <cstdio>
#include <memory>
#include <string>

namespace qel::bench {

inline constexpr int kDoctors = 50;
inline constexpr int kDays = 365;
inline constexpr int kPerDuty = 60;   // 08:00-18:00 by 10 minutes

// QEL_BENCH_ORDERS_SCALE (0-1], default 1, shrinks the orders and the
// bookings; the first duty with room keeps its 40 bookings.
inline double OrdersScale() { return Scale("QEL_BENCH_ORDERS_SCALE", 1.0); }
inline int Orders() { return static_cast<int>(5000000 * OrdersScale()); }
inline int Bookings() { return static_cast<int>(1000000 * OrdersScale()) / kPerDuty * kPerDuty + 40; }

inline qel::test::TempDatabase& OrdersDatabase()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        // Rows come from a table of the numbers 0-999, crossed with itself.
        {
            qel::Transaction ddl(made->Db());
            qel::ExecuteSql(ddl, "CREATE TABLE BENCH_N (I INTEGER NOT NULL)");
            ddl.Commit();
        }
        qel::Transaction t(made->Db());
        qel::ExecuteSql(t, "INSERT INTO BENCH_N (I) WITH RECURSIVE R (I) AS (SELECT 0 FROM RDB$DATABASE "
                           "UNION ALL SELECT I + 1 FROM R WHERE I < 999) SELECT I FROM R");
        qel::ExecuteSql(t, "INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA) VALUES ('TDZ', 'POR', 'Porada')");
        const std::string k = "(A.I * 1000 + B.I)";
        qel::ExecuteSql(t, "INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, "
                           "JEDNORAZOWO) SELECT " + k + " + 1, MOD(" + k + ", " + std::to_string(kDoctors) +
                           ") + 1, 1, 10, 'POR', DATEADD(" + k + " / " + std::to_string(kDoctors) +
                           " DAY TO TIMESTAMP '2026-01-01 08:00'), DATEADD(" + k + " / " + std::to_string(kDoctors) +
                           " * 24 + 10 HOUR TO TIMESTAMP '2026-01-01 08:00'), 10, 1 FROM BENCH_N A CROSS JOIN BENCH_N B "
                           "WHERE " + k + " < " + std::to_string(kDoctors * kDays));
        const std::string z = "(C.I * 1000000 + A.I * 1000 + B.I)";
        const std::string bookings = std::to_string(Bookings());
        qel::ExecuteSql(t, "INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, DYZUR) SELECT " + z + " + 1, MOD(" + z +
                           ", 200000) + 1, IIF(" + z + " < " + bookings + ", 'B', 'L'), IIF(" + z + " < " + bookings +
                           ", 'D', 'W'), IIF(" + z + " < " + bookings + ", " + z + " / " + std::to_string(kPerDuty) +
                           " + 1, NULL) FROM BENCH_N C CROSS JOIN BENCH_N A CROSS JOIN BENCH_N B WHERE C.I < " +
                           std::to_string((Orders() + 999999) / 1000000) + " AND " + z + " < " +
                           std::to_string(Orders()));
        t.Commit();
        qel::Transaction s(made->Db());
        qel::ExecuteSql(s, "ALTER SEQUENCE GEN_ZLECENIA RESTART WITH " + std::to_string(Orders() + 1));
        s.Commit();
        qel::bench::IndexStatistics(made->Db());
        std::printf("scale %.3g: %d orders, %d bookings on %d duties\n", OrdersScale(), Orders(), Bookings(),
                    kDoctors * kDays);
        return made;
    }();
    return *db;
}

} // namespace qel::bench
