// The import of the NFZ medical-device dictionaries an administrator waits
// for, on the embedded engine: a file of 500 criteria and 20 000 items in 40
// groups, each item allowed by two criteria (40 000 links), replacing the
// dictionaries already there. The median of the repetitions is the figure
// (goal: under 5 s).
#include "BenchReporter.h"
#include "dBrokerWyrMed.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Times the import of one generated XML file into one embedded database. Both are made on first
// use and kept until the process ends, so a repetition after the first imports over the rows left
// by the one before it. The rows of two tables are then counted against the constants here, which
// also shape the file.
constexpr int kKryteria = 500;
constexpr int kPozycje = 20000;
constexpr int kGrupy = 40;

qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        return std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
    }();
    return *db;
}

const std::string& Plik()
{
    // The stream closes as the lambda returns, so the whole file is written before its path
    // reaches the importer. Later calls return the path without writing again.
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        const std::string p = std::string(tmp ? tmp : "/tmp") + "/bench_slowniki_wyrmed.xml";
        std::ofstream out(p, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat typ=\"SLW\" wersja=\"1.0\" rok=\"2024\">"
               "<slowniki>";
        for (int k = 1; k <= kKryteria; ++k)
            out << "<kryteria_medyczne kod=\"" << k << "\" nazwa=\"Kryterium medyczne numer " << k << "\"/>";
        out << "</slowniki><poz_gr_srodkow>";
        for (int g = 0; g < kGrupy; ++g) {
            out << "<dane_grupy id=\"" << g << "\" nazwa=\"Grupa " << g << "\"><okres_grupy>";
            // Steps by the number of groups, so no item number falls in two groups: group 2 lists
            // 2, 42, 82 and on to 19962, 500 codes.
            for (int i = g; i < kPozycje; i += kGrupy)
                out << "<zaw_grupy kod_srodka=\"G" << i << ".X\"/>";
            out << "</okres_grupy></dane_grupy>";
        }
        out << "</poz_gr_srodkow>";
        for (int i = 0; i < kPozycje; ++i) {
            const bool grupa = i % 2 == 0;
            // Criterion codes start at 1, hence the 1 added to each remainder. Item 4 is coded
            // G4.X and names criteria 5 and 29.
            out << "<poz_slow><dane_poz kod=\"" << (grupa ? "G" + std::to_string(i) + ".X" : "P." + std::to_string(i))
                << "\" nazwa=\"Wyrób medyczny numer " << i << "\" rodzaj=\"T\"><cechy_poz limit_il=\"1\">"
                << "<kryteria kod_kryterium=\"" << 1 + i % kKryteria << "\"/><kryteria kod_kryterium=\""
                << 1 + (i * 7) % kKryteria << "\"/></cechy_poz></dane_poz></poz_slow>";
        }
        out << "</komunikat>\n";
        return p;
    }();
    return path;
}

void BM_ImportSlownikow(benchmark::State& state)
{
    qel::TdmSystem system(Database().Db(), {});
    qel::TdmBrokerWyrMed dm(system);
    // Fetched before the loop, so that writing the file is not timed.
    const std::string& plik = Plik();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        dm.ImportSlownikow(plik);
        std::printf("import of %d criteria and %d items: %.2f s\n", kKryteria, kPozycje,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    qel::TQelClientDataSet q;
    q.SetProvider(system.NewProvider());
    // RDB$DATABASE holds exactly one row, so both counts come back in a single record.
    q.QuickExecSQL("SELECT (SELECT COUNT(*) FROM WYR_MED_SLOWNIK) AS P, (SELECT COUNT(*) FROM WYR_MED_KRYTERIA) AS K "
                   "FROM RDB$DATABASE");
    // Equality also shows that old rows were replaced: adding to them would give 40000 items in
    // the second repetition.
    if (q.FieldByName("P").AsInteger() != kPozycje || q.FieldByName("K").AsInteger() != kKryteria)
        state.SkipWithError("the dictionaries were not filled");
    q.Close();
}

} // namespace

BENCHMARK(BM_ImportSlownikow)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

QEL_BENCH_GOAL(BM_ImportSlownikow, 5000);

QEL_BENCH_MAIN()
