// The medical history of a visit over 5 million history rows (200 000
// patients, ten entries per visit): opening the entries of one visit and
// saving a new entry with its checks; and taking a prescription number from
// a doctor's twenty pools. Milliseconds per call; the row counts are printed
// as counters. QEL_BENCH_HISTORIA_ROWS sets another number of rows.
#include "BenchReporter.h"
#include "QelFirebird.h"
#include "dHistoria.h"
#include "dRecepty.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Runs three benchmarks against one embedded database, which the first call of Database() fills
// and the later calls reuse. Each benchmark builds its own data module on it and works out the
// patient and unit of a stay with the same arithmetic as the fill, so the two must change
// together. Saved entries and taken numbers stay in the database for whatever runs next.
constexpr int kPerVisit = 10;
constexpr int kPools = 20;
constexpr int kDoctor = 7;

// An unset, non-numeric, zero or negative value gives the default, because atoll returns 0 for
// text it cannot read. The variable is read again on each call, and the fill and Visits() must see
// the same value.
long long Rows()
{
    const char* env = std::getenv("QEL_BENCH_HISTORIA_ROWS");
    const long long n = env ? std::atoll(env) : 0;
    return n > 0 ? n : 5000000;
}

qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        {
            qel::Transaction ddl(made->Db());
            qel::ExecuteSql(ddl, "CREATE TABLE BENCH_N (I INTEGER NOT NULL)");
            // Firebird lets the table be used only after the statement that creates it is
            // committed, hence the separate transaction.
            ddl.Commit();
        }
        qel::Transaction t(made->Db());
        // Gives the numbers 0 to 999; the recursion stays below Firebird's depth limit of 1024.
        qel::ExecuteSql(t, "INSERT INTO BENCH_N (I) WITH RECURSIVE R (I) AS (SELECT 0 FROM RDB$DATABASE "
                           "UNION ALL SELECT I + 1 FROM R WHERE I < 999) SELECT I FROM R");
        // Entry k: visit k / 10 (its own stay), patient visit mod 200 000,
        // unit 1-20, one main examination per visit.
        const std::string k = "(C.I * 1000000 + A.I * 1000 + B.I)";
        // Integer division groups ten entries into a visit. Entry 12345 is in visit 1234: key
        // 12346, patient 1235, stay 1235, unit 15, and no 'G', since 12345 mod 10 is 5.
        const std::string v = "(" + k + " / " + std::to_string(kPerVisit) + ")";
        // The bound on C.I is the row count rounded up to whole millions, 5 for the default, so
        // the cross join does not run through a billion combinations before the exact limit on the
        // entry number cuts it.
        qel::ExecuteSql(t, "INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, DATA, TYP, RODZAJ, GLOWNA, "
                           "ILOSC) SELECT " + k + " + 1, MOD(" + v + ", 200000) + 1, " + v + " + 1, MOD(" + v +
                           ", 20) + 1, 1, DATEADD(MOD(" + k + ", 3650) DAY TO TIMESTAMP '2016-01-01 08:00'), 'B', 'B', "
                           "IIF(MOD(" + k + ", " + std::to_string(kPerVisit) + ") = 0, 'G', NULL), 1 "
                           "FROM BENCH_N C CROSS JOIN BENCH_N A CROSS JOIN BENCH_N B WHERE C.I < " +
                           std::to_string((Rows() + 999999) / 1000000) + " AND " + k + " < " + std::to_string(Rows()));
        for (int i = 0; i < kPools; ++i) {
            // The pools touch but do not overlap: 1000000 to 1999999, then 2000000 to 2999999.
            // Pools with an odd i name a unit, the others leave it null.
            const long long start = 1000000LL * (i + 1);
            qel::ExecuteSql(t,
                            "INSERT INTO NUMERYRECEPT (LP, KASACHORYCH, LEKARZ, ZAKLAD, NR_START, NR_END, NR_WOLNY, "
                            "DATA, POCZATEK) VALUES (?, '07', ?, ?, ?, ?, ?, DATEADD(? DAY TO DATE '2026-01-01'), '02')",
                            {qel::Variant(i + 1), qel::Variant(kDoctor), i % 2 ? qel::Variant(i) : qel::Variant(),
                             qel::Variant(static_cast<std::int64_t>(start)),
                             qel::Variant(static_cast<std::int64_t>(start + 999999)),
                             qel::Variant(static_cast<std::int64_t>(start)), qel::Variant(i)});
        }
        t.Commit();
        qel::Transaction s(made->Db());
        // The fill wrote keys 1 to Rows() itself, so the sequence has to move past them or new
        // entries would collide.
        qel::ExecuteSql(s, "ALTER SEQUENCE GEN_HISTORIA RESTART WITH " + std::to_string(Rows() + 1));
        s.Commit();
        return made;
    }();
    return *db;
}

// Rounds up so that a last, partly filled visit counts: 25 rows make 3 visits, the third with five
// entries.
long long Visits()
{
    return (Rows() + kPerVisit - 1) / kPerVisit;
}

void BM_OtwarcieWpisowWizyty(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    qel::TdmSystem system(db.Db(), [] { return nullptr; });
    qel::TdmHistoria historia(system);
    long long n = 0;
    int rows = 0;
    for (auto _ : state) {
        // The stride of 7919 spreads the visits over the table: stays 1, 7920, 15839 and so on. It
        // has no common factor with the default 500 000 visits, so no stay repeats within the 50
        // iterations.
        const long long pobyt = 1 + (n++ * 7919) % Visits();
        historia.Historia.Close();
        // Sorted without the date index: walking HISTORIA_DATA in order would
        // visit every row of the table to find the visit's ten.
        historia.Historia.CommandText = "SELECT * FROM HISTORIA WHERE POBYT = ? AND ZAKLAD = ? AND WIZYTA = 1 "
                                        "ORDER BY DATA + 0";
        historia.Historia.Params = {qel::Variant(static_cast<std::int64_t>(pobyt)),
                                    qel::Variant(static_cast<std::int64_t>((pobyt - 1) % 20 + 1))};
        historia.Historia.Open();
        historia.PodlaczMemo();
        rows = historia.Historia.RecordCount();
    }
    state.counters["wpisy_wizyty"] = rows;
    state.counters["wiersze_historii"] = static_cast<double>(Rows());
}
BENCHMARK(BM_OtwarcieWpisowWizyty)->Unit(benchmark::kMillisecond)->Iterations(50);
QEL_BENCH_GOAL(BM_OtwarcieWpisowWizyty, 300);

void BM_ZapisWpisu(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    qel::TdmSystem system(db.Db(), [] { return nullptr; });
    qel::TdmHistoria historia(system);
    long long n = 0;
    for (auto _ : state) {
        const long long pobyt = 1 + (n++ * 7919) % Visits();
        historia.HistoriaAppend();
        auto& h = historia.Historia;
        h.FieldByName("PACJENT").SetAsInteger((pobyt - 1) % 200000 + 1);
        h.FieldByName("POBYT").SetAsInteger(pobyt);
        h.FieldByName("ZAKLAD").SetAsInteger((pobyt - 1) % 20 + 1);
        h.FieldByName("WIZYTA").SetAsInteger(1);
        h.FieldByName("DATA").SetAsDateTime(qel::EncodeDate(2026, 3, 2));
        h.FieldByName("TYP").SetAsString("Z");
        h.FieldByName("GLOWNA").SetAsString("N");
        historia.HistoriaZapisz();
    }
    // This is the size before the benchmark; the entries saved by the loop are not counted.
    state.counters["wiersze_historii"] = static_cast<double>(Rows());
}
BENCHMARK(BM_ZapisWpisu)->Unit(benchmark::kMillisecond)->Iterations(50);
QEL_BENCH_GOAL(BM_ZapisWpisu, 300);

void BM_NumerRecepty(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    qel::TdmSystem system(db.Db(), [] { return nullptr; });
    qel::TdmRecepty recepty(system);
    std::int64_t numer = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(numer = recepty.NumerRecepty(kDoctor, "07", ""));
    // Only the last number is checked, with zero taken as none found.
    if (numer == 0)
        state.SkipWithError("no number taken");
    state.counters["pule"] = kPools;
}
BENCHMARK(BM_NumerRecepty)->Unit(benchmark::kMillisecond)->Iterations(100);
QEL_BENCH_GOAL(BM_NumerRecepty, 100);

} // namespace

QEL_BENCH_MAIN()
