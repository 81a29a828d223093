// Sending a five-item e-prescription on the embedded database to the
// loopback fake of the P1 e-prescription service over HTTPS with a client
// certificate: every item built and signed with a software key (the
// doctor's stored certificate), the package enveloped and signed with
// WS-Security, sent, and the keys stored. Printed: milliseconds in all, per
// item, and spent signing the five documents (the goal: under 500 ms in all
// on loopback).
#include "BenchReporter.h"
#include "QelSecret.h"
#include "dE_recepta.h"
#include "dOsoby.h"
#include "dRecepty.h"
#include "dSystem.h"
#include "dXMLSecure.h"
#include "support/FakeObslugaRecepty.h"
#include "support/ReceptaDatabase.h"
#include "support/SigningFixture.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace qel;
using namespace qel::p1;

// Times the sending of a whole prescription and, separately, the signing of its documents. The
// setup stores the facility's and the doctor's certificates with protected passwords, opens the
// prescription and makes one untimed send. Each iteration queues a reply and sends, then reads the
// documents back from the list and signs them again under a second clock. The signing figure is
// therefore a repeat of that work, not a part cut out of the send.
SecretKey Key()
{
    std::array<unsigned char, 32> b{};
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<unsigned char>(i + 3);
    return SecretKey(b);
}

Variant T(const std::string& s) { return Variant(s); }

double Ms(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_EPrescriptionSend(benchmark::State& state)
{
    SetP1Wire(P1WireValues());
    qel::testing::CertOptions co;
    // One set of options serves both certificates; the common name is changed between the two
    // calls.
    co.cn = "Przychodnia WSS";
    const auto wss = qel::testing::Issue(co, nullptr);
    co.cn = "Jan Lekarz";
    const auto lekarz = qel::testing::Issue(co, nullptr);
    qel::test::FakeObslugaRecepty fake;
    qel::testing::TempDir store;
    // 4242 is hexadecimal 1092, the P1_TLS_NUMER written below. The certificate itself lies in the
    // store directory, while its password is kept in FIRMY.
    const auto tls = fake.Ca().IssueClient("Przychodnia TLS", 4242, "TlsHaslo1");
    store.file("tls.pem", tls.key + tls.cert);
    qel::test::ReceptaDatabase r;
    // Adds positions 2 to 5 to prescription 500, which the database fixture starts with its first
    // item. The division by five in the counters depends on this count.
    for (int p = 2; p <= 5; ++p)
        r.db.Insert("RECEPTY", {{"RECEPTA", Variant(500)}, {"POZYCJA", Variant(p)}, {"POBYT", Variant(1)},
                                {"PRODUKT", Variant(77)}, {"KOD", T("0123456")}, {"KOD_KRESKOWY", T("5909990000001")},
                                {"TYP_PRODUKTU", T("G")}, {"NAZWAIOPIS", T("Amlodipinum 5 mg, 28 tabl.")},
                                {"NAZWA", T("Amlodipinum")}, {"DAWKA", T("5 mg")}, {"WOPAKOWANIU", T("28 tabl.")},
                                {"ILOSC", T("1")}, {"JM", T("op")}, {"DAWKOWANIE", T("1 tabl. rano")},
                                {"ODPLATNOSC", T("30")}});
    r.db.Exec("UPDATE FIRMY SET P1_CERT_P1 = ?, P1_HASLO = ?, P1_HASLO_TLS = ?, P1_TLS_NUMER = '1092' WHERE KLUCZ = 1",
              {T(ProtectSecret(wss.pemBundle("WssHaslo1"), "FIRMY.P1_CERT_P1", Key())),
               T(ProtectSecret("WssHaslo1", "FIRMY.P1_HASLO", Key())),
               T(ProtectSecret("TlsHaslo1", "FIRMY.P1_HASLO_TLS", Key()))});
    // The doctor's bundle is stored as PEM text and its password in a separate column, protected
    // under that column's own name constant. The password must match the one the bundle was made
    // with.
    r.db.Exec("UPDATE OSOBY SET CERT = ?, HCERT = ? WHERE KLUCZ = 100",
              {T(lekarz.pemBundle("OsobaHaslo1")), T(ProtectSecret("OsobaHaslo1", kCertificatePasswordColumn, Key()))});
    TdmSystem system(*r.db.session);
    // The context keeps a pointer to this list, so it is declared before the module that uses it.
    TQelParamList formats("[Display]\nDateFormat=yyyy-mm-dd\n");
    ReceptyContext rc;
    rc.Formats = &formats;
    TdmRecepty recepty(system, rc);
    recepty.ReceptyPacjentaOtworz(500);
    UstawieniaE_recepty u;
    u.uslugi.Host = fake.Host();
    u.http.CaFile = fake.Ca().CaFile();
    u.klucz = Key();
    u.magazyn.katalogCertyfikatow = store.path().string();
    const P1Context kontekst = r.context;
    u.kontekst = [kontekst] { return kontekst; };
    TdmE_recepta dm(system, u);
    dm.dmRecepty = &recepty;
    dm.dmPacjenci.Pacjenci = &r.db.PacjentDataSet();
    const std::string reply =
        "<potwierdzenieOperacjiZapisu><ns2:wynikZapisuPakietuRecept><ns2:kluczPakietuRecept>PK1</ns2:kluczPakietuRecept>"
        "<ns2:kodPakietuRecept>1234</ns2:kodPakietuRecept></ns2:wynikZapisuPakietuRecept></potwierdzenieOperacjiZapisu>"
        "<wynik><ns3:major>urn:csioz:p1:kodMajor:Sukces</ns3:major></wynik>";
    // A reply is queued before every send, this one included.
    fake.Reply(reply);
    dm.WyslijRecepte();   // the first call connects
    double total = 0, signing = 0;
    int n = 0;
    for (auto _ : state) {
        fake.Reply(reply);
        const auto start = std::chrono::steady_clock::now();
        // A failed send marks the run with the module's last error, but the rest of the loop body
        // still runs.
        if (!dm.WyslijRecepte())
            state.SkipWithError(dm.OstatniBlad().c_str());
        // Taken before the second signing, so ms_in_all leaves that out, while the library's own
        // time for the iteration includes it.
        total += Ms(start);
        // The share of signing: the five documents as built, signed the same way.
        std::vector<std::string> docs;
        // The texts are copied out first, so that walking the list isn't counted as signing.
        for (recepty.Recepty.First(); !recepty.Recepty.Eof(); recepty.Recepty.Next())
            docs.push_back(recepty.Recepty.FieldByName("XML").AsString());
        // PodpiszXML is given no certificate and uses the one loaded here, so loading has to come
        // first. It is done before the clock starts.
        WczytajCert(lekarz.pemBundle("OsobaHaslo1"), "OsobaHaslo1");
        OpcjePodpisu o;
        o.AxAdES = true;
        o.ATransformEnveloped = true;
        o.AIncludeKeyValue = true;
        const auto s = std::chrono::steady_clock::now();
        for (const std::string& d : docs)
            PodpiszXML(d, o);
        signing += Ms(s);
        // Drops the loaded certificate, so the next send doesn't start with the one left from this
        // measurement.
        ZapomnijCert();
        ++n;
    }
    state.counters["ms_in_all"] = n ? total / n : 0;
    // With 2000 ms over 10 iterations this gives 200 ms in all and 40 ms per item. The test on n
    // avoids dividing by zero when no iteration ran.
    state.counters["ms_per_item"] = n ? total / n / 5 : 0;
    state.counters["ms_signing"] = n ? signing / n : 0;
}
BENCHMARK(BM_EPrescriptionSend)->Iterations(10)->Unit(benchmark::kMillisecond);
QEL_BENCH_GOAL(BM_EPrescriptionSend, 500);

} // namespace

QEL_BENCH_MAIN()
