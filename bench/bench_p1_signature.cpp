// The signature of a medical-event send: the document of 60 entries, each
// carrying a 5 KB answer, built and signed in memory with the provider's
// WS-Security key (goal: under 150 ms); the share of the signature itself.
#include "BenchReporter.h"
#include "QelEncoding.h"
#include "dSystem.h"
#include "dZdarzMed.h"
#include "oZasobyZdarzen.h"
#include "support/FakeP1Edm.h"
#include "support/P1PartiesDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace qel;
using namespace qel::p1;

// Times two steps one after the other: DokumentPodpisu builds the document, and SignXML signs it
// together with the list of references. The objects are layered, z on w and w on dm, so they are
// declared in that order, and the entries are set on w before z is asked for the document. Two
// running totals keep building and signing apart, and their ratio is reported as a counter.
void BM_SignatureOf60Entries(benchmark::State& state)
{
    qel::test::P1PartiesDatabase db;
    TdmSystem system(*db.session);
    TdmZdarzMed::Srodowisko s;
    s.System = &system;
    s.Kontekst = db.Context();
    s.ZglosBladUstawienia = false;
    // The settings are moved into dm, so s must not be read after this line.
    TdmZdarzMed dm(std::move(s));
    TobjWysylkaZdarzen w(dm, {});
    TobjZasobyZdarzen z(w, db.Context());
    const qel::test::RsaPem klucz = qel::test::NewRsaCertificate("Przychodnia WSS", "Haslo-WSS");
    const std::string pem = klucz.key + klucz.cert;
    std::vector<std::string> wpisy;
    for (int i = 1; i <= 60; ++i) {
        std::string odpowiedz = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Condition xmlns=\"http://hl7.org/fhir\">"
                                "<id value=\"" + std::to_string(i) + "\"/>";
        // Notes are added until the answer reaches 5 120 bytes, so each one ends slightly above 5
        // KB; Base64 then makes it about a third longer.
        while (odpowiedz.size() < 5 * 1024)
            odpowiedz += "<note><text value=\"Rozpoznanie opisane szerzej, pozycja " + std::to_string(i) + "\"/></note>";
        odpowiedz += "</Condition>";
        wpisy.push_back("https://isus.ezdrowie.gov.pl/fhir/Condition/" + std::to_string(i) + "/_history/1@" +
                        EncodeBase64(odpowiedz));
    }
    double budowa = 0, podpis = 0;
    for (auto _ : state) {
        // The list is set again in every iteration, so each starts from the same 60 entries
        // whatever the step before did to them. The copy is made before t0 and stays out of both
        // totals.
        w.ReferencjePodpisu = wpisy;
        const auto t0 = std::chrono::steady_clock::now();
        const std::string dokument = z.DokumentPodpisu("Dokument_12345");
        // The references are read back from w after the document is built, not from wpisy. The
        // text before the first '|' is taken; an entry without one is kept whole, because find
        // then returns npos.
        std::vector<std::string> referencje;
        for (const std::string& wpis : w.ReferencjePodpisu)
            referencje.push_back(wpis.substr(0, wpis.find('|')));
        const auto t1 = std::chrono::steady_clock::now();
        dm.EdmSoap().SignXML(pem, "Haslo-WSS", dokument, referencje);
        const auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(dm.EdmSoap().SignedData().size());
        budowa += std::chrono::duration<double, std::milli>(t1 - t0).count();
        podpis += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    // With 30 ms of building and 90 ms of signing the share is 75. The test avoids dividing by
    // zero when neither total has grown.
    state.counters["signature_share_pct"] = budowa + podpis > 0 ? 100.0 * podpis / (budowa + podpis) : 0;
}
BENCHMARK(BM_SignatureOf60Entries)->Unit(benchmark::kMillisecond)->Iterations(10);
QEL_BENCH_GOAL(BM_SignatureOf60Entries, 150);

} // namespace

QEL_BENCH_MAIN()
