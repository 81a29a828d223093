// A CSV file of about 200 MB (address-book records) read into the text
// dataset: seconds and peak memory. The file is made in QEL_DISK_TMPDIR (or
// TMPDIR) and removed afterwards.
#include "BenchReporter.h"
#include "QelTextDataSet.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The name is fixed, so a file left from an earlier run is overwritten. The caller removes the
// file.
std::string MakeFile()
{
    const char* dir = std::getenv("QEL_DISK_TMPDIR");
    // A variable set to an empty string counts as unset; with neither usable, the file goes to
    // /tmp.
    if (!dir || !*dir) dir = std::getenv("TMPDIR");
    const std::string path = std::string(dir && *dir ? dir : "/tmp") + "/bench_text_dataset.csv";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("Kod;Nazwisko;Imię;Ulica;Miasto;Data\n", f);
    std::size_t written = 0;
    // Stops after the first line that reaches 200 000 000 bytes, so the excess is under one line;
    // the header is not counted.
    for (long i = 0; written < 200u * 1000 * 1000; ++i) {
        // The quoted street contains the separator itself, so a reader has to honour the quotes to
        // find six fields. Days stay between 10 and 27, always two digits.
        const std::string line = std::to_string(100000 + i) + ";Kowalski-" + std::to_string(i % 977) +
                                 ";Łucja;\"ul. Długa " + std::to_string(i % 300) + "; m. 4\";00-950 Warszawa;2026-12-" +
                                 std::to_string(10 + i % 18) + "\n";
        std::fwrite(line.data(), 1, line.size(), f);
        written += line.size();
    }
    std::fclose(f);
    return path;
}

void BM_TextDataSetCsv200MB(benchmark::State& state)
{
    const std::string path = MakeFile();
    for (auto _ : state) {
        qel::TQelTextDataSet ds;
        // Set before opening, as the first line holds column names.
        ds.FileHeader = true;
        ds.QelOpenCSV(path);
        state.counters["records"] = ds.RecordCount();
        benchmark::DoNotOptimize(ds.RecordCount());
    }
    std::filesystem::remove(path);
    rusage usage{};
    // The dataset is already destroyed here, but the peak still includes it.
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
const int kGoal = qel::bench::RegisterGoal("BM_TextDataSetCsv200MB", 15000);
BENCHMARK(BM_TextDataSetCsv200MB)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    (void)kGoal;
    return qel::bench::RunBenchmarks(argc, argv);
}
