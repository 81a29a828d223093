// Loads and walks a service-report confirmation SWZ 8.7 of 15 000 services,
// each with two settlement positions and one problem (and one problem per
// position), as the payer sends it back for a report of bench_swx's size.
// Reports the seconds of one load and walk, the peak memory, and the ratio
// to the time bench_swx takes to build and save the report itself.
#include "BenchReporter.h"
#include "swx_report_build.h"
#include "swz_8_7_0.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>

namespace {
using namespace qel;
using namespace qel::swz_8_7_0;
using Clock = std::chrono::steady_clock;

// Both sizes come from the report builder, so that the ratio at the end compares a confirmation
// and a report with the same number of services.
constexpr int kServices = swxbench::kServices;
constexpr int kServicesPerSet = swxbench::kServicesPerSet;

// ru_maxrss is in KiB on Linux, hence the division. It is a high-water mark of the whole process
// and never falls, so the moment of the call decides which work it covers.
double PeakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// Clock is the steady clock, so a change of the system time during a run cannot distort the
// result.
double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The received text, written directly so that only the load and the walk
// count towards the peak memory.
std::string ConfirmationText() {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\" "
        "xmlns:nfz=\"www.nfz.gov.pl/xml/swd-platnik/1\" typ=\"SWZ\" obszar=\"AOS\" wersja=\"8.7\" nr-gen=\"2\" "
        "nr-gen-odb=\"1\"><swiadczeniodawca typ-id-swd=\"X\" id-swd=\"123456789\" id-inst=\"1\"/><potw-danych>";
    // The division drops a remainder, so kServices must be a multiple of kServicesPerSet.
    // Otherwise fewer services are written than the benchmark's check expects.
    for (int s = 0; s < kServices / kServicesPerSet; ++s) {
        xml += "<potw-zest-swiad nfz:id-inst=\"1\" id-zest-swiad=\"" + std::to_string(s + 1) +
               "\" nr-wersji=\"1\" nfz:stat-imp-d-med=\"1\" nfz:stat-wal-d-med=\"1\" nfz:nr-wersji-rozl=\"1\" "
               "nfz:stat-imp-d-rozl=\"1\">";
        for (int i = 0; i < kServicesPerSet; ++i) {
            // Service numbers continue across sets without gaps: the first service of the second
            // set (s = 1, i = 0) gets kServicesPerSet + 1.
            xml += "<potw-swiadcz id-swiad=\"" + std::to_string(s * kServicesPerSet + i + 1) +
                   "\"><problem waga=\"O\" kod=\"S010\" opis=\"Świadczenie poza umową\"/>";
            for (int p = 1; p <= 2; ++p) {
                xml += "<potw-pozycji-rozl id-inst=\"1\" id-poz-rozlicz=\"" + std::to_string(p) +
                       "\" nr-wersji-pr=\"1\" stat-imp-d-poz-rozl=\"1\" stat-wal-d-poz-rozl=\"-1\" "
                       "stat-wer-d-med=\"0\"><problem waga=\"B\" kod=\"P100\" opis=\"Cena niezgodna z umową\"/>"
                       "</potw-pozycji-rozl>";
            }
            xml += "</potw-swiadcz>";
        }
        xml += "</potw-zest-swiad>";
    }
    return xml + "</potw-danych></komunikat>\n";
}

// The counts show whether the whole text was read. The sum takes in the values read, so that the
// compiler cannot drop the reads as unused.
struct WalkTotals {
    int services = 0;
    int positions = 0;
    int problems = 0;
    int64_t sum = 0;
};

// Reads every value of the confirmation through the binding.
WalkTotals LoadAndWalk(const std::string& text) {
    // The document is local, and the node pointers below are used only while it lives; just the
    // totals leave the function. It is also destroyed before the caller reads the clock, so its
    // teardown counts towards the measured time.
    TXMLDocument doc;
    doc.LoadFromXML(text);
    auto* root = GetKomunikatPotwSwiadcz(doc);
    WalkTotals t;
    t.sum += root->GetNrgen() + root->GetTyp().size();
    auto* sets = root->GetPotwdanych()->GetPotwzestswiad();
    const int setCount = sets->Count();
    for (int s = 0; s < setCount; ++s) {
        auto* set = sets->Items(s);
        t.sum += set->GetNrwersji() + set->GetNfzstatimpdmed() + set->GetNfzstatwaldmed() +
                 set->GetNfzstatimpdrozl() + set->GetIdzestswiad().size();
        auto* services = set->GetPotwswiadcz();
        const int serviceCount = services->Count();
        for (int i = 0; i < serviceCount; ++i) {
            auto* service = services->Items(i);
            ++t.services;
            t.sum += service->GetIdswiad();
            auto* problems = service->GetProblem();
            for (int p = 0, n = problems->Count(); p < n; ++p) {
                ++t.problems;
                t.sum += problems->Items(p)->GetKod().size();
            }
            auto* positions = service->GetPotwpozycjirozl();
            for (int k = 0, n = positions->Count(); k < n; ++k) {
                auto* position = positions->Items(k);
                ++t.positions;
                // With the generated values, position 1 adds 1 + 1 - 1 + 0 = 1 here and position 2
                // adds 2; the code of its problem then adds 4 characters.
                t.sum += position->GetIdpozrozlicz() + position->GetStatimpdpozrozl() +
                         position->GetStatwaldpozrozl() + position->GetStatwerdmed();
                // A position is itself the list of its problems, unlike a service, which hands out
                // a separate list through GetProblem.
                for (int p = 0, m = position->Count(); p < m; ++p) {
                    ++t.problems;
                    t.sum += position->Items(p)->GetKod().size();
                }
            }
        }
    }
    return t;
}

// Best of three builds of bench_swx's report.
double SwxBuildSeconds() {
    // Starts at the largest double so that the first build always replaces it.
    double best = std::numeric_limits<double>::max();
    for (int r = 0; r < 3; ++r) {
        const auto start = Clock::now();
        std::string xml = swxbench::BuildReport();
        benchmark::DoNotOptimize(xml.data());
        // The minimum is kept because other load on the machine can only lengthen a build.
        best = std::min(best, SecondsSince(start));
    }
    return best;
}

void BM_SwzLoadAndWalk15000Services(benchmark::State& state) {
    const std::string text = ConfirmationText();
    // Timed by hand besides the framework's own timing, because the ratio needs the best load to
    // set against the best build.
    double best = std::numeric_limits<double>::max();
    WalkTotals totals;
    for (auto _ : state) {
        const auto start = Clock::now();
        totals = LoadAndWalk(text);
        best = std::min(best, SecondsSince(start));
        benchmark::DoNotOptimize(totals.sum);
    }
    // Each service brings one problem of its own and one for each of its two positions, so 15 000
    // services must give 30 000 positions and 45 000 problems. The totals are those of the last
    // iteration. On a mismatch the run is marked as failed and no counters are set.
    if (totals.services != kServices || totals.positions != 2 * kServices || totals.problems != 3 * kServices) {
        state.SkipWithError("the confirmation did not read back whole");
        return;
    }
    // Peak memory before the report build below can raise it.
    state.counters["peak_rss_mb"] = PeakRssMb();
    const double swx = SwxBuildSeconds();
    state.counters["services"] = kServices;
    state.counters["xml_bytes"] = static_cast<double>(text.size());
    state.counters["seconds"] = best;
    state.counters["swx_build_seconds"] = swx;
    // Above 1, loading and walking the confirmation takes longer than building the report.
    state.counters["ratio_to_swx_build"] = best / swx;
}
// Three iterations, matching the three builds behind the other side of the ratio.
BENCHMARK(BM_SwzLoadAndWalk15000Services)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_SwzLoadAndWalk15000Services, 10000);

} // namespace

QEL_BENCH_MAIN()
