// An imaging system's input folder of 2000 HL7 files of one to five result
// messages each, read, checked by their headers and archived by the exchange
// frame's reading loop. Reports files per second; the goal, over 500 files
// a second, is the 4 s the whole folder may take.
#include "BenchReporter.h"
#include "QelParamList.h"
#include "WymianaHL7.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace qel;
using namespace qel::hl7;
namespace fs = std::filesystem;

// Writes a fresh input folder, lets the exchange object read it through two callbacks, and counts
// the files that reached the archive folder. The first callback walks the segments of a message
// and collects its fields; the second accepts the result. Setting up and counting are done with
// the timer paused, and a separate clock around Czytaj supplies the files per second.
constexpr int kFiles = 2000;

std::string Message(int study)
{
    const std::string s = std::to_string(study);
    return "MSH|^~\\&|RIS|PIXEL|RURURA|S.TARVEL|20261228120000||ORU^R01|" + s + "|P|2.4\r"
           "PID|1||1024^^^S.TARVEL||Kowalska^Zofia||19810203|F\r"
           "ORC|RE|" + s + "|||CM\rOBR|1|" + s + "||USG^USG jamy brzusznej\r"
           "OBX|1|TX|||W\\.br\\atrobie bez zmian.\\.br\\Nerki prawidlowe.\r"
           "OBX|2|RP|||http://expacs/viewer?study=" + s + "\\T\\user=ris\r";
}

void BM_ReadFolder(benchmark::State& state)
{
    const fs::path dir = fs::temp_directory_path() / ("bench-hl7-" + std::to_string(::getpid()));
    double seconds = 0;
    int archived = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        fs::create_directories(dir / "in");
        fs::create_directories(dir / "arch");
        for (int f = 0; f < kFiles; ++f) {
            std::string text;
            // File f holds f mod 5 + 1 messages, 6000 in all. File 7 gets studies 71, 72 and 73;
            // the factor of ten keeps numbers unique across files.
            for (int m = 0; m <= f % 5; ++m)
                text += Message(f * 10 + m + 1);
            std::ofstream(dir / "in" / ("ORU_" + std::to_string(100000 + f) + ".HL7"), std::ios::binary) << text;
        }
        WymianaHL7 wymiana(nullptr);
        TQelParamList defs("[RIS]\r\nKatalog_wej=" + (dir / "in").string() + "\r\nKatalog_arch=" +
                           (dir / "arch").string() + "\r\n");
        wymiana.InstalacjaHL7(defs, "RIS", KodyWymianyHL7{"utf-8", "PIXEL", "S.TARVEL", "RURURA"});
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        // The second callback accepts each message without storing it, so no database work of its
        // own enters the time.
        wymiana.Czytaj(
            nullptr,
            [](TfrmHL7& hl7, DaneKomunikatuHL7& dane) {
                std::string blad;
                while (hl7.NastepnySegment(blad)) {
                    const std::string name = hl7.NazwaSegmentuHL7();
                    if (name == "PID")
                        dane.pacjent = hl7.WartoscPolaHL7(3, 1);
                    else if (name == "ORC") {
                        dane.badanie = hl7.WartoscPolaHL7(2, 1);
                        dane.status = hl7.WartoscPolaHL7(5, 1);
                    } else if (name == "OBX")
                        dane.opis += hl7.WartoscPolaHL7(5, 1);
                }
            },
            [](const DaneKomunikatuHL7&, std::int64_t, std::int64_t, WidokBadanHL7*) { return true; });
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        archived = static_cast<int>(std::distance(fs::directory_iterator(dir / "arch"), fs::directory_iterator()));
        state.ResumeTiming();
    }
    fs::remove_all(dir);
    state.counters["files_archived"] = archived;
    state.counters["files_per_s"] = archived / seconds;
    std::printf("files per second: %.0f (goal: over 500)\n", archived / seconds);
}
// Uses wall-clock time, because waiting for the disk does not show in CPU time.
BENCHMARK(BM_ReadFolder)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
// 2000 files at 500 a second give 4000 ms.
QEL_BENCH_GOAL(BM_ReadFolder, kFiles * 1000.0 / 500);

} // namespace

QEL_BENCH_MAIN()
