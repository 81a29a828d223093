// The whole ICD-10 table replaced from a file of the published dictionary's
// size (22 chapters, 260 groups, 2 000 categories, about 12 000 extensions)
// in one transaction: the administrator waits for it.
#include "BenchReporter.h"
#include "ImportICD10.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string WriteDictionary()
{
    // Falls back to /tmp when TMPDIR is not set. The file name is fixed, and opening the stream
    // empties a file left by an earlier run.
    const char* d = std::getenv("TMPDIR");
    const std::string path = std::string(d ? d : "/tmp") + "/bench_icd10_import.xml";
    std::ofstream f(path);
    f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hcd version=\"5\"><name>ICD-10</name><nodes>\n";
    // Counts on across chapters and groups, up to 22 * 12 * 8 = 2112 categories, so that no code
    // comes twice.
    int category = 0;
    for (int c = 0; c < 22; ++c) {
        f << "<node code=\"C" << (c < 10 ? "0" : "") << c << "-X99\"><name>Rozdział " << c << " [opis]</name><nodes>\n";
        for (int g = 0; g < 12; ++g) {
            // Categories lie deeper than their group: below it come a subgroup and then a node
            // with neither code nor name.
            f << "<node code=\"G" << c << "-" << g << "\"><name>Grupa " << g << "</name><nodes><node code=\"S" << c << "-" << g
              << "\"><name>Podgrupa</name><nodes><node><nodes>\n";
            for (int k = 0; k < 8; ++k, ++category) {
                // Category 1234 becomes M34. The last one, 2111, is V11, so the letters do not
                // wrap round.
                const std::string code = std::string(1, static_cast<char>('A' + category / 100 % 26)) +
                                         (category % 100 < 10 ? "0" : "") + std::to_string(category % 100);
                // The first and sixth category of a group carry a dagger in the code attribute,
                // while their names and extensions use the plain code.
                f << "<node code=\"" << code << (k % 5 == 0 ? "†" : "") << "\"><name>Rozpoznanie " << code
                  << " z nazwą typową dla słownika</name><nodes>";
                for (int e = 0; e < 6; ++e)
                    f << "<node code=\"" << code << "." << e << "\"><name>Rozszerzenie " << e << " rozpoznania "
                      << code << "</name></node>";
                f << "</nodes></node>\n";
            }
            f << "</nodes></node></nodes></node></nodes></node>\n";
        }
        f << "</nodes></node>\n";
    }
    f << "</nodes></hcd>\n";
    // The stream is closed as the function returns, so the file is complete before the import
    // opens it.
    return path;
}

void BM_Icd10Import(benchmark::State& state)
{
    const std::string path = WriteDictionary();
    for (auto _ : state) {
        // Each pass imports into a new database, and creating it is kept out of the measured time.
        state.PauseTiming();
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        qel::test::TempDatabase db(qel::test::DbTarget::Embedded, options);
        state.ResumeTiming();
        const auto w = qel::ImportujICD10(db.Db(), path, {});
        // The file holds 2112 categories and 12 672 extensions, 14 784 together, so a reader that
        // lost the extensions would stay far below 14 000.
        if (!w.Wykonano || w.Odczytano < 14000)
            state.SkipWithError(("the dictionary was not read: " + std::to_string(w.Odczytano)).c_str());
        state.counters["rows"] = w.Zapisano;
    }
}

} // namespace

BENCHMARK(BM_Icd10Import)->Unit(benchmark::kSecond)->Iterations(1);
QEL_BENCH_GOAL(BM_Icd10Import, 20000);

QEL_BENCH_MAIN()
