// The DICOM link on loopback against the toolkit's peers: 200 images of
// 512 KB sent by storescu to our listener, 200 retrieved by C-GET from
// dcmqrscp, and one worklist question's round trip. Reports images per
// second each way and the round trip in milliseconds.
#include "BenchReporter.h"
#include "OdbiorDicom.h"
#include "PobieranieDicom.h"
#include "support/PeersDicom.h"

#include <benchmark/benchmark.h>

#include <atomic>

namespace {

using namespace qel;
using namespace dicomtest;

// Measures three exchanges with command-line DICOM tools, each in a folder and on a port of its
// own. Two of them start our listener and let storescu or findscu call it; the third indexes the
// images for dcmqrscp and fetches them with our client. Tools and peers are set up before the
// timed loop, and the image counters come from what arrived, not from what was sent.
constexpr int kImages = 200;
constexpr std::size_t kPixels = 512 * 1024;

// All images share the patient and the date and differ in file name and in the last part of the
// identifier: image 7 is img7 and ends in .77.7.
std::vector<std::string> Images(const Folder& dir, const std::string& patient)
{
    std::vector<std::string> files;
    const std::string first = MakeImage(dir, "img0", patient, "20261218", "1.2.826.0.1.3680043.2.77.0", kPixels);
    files.push_back(first);
    for (int i = 1; i < kImages; ++i) {
        files.push_back(MakeImage(dir, "img" + std::to_string(i), patient, "20261218",
                                  "1.2.826.0.1.3680043.2.77." + std::to_string(i), kPixels));
        fs::remove(dir / ("img" + std::to_string(i) + ".raw"));
    }
    return files;
}

// The file callback keeps references to dir and made, so both must outlive the listener. The
// callers declare them before it, and they are therefore destroyed after it.
UstawieniaNasluchu Listener(const Folder& dir, int port, std::atomic<int>& made)
{
    UstawieniaNasluchu u;
    u.Port = port;
    u.HostUrzadzenia = "localhost";
    // Must match the title the tools call with -aec.
    u.TytulWywolywany = "TARVEL";
    u.Dane.PatientName = "Nowak^Anna";
    u.Dane.PatientID = "80010112345";
    u.NowyPlik = [&dir, &made] {
        // The atomic increment gives each call a new name, work1.dcm first, even when calls come
        // from several threads. The file is created empty before its path is returned.
        const std::string f = dir / ("work" + std::to_string(++made) + ".dcm");
        WriteFile(f, "");
        return f;
    };
    return u;
}

void BM_ReceiveFromStorescu(benchmark::State& state)
{
    Folder dir;
    const auto images = Images(dir, "80010112345");
    std::atomic<int> made{0};
    // Atomic because the listener may report from another thread while this one runs the tool.
    std::atomic<int> received{0};
    const int port = FreePort();
    NasluchDicom nasluch;
    nasluch.Start(Listener(dir, port, made), [&](const ZdarzenieNasluchu& z) {
        if (z.rodzaj == ZdarzenieNasluchu::Rodzaj::Obraz)
            ++received;
    });
    std::vector<std::string> args = {"storescu", "-aet", "DEVICE", "-aec", "TARVEL", "localhost", std::to_string(port)};
    args.insert(args.end(), images.begin(), images.end());
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        RunTool(args, dir.Path(), dir / "storescu.log");
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Counts the image events, so images that never arrived lower the rate.
    state.counters["images"] = received.load();
    state.counters["images_per_s"] = received.load() / seconds;
}
BENCHMARK(BM_ReceiveFromStorescu)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
// 5000 ms for 200 images amounts to 40 images per second.
QEL_BENCH_GOAL(BM_ReceiveFromStorescu, 5000);

void BM_RetrieveByGet(benchmark::State& state)
{
    Folder dir;
    const auto images = Images(dir, "80010112345");
    const int qrPort = FreePort();
    fs::create_directory(dir / "db");
    // TEST is the title the client asks for below. No host needs listing, because C-GET returns
    // the images over the association the client opened.
    WriteFile(dir / "qr.cfg", "NetworkTCPPort = " + std::to_string(qrPort) +
                                  "\nMaxPDUSize = 65536\nMaxAssociations = 16\nHostTable BEGIN\nHostTable END\n"
                                  "VendorTable BEGIN\nVendorTable END\nAETable BEGIN\nTEST " + (dir / "db") +
                                  " RW (1000, 2048mb) ANY\nAETable END\n");
    // The index has to be filled before the retrieval, since dcmqrscp finds images through it.
    std::vector<std::string> index = {"dcmqridx", dir / "db"};
    index.insert(index.end(), images.begin(), images.end());
    RunTool(index, dir.Path(), dir / "idx.log");
    Process qr({"dcmqrscp", "-c", dir / "qr.cfg"}, dir.Path(), dir / "qr.log");
    // Without this wait the retrieval could try a port that is not open yet.
    WaitForPort(qrPort);
    UrzadzenieDicom u;
    u.RemoteHost = "localhost";
    u.RemotePort = qrPort;
    u.RemoteAE = "TEST";
    u.LocalAE = "TARVEL";
    std::atomic<int> made{0};
    std::size_t got = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The client asks the lambda for a file for an incoming image; the count comes from the
        // list of files it returns.
        got = PobierzObrazy(u, "80010112345", "20261218", [&] {
                  const std::string f = dir / ("got" + std::to_string(++made) + ".dcm");
                  WriteFile(f, "");
                  return f;
              }).Pliki.size();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["images"] = static_cast<double>(got);
    state.counters["images_per_s"] = static_cast<double>(got) / seconds;
}
BENCHMARK(BM_RetrieveByGet)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
QEL_BENCH_GOAL(BM_RetrieveByGet, 5000);

void BM_WorklistRoundTrip(benchmark::State& state)
{
    Folder dir;
    std::atomic<int> made{0};
    const int port = FreePort();
    NasluchDicom nasluch;
    nasluch.Start(Listener(dir, port, made), nullptr);
    // Each iteration starts a new findscu process, so the round trip includes the start of the
    // tool.
    for (auto _ : state)
        RunTool({"findscu", "-W", "-aet", "DEVICE", "-aec", "TARVEL", "-k", "PatientName", "-k", "PatientID", "localhost",
             std::to_string(port)},
            dir.Path(), dir / "findscu.log");
}
BENCHMARK(BM_WorklistRoundTrip)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
QEL_BENCH_GOAL(BM_WorklistRoundTrip, 1000);

} // namespace

QEL_BENCH_MAIN()
