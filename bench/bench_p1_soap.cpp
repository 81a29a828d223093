// The e-prescription service's SOAP machinery against the loopback fake over
// HTTPS with a client certificate: 100 package reads on one connection (ms
// per call; the goal is under 20 ms on loopback), and one extended search
// whose reply of about 2 MB holds 2 000 positions (MB/s read).
#include "BenchReporter.h"
#include "P1CertyfikatTLS.h"
#include "P1ObslugaRecepty.h"
#include "support/FakeObslugaRecepty.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

using namespace qel;
using namespace qel::p1;

// Stands up a loopback service with a client wired to it, then drives the pair with many small
// calls or with one large reply. The constructor's order matters: the fake issues a client
// certificate, the PEM is written to a folder of this process, the TLS settings name that folder,
// and the transport, the SOAP client and the service are then built on one another. Each benchmark
// makes its own Setup ahead of the timed loop, so this work stays out of the figures.
struct Setup {
    // Members are destroyed in reverse order, so the service goes before the client it was built
    // on, and the fake goes last.
    qel::test::FakeObslugaRecepty fake;
    std::filesystem::path folder;
    std::shared_ptr<SoapClient> client;
    std::unique_ptr<ObslugaReceptyWS> service;
    Setup()
    {
        // The process number keeps two runs at the same time from sharing, or deleting, each
        // other's folder.
        folder = std::filesystem::temp_directory_path() / ("qel_bench_p1_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // The digits of 0x0777 come back in tls.numer as "07 77"; the two have to be changed
        // together.
        const auto pem = fake.Ca().IssueClient("Przychodnia", 0x0777);
        // The stream is a temporary, closed at the end of this statement, so the key and the
        // certificate are fully on disk before the certificate source is made.
        std::ofstream(folder / "tls.pem") << pem.key << pem.cert;
        UstawieniaTlsP1 tls;
        tls.numer = "07 77";
        tls.tabela = "FIRMY";
        tls.magazyn.katalogCertyfikatow = folder.string();
        HttpOptions o;
        // The fake's own authority is named here so that the client can verify a loopback server
        // no public authority vouches for.
        o.CaFile = fake.Ca().CaFile();
        o.ClientCertificate = ZrodloCertyfikatuTlsP1(tls);
        client = std::make_shared<SoapClient>("", std::make_shared<CurlHttpTransport>(o));
        UstawieniaUslugP1 host;
        host.Host = fake.Host();
        service = GetObslugaReceptyWS("", *client, host);
    }
    ~Setup()
    {
        // The error_code form reports a failed removal without throwing, which matters in a
        // destructor, where an escaping exception would end the program.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

void BM_P1Soap100Calls(benchmark::State& state)
{
    Setup s;
    OdczytPakietuReceptRequest r;
    r.kluczPakietuRecept.kluczPakietuRecept = "KP1";
    double total = 0;
    for (auto _ : state) {
        // One iteration is 100 calls, so the benchmark's own time is for the hundred; this
        // separate clock feeds the figure per call.
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 100; ++i) {
            auto answer = s.service->odczytPakietuRecept(r);
            benchmark::DoNotOptimize(answer->wynik.major);
        }
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    // For example, 1 500 ms over 3 iterations is 1 500 / 300 = 5 ms per call.
    state.counters["ms_per_call"] = total / (100.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_P1Soap100Calls)->Unit(benchmark::kMillisecond)->Iterations(3);
// The limit is for a whole iteration: 100 calls of 20 ms each.
QEL_BENCH_GOAL(BM_P1Soap100Calls, 2000);

void BM_P1SoapExtendedSearch2MB(benchmark::State& state)
{
    Setup s;
    std::string items;
    // Each position has its own key and number. 10000 + i stays at five digits up to 11999, so the
    // extension has the same length in every position.
    for (int i = 0; i < 2000; ++i)
        items += "<ns2:wynikRozszerzonegoWyszukiwaniaReceptUslugobiorcy><ns2:dataWystawieniaRecepty>2026-12-01T08:00:00Z"
                 "</ns2:dataWystawieniaRecepty><ns2:dataRealizacjiOd>2026-12-01T00:00:00Z</ns2:dataRealizacjiOd>"
                 "<ns2:dataRealizacjiDo>2027-01-30T00:00:00Z</ns2:dataRealizacjiDo><ns2:iloscLeku>2</ns2:iloscLeku>"
                 "<ns2:kluczRecepty>KLUCZ-RECEPTY-" + std::to_string(i) + "-0123456789abcdef0123456789abcdef</ns2:kluczRecepty>"
                 "<ns2:nazwaPrzepisanegoLeku>Paracetamol 500 mg tabletki powlekane, 20 sztuk w blistrach</ns2:nazwaPrzepisanegoLeku>"
                 "<ns2:numerRecepty><ns3:extension>00000000000000000" + std::to_string(10000 + i) +
                 "</ns3:extension><ns3:root>2.16.840.1.113883.3.4424.2.7.1.2</ns3:root></ns2:numerRecepty>"
                 "<ns2:rodzajLeku>GOTOWY</ns2:rodzajLeku><ns2:statusMozliwosciRealizacjiRecepty>true"
                 "</ns2:statusMozliwosciRealizacjiRecepty><ns2:statusRecepty>CZESCIOWO_ZREALIZOWANA</ns2:statusRecepty>"
                 "<ns2:wielkoscOpakowania>20 tabl.</ns2:wielkoscOpakowania><ns2:poziomOdplatnosciRecepty>100%"
                 "</ns2:poziomOdplatnosciRecepty><ns2:daneDokumentuRealizacjiRecepty><ns2:dataWystawieniaDokumentuRealizacji>"
                 "2026-12-02T10:00:00Z</ns2:dataWystawieniaDokumentuRealizacji><ns2:iloscLeku>1</ns2:iloscLeku>"
                 "<ns2:nazwaWydanegoLeku>Paracetamol 500 mg tabletki powlekane, 20 sztuk</ns2:nazwaWydanegoLeku>"
                 "<ns2:wielkoscOpakowania>20 tabl.</ns2:wielkoscOpakowania></ns2:daneDokumentuRealizacjiRecepty>"
                 "</ns2:wynikRozszerzonegoWyszukiwaniaReceptUslugobiorcy>";
    // The 2000 in liczbaDokumentow repeats the loop's bound and has to follow it if the number of
    // positions changes.
    const std::string children = "<wynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcy>" + items +
                                 "<ns2:liczbaDokumentow>2000</ns2:liczbaDokumentow></wynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcy>"
                                 "<wynik><ns3:major>urn:csioz:p1:kodMajor:Sukces</ns3:major></wynik>";
    // The size is taken from the whole envelope, not just the children, and worked out once before
    // the loop.
    const double megabytes =
        static_cast<double>(qel::test::FakeObslugaRecepty::ResponseEnvelope("rozszerzoneWyszukiwanieReceptUslugobiorcy", children).size()) /
        (1024.0 * 1024.0);
    RozszerzoneWyszukiwanieReceptUslugobiorcyRequest r;
    r.rozszerzoneKryteriaWyszukiwaniaReceptUslugobiorcy.idUslugobiorcy.extension = "44051401458";
    r.rozszerzoneKryteriaWyszukiwaniaReceptUslugobiorcy.idUslugobiorcy.root = "2.16.840.1.113883.3.4424.1.1.616";
    std::size_t found = 0;
    for (auto _ : state) {
        // The reply is handed to the fake before every call, so each iteration has its own answer
        // waiting.
        s.fake.Reply(children);
        auto answer = s.service->rozszerzoneWyszukiwanieReceptUslugobiorcy(r);
        // Reported as the "positions" counter, where a list read only in part would show as fewer
        // than 2000.
        found = answer->wynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcy->wynikRozszerzonegoWyszukiwaniaReceptUslugobiorcy.size();
    }
    state.counters["positions"] = static_cast<double>(found);
    state.counters["MB"] = megabytes;
    // kIsRate divides by the measured time, so the value given is the megabytes of all iterations
    // together: 6 MB in 0.3 s is shown as 20 MB/s.
    state.counters["MB_per_s"] = benchmark::Counter(megabytes * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_P1SoapExtendedSearch2MB)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_P1SoapExtendedSearch2MB, 2000);

} // namespace

QEL_BENCH_MAIN()
