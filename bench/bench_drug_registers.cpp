// The drug look-ups a prescribing doctor waits for, on the embedded engine:
// a two-letter name search in a register of 150 000 codes with 2 000
// producers, until the first screen of the list (40 rows with their
// producers) is filled, and the GTIN of a pack looked up among 80 000
// medicinal products. The median of the repetitions is the figure (goal:
// the search below 300 ms, the GTIN below 5 ms).
// QEL_BENCH_DRUGS_SCALE (0 < s <= 1, default 1) shrinks the registers.
#include "BenchNumbers.h"
#include "BenchReporter.h"
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "QelOpenData.h"
#include "dBazyLekow.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using qel::Variant;

// Fills a drug register once and times two look-ups in it through TdmBazyLekow: a name search by
// two letters and a pack code search. Each row is computed from its row number, so the benchmarks
// know the right answer without storing it. The scale read here sets how many codes and products
// are made, and the GTIN look-up uses the same product count to stay within the codes that exist.
double Scale() { return qel::bench::Scale("QEL_BENCH_DRUGS_SCALE", 1); }
// The fraction is cut off: a scale of 0.5 gives 75000 codes.
std::int64_t Codes() { return static_cast<std::int64_t>(150000 * Scale()); }
std::int64_t Products() { return static_cast<std::int64_t>(80000 * Scale()); }
constexpr int kProducers = 2000;
constexpr int kFirstScreen = 40;

// Names from three syllables of 20: a two-letter text is found in a few
// per cent of the register, as a common one is.
constexpr const char* kSyllables = "apbicodafeguhilimonopurasetivoxazy";

qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        const auto start = std::chrono::steady_clock::now();
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction t(made->Db());
        // Cuts one of the 17 letter pairs out of the text. SUBSTRING counts from 1, so number 2
        // starts at 2 * 2 + 1 = 5 and gives co. The cast gives the parameter a type, which
        // Firebird cannot infer here.
        const std::string syllable = "SUBSTRING(CAST(? AS VARCHAR(40)) FROM MOD(%, 17) * 2 + 1 FOR 2)";
        // Puts the expression in place of the percent sign. Each use adds one question mark, so
        // the statement's parameters need one letters value per use, ahead of the numbers.
        auto at = [&](const std::string& expr) {
            std::string s = syllable;
            s.replace(s.find('%'), 1, expr);
            return s;
        };
        const Variant letters{std::string(kSyllables)};
        // Producers come in pairs sharing a code, one for each type: rows 6 and 7 are both P3, the
        // first KSBLOZ and the second BAZYL.
        qel::ExecuteSql(t,
                        "INSERT INTO BAZYL_PRODUCENCI (TYP, SL_PROD, PRODUCENT, KRAJ) SELECT "
                        "IIF(MOD(I, 2) = 0, 'KSBLOZ', 'BAZYL'), 'P' || (I / 2), 'Producent ' || I, 'Polska' FROM " +
                            qel::bench::Numbers(kProducers) + " WHERE I < ?",
                        {Variant(kProducers)});
        // I, I / 17 and I / 289 act as digits in base 17, so the three syllables repeat only after
        // 4913 rows; row 1 is named BIapap 1. The producer code wraps at 1000 and keeps the row's
        // type: row 2005 is BAZYL with P2, which producer row 5 provides.
        qel::ExecuteSql(t,
                        "INSERT INTO BAZYL_KODY (TYP, BAZYL, LP, NAZWA, NAZWA_MN, POSTAC, DAWKA, OPAKOWANIE, SL_PROD) "
                        "SELECT IIF(MOD(I, 2) = 0, 'KSBLOZ', 'BAZYL'), 'K' || I, I, UPPER(" +
                            at("I") + ") || " + at("I / 17") + " || " + at("I / 289") + " || ' ' || MOD(I, 97), " +
                            at("I / 5") + " || " + at("I / 7") + " || 'um', 'tabl.', MOD(I, 50) || ' mg', "
                            "MOD(I, 30) || ' szt.', 'P' || MOD(I / 2, ?) FROM " +
                            qel::bench::Numbers(Codes()) + " WHERE I < ?",
                        {letters, letters, letters, letters, letters, Variant(kProducers / 2), Variant(Codes())});
        // Whole-number division puts three packs in a product: row 7 is pack 1 of product 2, with
        // the code 5900000000007.
        qel::ExecuteSql(t,
                        "INSERT INTO PRODUKTY_LECZNICZE (IDPROD, IDOPAK, EAN, TYP, NAZWAPRODUKTU, WIELKOSC, JM) "
                        "SELECT I / 3, MOD(I, 3), 5900000000000 + I, 'P', 'Produkt ' || I, MOD(I, 60), 'szt.' FROM " +
                            qel::bench::Numbers(Products()) + " WHERE I < ?",
                        {Variant(Products())});
        t.Commit();
        // Firebird does not refresh index selectivity on inserts, so without this the optimizer
        // would plan on figures from before the tables were filled.
        qel::RecomputeIndexStatistics(made->Db());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%lld codes, %d producers, %lld products made in %.1f s\n", static_cast<long long>(Codes()),
                    kProducers, static_cast<long long>(Products()), seconds);
        return made;
    }();
    return *db;
}

void BM_TwoLetterSearchFirstScreen(benchmark::State& state)
{
    qel::TdmSystem system(Database().Db(), {});
    qel::TdmBazyLekow dm(system);
    static const char* const typed[] = {"ap", "co", "mo", "xa", "ti", "fe"};
    std::size_t i = 0;
    std::int64_t rows = 0;
    for (auto _ : state) {
        qel::TQelOpenDataObject w;
        w.SetState("SZUKANIE");
        // Uses the counter before the next line advances it. The six iterations take each text
        // once and alternate the base: ap with 0, co with 1, mo with 0.
        w.FieldByName("RodzajBazy").SetAsInteger(static_cast<std::int64_t>(i % 2));
        w.FieldByName("Nazwa_produktu").SetAsString(typed[i++ % std::size(typed)]);
        dm.WykazLekowOtworz(w);
        const int producent = dm.WykazLekow.FieldIndex("PRODUCENT");
        // A strongly reduced register can give fewer than 40 matches, which the check below
        // reports as an error.
        const int shown = std::min(kFirstScreen, dm.WykazLekow.RecordCount());
        for (int r = 0; r < shown; ++r)
            if (dm.WykazLekow.ValueAt(r, producent).AsString().empty())
                state.SkipWithError("a row of the first screen without its producer");
        if (shown < kFirstScreen)
            state.SkipWithError("fewer rows than a screen");
        rows += dm.WykazLekow.RecordCount();
    }
    // Divides the sum by the iterations, giving the mean number of rows per search.
    state.counters["rows"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}

void BM_GtinLookUp(benchmark::State& state)
{
    qel::TdmSystem system(Database().Db(), {});
    qel::TdmBazyLekow dm(system);
    std::int64_t i = 0;
    for (auto _ : state) {
        // Jumps through the register so that successive look-ups hit distant codes: 7919, 15838
        // and so on, wrapping to 7109 at the eleventh in the full register. The first must give
        // product 7919 / 3 = 2639.
        i = (i + 7919) % Products();
        if (dm.ProduktWgGTIN(std::to_string(5900000000000LL + i)) != std::to_string(i / 3))
            state.SkipWithError("the GTIN gave another product");
    }
}

} // namespace

BENCHMARK(BM_TwoLetterSearchFirstScreen)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_GtinLookUp)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true);

// Both limits are milliseconds for one iteration, that is, for a single search or look-up.
QEL_BENCH_GOAL(BM_TwoLetterSearchFirstScreen, 300);
QEL_BENCH_GOAL(BM_GtinLookUp, 5);

QEL_BENCH_MAIN()
