// The laboratory results tables of one patient: 5 000 results of two years,
// ten tests of four result fields each (40 fields), copied into the flat
// table, then laid out by kind of test (one column per day) and as the
// cross-table source. Milliseconds per call. QEL_BENCH_LAB_ROWS sets
// another number of results.
#include "BenchReporter.h"
#include "BenchNumbers.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "dLaboratorium.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Times three steps on one patient's results: copying them into the flat table, laying that table
// out by kind of test, and turning it into the cross-table source. The last two work from the flat
// table, so their benchmarks open the list and copy it once before the loop. The copying benchmark
// repeats the opening on each pass and measures both. All share the database filled by the first
// call of Database(), each with a Module of its own.
constexpr int kTests = 10;
constexpr int kFields = 4;

// An unset variable, text without a leading number, zero and negative values all give 5 000, since
// atoll returns 0 where it finds no digits. The result is therefore at least 1.
long long Rows()
{
    const char* env = std::getenv("QEL_BENCH_LAB_ROWS");
    const long long n = env ? std::atoll(env) : 0;
    return n > 0 ? n : 5000;
}

qel::test::TempDatabase& Database()
{
    // Built once, on the first call, and kept until the process ends, so the benchmarks read the
    // same rows and only the first pays for the filling, outside its loop.
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction t(made->Db());
        qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (10, 'Laboratorium', 'L', "
                           "'T')");
        qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Kowalski', 'Jan')");
        for (int p = 0; p < kTests; ++p) {
            const std::string n = std::to_string(p);
            qel::ExecuteSql(t, "INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, SYMBOL, TYP, ZESTAW) VALUES (?, ?, ?, ?, "
                               "'L', ?)",
                            {qel::Variant(100 + p), qel::Variant("Badanie " + n), qel::Variant("L.B" + n),
                             qel::Variant("B" + n), qel::Variant("Z" + n)});
            qel::ExecuteSql(t, "INSERT INTO PROCEDURYZAKLADU (ZAKLAD, PROCEDURA) VALUES (10, ?)",
                            {qel::Variant(100 + p)});
            qel::ExecuteSql(t, "INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA) VALUES (?, ?, ?)",
                            {qel::Variant(p + 1), qel::Variant("F" + n), qel::Variant("Formatka " + n)});
            qel::ExecuteSql(t, "INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES (?, ?)",
                            {qel::Variant("Z" + n), qel::Variant(p + 1)});
            for (int f = 0; f < kFields; ++f) {
                // Test 3 with field 2 gives 3 * 4 + 2 + 1 = 15. Keys run from 1 to 40 without
                // repeats, and the text of the results names its values by the same formula.
                const int key = p * kFields + f + 1;
                // Value types alternate, C for even fields and N for odd ones, so the layouts meet
                // both. Only the first field of a test has a unit; the others store null.
                qel::ExecuteSql(t, "INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI, JM) VALUES (?, ?, ?, ?, ?)",
                                {qel::Variant(key), qel::Variant("C" + std::to_string(key)),
                                 qel::Variant("Pomiar " + std::to_string(key)), qel::Variant(f % 2 ? "N" : "C"),
                                 f == 0 ? qel::Variant("gdl") : qel::Variant()});
                qel::ExecuteSql(t, "INSERT INTO POLA (FORMATKA, POJECIE) VALUES (?, ?)",
                                {qel::Variant(p + 1), qel::Variant(key)});
            }
        }
        // Result k: test k mod 10, a day of two years, an hour of the
        // morning; its four fields filled.
        const std::string crlf = "ASCII_CHAR(13) || ASCII_CHAR(10)";
        std::string dane = "'[MEMDANE]' || " + crlf;
        // Adds one line per field to the SQL expression. For N.I = 123 the test is 3 and 123 mod
        // 97 = 26, so the row's text holds C13=26, C14=27, C15=28 and C16=29.
        for (int f = 0; f < kFields; ++f)
            dane += " || 'C' || (MOD(N.I, " + std::to_string(kTests) + ") * " + std::to_string(kFields) + " + " +
                    std::to_string(f + 1) + ") || '=' || (MOD(N.I, 97) + " + std::to_string(f) + ") || " + crlf;
        // Seven results in a row share a day: N.I = 123 falls on day 17, 18 January 2025, at
        // 07:03. The default 5 000 results cover 715 days, and no test comes twice on one day.
        // Above 5 110 results the days start again from the first, so the number of days stops
        // growing at 730.
        qel::ExecuteSql(t, "INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, DATA, TYP, PROCEDURA, DANE) SELECT N.I + 1, "
                           "1, 1, DATEADD(MOD(N.I, 120) MINUTE TO DATEADD(MOD(N.I / 7, 730) DAY TO TIMESTAMP "
                           "'2025-01-01 07:00')), 'L', 100 + MOD(N.I, " + std::to_string(kTests) + "), " + dane +
                           " FROM " + qel::bench::Numbers(Rows()) + " WHERE N.I < " + std::to_string(Rows()));
        t.Commit();
        return made;
    }();
    return *db;
}

struct Module {
    Module()
        : system(Database().Db(), [] { return static_cast<qel::Transaction*>(nullptr); }),
          lab(system, [this] {
              // The unit code gdl written by the filling gets its printed form here.
              params.SetParamText("[JednostkiMiary]\r\ngdl=g/dl\r\n");
              qel::LaboratoriumContext c;
              c.Params = &params;
              c.ZakladUzytkownika = 10;
              return c;
          }())
    {
        // Done once per Module, for the laboratory the data belongs to, before any list is opened
        // or copied.
        lab.UtworzTabeleBadan(10);
    }
    // Only the patient is given, with no period. Every generated result belongs to patient 1, so
    // the whole set is asked for.
    void Open()
    {
        qel::TQelOpenDataObject o;
        o.FieldByName("pacjent").SetAsInteger(1);
        lab.WykazBadanOtworz(o);
    }
    // Declared before lab, whose initialiser fills it and passes on its address; a later place
    // would have lab use an object not yet built.
    qel::TQelParamList params;
    qel::TdmSystem system;
    qel::TdmLaboratorium lab;
};

void BM_WykazDoTabeli(benchmark::State& state)
{
    Module m;
    for (auto _ : state) {
        // The list is reopened on each pass, so the goal of 1 000 ms covers the query as well as
        // the copying.
        m.Open();
        m.lab.WykazDoTabeli();
    }
    state.counters["wyniki"] = m.lab.WykazBadanWTabeli.RecordCount();
    state.counters["pola"] = m.lab.WykazBadanMemo.FieldCount();
}
BENCHMARK(BM_WykazDoTabeli)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_WykazDoTabeli, 1000);

void BM_UkladRodzajowy(benchmark::State& state)
{
    Module m;
    m.Open();
    // The layout reads what this copy leaves behind, so the order is Open, WykazDoTabeli, then the
    // layout. The loop repeats the last step alone on unchanged input.
    m.lab.WykazDoTabeli();
    for (auto _ : state)
        m.lab.TabelaDoUkladuRodzajowego();
    state.counters["wiersze"] = m.lab.BadaniaWgRodzaju.RecordCount();
    // With a column for each day, the width grows with the days in the data, so this figure
    // matters to the time as much as the rows do.
    state.counters["kolumny"] = m.lab.BadaniaWgRodzaju.FieldCount();
}
BENCHMARK(BM_UkladRodzajowy)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_UkladRodzajowy, 1000);

void BM_CrossTab(benchmark::State& state)
{
    Module m;
    m.Open();
    // The same preparation as for the layout by kind, kept out of the loop so that only the
    // conversion is timed.
    m.lab.WykazDoTabeli();
    for (auto _ : state)
        m.lab.TabelaDoCrossTab();
    state.counters["wiersze"] = m.lab.BadaniaDoCrossTab.RecordCount();
}
BENCHMARK(BM_CrossTab)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_CrossTab, 1000);

} // namespace

QEL_BENCH_MAIN()
