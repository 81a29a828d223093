// Issuing an e-referral on the embedded database to the loopback fake of the
// P1 e-referral service over HTTPS with a client certificate: the referral
// built with the loaded parties, signed with a software key (the doctor's
// stored certificate), enveloped and signed with WS-Security, sent, and its
// answer read (milliseconds per referral; the goal: under 300 ms on
// loopback).
#include "BenchReporter.h"
#include "QelSecret.h"
#include "dE_skierowania.h"
#include "dOsoby.h"
#include "dSystem.h"
#include "support/FakeObslugaSkierowania.h"
#include "support/P1PartiesDatabase.h"
#include "support/SigningFixture.h"
#include "support/ZlecenieSkierowania.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace qel;
using namespace qel::p1;

// Builds the same key at each call, byte i holding i + 9 (9 up to 40). The columns sealed below
// and the klucz setting each call it separately, so it must stay deterministic for the two sides
// to agree.
SecretKey Key()
{
    std::array<unsigned char, 32> b{};
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<unsigned char>(i + 9);
    return SecretKey(b);
}

Variant T(const std::string& s) { return Variant(s); }

void BM_EReferralSend(benchmark::State& state)
{
    SetP1Wire(P1WireValues());
    qel::testing::CertOptions co;
    co.cn = "Przychodnia WSS";
    const auto wss = qel::testing::Issue(co, nullptr);
    // The options are reused with only the name changed, so the office's and the doctor's
    // certificates share their other settings.
    co.cn = "Jan Lekarz";
    const auto lekarz = qel::testing::Issue(co, nullptr);
    qel::test::FakeObslugaSkierowania fake;
    qel::testing::TempDir store;
    // The client certificate comes from the fake's own authority. Its key and certificate go into
    // one file, in the directory that katalogCertyfikatow names further down.
    const auto tls = fake.Ca().IssueClient("Przychodnia TLS", 4242, "TlsHaslo1");
    store.file("tls.pem", tls.key + tls.cert);
    qel::test::P1PartiesDatabase db;
    db.Firma();
    db.Zaklad();
    db.Osoba();
    db.Pacjent();
    // P1_TLS_NUMER is the 4242 given to IssueClient, written in hexadecimal: 0x1092 = 4096 + 146.
    // Change one and the other must follow. Each ProtectSecret call names the very column its
    // result is stored in.
    db.Exec("UPDATE FIRMY SET P1_CERT_P1 = ?, P1_HASLO = ?, P1_HASLO_TLS = ?, P1_TLS_NUMER = '1092' WHERE KLUCZ = 1",
            {T(ProtectSecret(wss.pemBundle("WssHaslo1"), "FIRMY.P1_CERT_P1", Key())),
             T(ProtectSecret("WssHaslo1", "FIRMY.P1_HASLO", Key())),
             T(ProtectSecret("TlsHaslo1", "FIRMY.P1_HASLO_TLS", Key()))});
    // Only the bundle's password goes through ProtectSecret here; the bundle is stored as
    // pemBundle made it, unlike P1_CERT_P1 above.
    db.Exec("UPDATE OSOBY SET CERT = ?, HCERT = ? WHERE KLUCZ = 100",
            {T(lekarz.pemBundle("OsobaHaslo1")), T(ProtectSecret("OsobaHaslo1", kCertificatePasswordColumn, Key()))});
    TdmSystem system(*db.session);
    UstawieniaWymianyP1 u;
    u.uslugi.Host = fake.Host();
    u.http.CaFile = fake.Ca().CaFile();
    u.klucz = Key();
    u.magazyn.katalogCertyfikatow = store.path().string();
    // Taken once, after the updates above, and captured by value, so the callback hands out a
    // ready copy and no timed call pays for db.Context().
    const P1Context kontekst = db.Context();
    u.kontekst = [kontekst] { return kontekst; };
    TdmE_skierowania dm(system, u);
    auto zlecenie = qel::test::Zlecenie({{"DANE", "[Skierowanie]\nSpc_rodzaj=Proszę o konsultację.\n"
                                                  "Spc_poradnia_kod=1010\nSpc_poradnia=Poradnia alergologiczna\n"
                                                  "[Skierowanie.Spc_cel]\nOcena leczenia\n"}});
    auto wizyta = qel::test::Wizyta();
    // These are plain pointers: the objects stay owned by zlecenie, wizyta and db, which must
    // outlive the last send.
    dm.dmZlecenia = zlecenie.get();
    dm.dmPacjenci.Pacjenci = &db.PacjentDataSet();
    dm.DaneRozpoznania = wizyta.get();
    const std::string reply =
        "<potwierdzenieOperacjiZapisu><ns2:wynikZapisuSkierowania><ns2:kluczSkierowania><ns2:kluczSkierowania>KS1"
        "</ns2:kluczSkierowania></ns2:kluczSkierowania><ns2:kodSkierowania><ns2:kodSkierowania>1234"
        "</ns2:kodSkierowania></ns2:kodSkierowania><ns2:wynikWeryfikacjiZbioruRegul><ns2:dataWeryfikacji>"
        "2021-03-05T10:00:00Z</ns2:dataWeryfikacji><ns2:identyfikatorZbioruRegul>ZR</ns2:identyfikatorZbioruRegul>"
        "<ns2:wynikWeryfikacji>urn:csioz:p1:kodWynikuWeryfikacji:pozytywny</ns2:wynikWeryfikacji>"
        "</ns2:wynikWeryfikacjiZbioruRegul></ns2:wynikZapisuSkierowania></potwierdzenieOperacjiZapisu>"
        "<wynik><ns3:major>urn:csioz:p1:kodMajor:Sukces</ns3:major></wynik>";
    std::string zadanie;
    bool koniec = false;
    fake.Reply(reply);
    // The time of this call enters neither total nor n.
    dm.ZapisSkierowania(dm.UtworzSkierSpecjalistyka(), zadanie, koniec);   // the first call connects
    double total = 0;
    int n = 0;
    for (auto _ : state) {
        // The fake gets its answer before the clock starts, which keeps that step out of the
        // counter.
        fake.Reply(reply);
        const auto start = std::chrono::steady_clock::now();
        zadanie.clear();
        // The referral is built as an argument of the send, so both fall inside the measured span.
        if (!dm.ZapisSkierowania(dm.UtworzSkierSpecjalistyka(), zadanie, koniec))
            state.SkipWithError(dm.OstatniBlad().c_str());
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++n;
    }
    // The mean over the rounds: 2500 ms over 10 rounds gives 250. With no round run, n is 0 and
    // the counter shows 0 instead of dividing by it.
    state.counters["ms_per_referral"] = n ? total / n : 0;
}
BENCHMARK(BM_EReferralSend)->Iterations(10)->Unit(benchmark::kMillisecond);
QEL_BENCH_GOAL(BM_EReferralSend, 300);

} // namespace

QEL_BENCH_MAIN()
