// The values of assets at a period as the asset list computes them row by
// row: one asset with 600 item rows over five years, and 2 000 assets of 5
// rows each in sequence; each asset's rows read with one query, then summed.
#include "BenchReporter.h"
#include "PozycjeSrodka.h"
#include "QelFirebird.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Reads and sums item rows without any asset record: the database gets documents and items, and
// Stan makes up the asset's state in memory. Both benchmarks share one Baza through Dane, and its
// single query object is handed to CzytajPozycjeSrodka again for each asset. The rows then go to
// SumySrodka with a period, and their number is checked after the loop. One benchmark weighs many
// rows of a single asset, the other the cost of 2000 separate reads.
constexpr int kDuzySrodek = 1;
constexpr int kPozycjeDuzego = 600;
constexpr int kMaleSrodki = 2000;
constexpr int kPozycjeMalego = 5;

struct Baza {
    Baza()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction tr(db->Db());
        qel::Statement dok(tr, "INSERT INTO DOKUMENTYSRODKOW (KLUCZ, ZAKLAD, ROK, MIESIAC, TYP_NALICZENIA, NR_DOKUM, "
                               "DATA_WYST, TYP_DOKUM) VALUES (?, 1, ?, ?, ?, ?, ?, 'OT')");
        qel::Statement poz(tr, "INSERT INTO POZYCJEDOKSRODKOW (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEK, "
                               "SRODEKWEWIDENCJI, ILOSC, WPRZYCHOD, APRZYCHOD, WPRZYCHOD1, APRZYCHOD1, WKOREKTA) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        int klucz = 0;
        // Writes one document with one item and takes a new key on each call, so the two stay
        // paired; 600 + 2000 x 5 calls give 10600 documents. Type P carries 12000.00 and quantity
        // 1, the other type 166.67 and quantity 0. Day 28 is valid in every month.
        auto wstaw = [&](int srodek, int rok, int miesiac, const char* typ) {
            ++klucz;
            dok.SetParams({qel::Variant(klucz), qel::Variant(rok), qel::Variant(miesiac),
                           qel::Variant(std::string(typ)), qel::Variant(std::to_string(klucz)),
                           qel::Variant(qel::EncodeDate(rok, miesiac, 28))});
            dok.Execute();
            const bool przyjecie = typ[0] == 'P';
            const double w = przyjecie ? 12000.00 : 0.0;
            const double a = przyjecie ? 0.0 : 166.67;
            poz.SetParams({qel::Variant(klucz), qel::Variant(1), qel::Variant(std::string(typ)), qel::Variant(srodek),
                           qel::Variant(srodek), qel::Variant(przyjecie ? 1 : 0), qel::Variant(w), qel::Variant(a),
                           qel::Variant(w), qel::Variant(a), qel::Variant(0.0)});
            poz.Execute();
        };
        // The large asset: a receipt, then ten write-offs a month for five years.
        wstaw(kDuzySrodek, 2022, 1, "P");
        // Integer division gives 120 rows a year and ten a month: i = 1 falls in January 2022, i =
        // 121 in January 2023 and i = 599 in December 2026. The receipt takes one of the 600 rows,
        // so that last month has nine write-offs.
        for (int i = 1; i < kPozycjeDuzego; ++i)
            wstaw(kDuzySrodek, 2022 + (i - 1) / 120, 1 + ((i - 1) / 10) % 12, "A");
        for (int s = 0; s < kMaleSrodki; ++s) {
            // Small assets take keys 100 to 2099, clear of the large asset's key 1. The receipt is
            // in January 2026, the four write-offs in February to May.
            wstaw(100 + s, 2026, 1, "P");
            for (int m = 1; m < kPozycjeMalego; ++m)
                wstaw(100 + s, 2026, 1 + m, "A");
        }
        tr.Commit();
        system = std::make_unique<qel::TdmSystem>(db->Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
        provider = system->NewProvider();
        query.SetProvider(provider);
    }
    ~Baza()
    {
        // The query lets go of the provider before it is freed. Both steps run while system still
        // exists, because members are destroyed after this body.
        query.SetProvider(nullptr);
        system->FreeProvider(provider);
    }
    std::unique_ptr<qel::test::TempDatabase> db;
    std::unique_ptr<qel::TdmSystem> system;
    qel::TQelSqlProvider* provider = nullptr;
    qel::TQelClientDataSet query;
};

Baza& Dane()
{
    static Baza baza;
    return baza;
}

qel::srodki::StanSrodka Stan(int klucz)
{
    qel::srodki::StanSrodka s;
    s.klucz = klucz;
    s.ilosc = 1;
    // Earlier than the first row of the database, dated 28 January 2022, and the same for large
    // and small assets.
    s.dataZak = qel::EncodeDate(2022, 1, 1);
    return s;
}

void BM_AssetSumsOneAssetOf600Rows(benchmark::State& state)
{
    Baza& b = Dane();
    // The rows run from January 2022 to December 2026, so they lie on both sides of the first pair
    // and end with the second.
    const qel::srodki::OkresSum okres{2024, 6, 2026, 12};
    std::size_t wiersze = 0;
    for (auto _ : state) {
        const auto pozycje = qel::srodki::CzytajPozycjeSrodka(b.query, kDuzySrodek);
        wiersze = pozycje.size();
        benchmark::DoNotOptimize(qel::srodki::SumySrodka(Stan(kDuzySrodek), pozycje, okres));
    }
    if (wiersze != kPozycjeDuzego)
        state.SkipWithError("the asset's rows were not all read");
    state.counters["rows"] = static_cast<double>(wiersze);
}
BENCHMARK(BM_AssetSumsOneAssetOf600Rows)->Unit(benchmark::kMillisecond)->Iterations(20);
QEL_BENCH_GOAL(BM_AssetSumsOneAssetOf600Rows, 20);

void BM_AssetSums2000AssetsOf5Rows(benchmark::State& state)
{
    Baza& b = Dane();
    const qel::srodki::OkresSum okres{2026, 12, 2026, 12};
    std::size_t wiersze = 0;
    for (auto _ : state) {
        // Reset in each pass, so the check sees 2000 x 5 = 10000 rows however many iterations run.
        wiersze = 0;
        for (int s = 0; s < kMaleSrodki; ++s) {
            const auto pozycje = qel::srodki::CzytajPozycjeSrodka(b.query, 100 + s);
            wiersze += pozycje.size();
            benchmark::DoNotOptimize(qel::srodki::SumySrodka(Stan(100 + s), pozycje, okres));
        }
    }
    if (wiersze != static_cast<std::size_t>(kMaleSrodki * kPozycjeMalego))
        state.SkipWithError("the assets' rows were not all read");
    state.counters["assets"] = kMaleSrodki;
}
BENCHMARK(BM_AssetSums2000AssetsOf5Rows)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_AssetSums2000AssetsOf5Rows, 2000);

} // namespace

QEL_BENCH_MAIN()
