// An EDM discharge summary with 20 ward stays: built, hashed and sent with
// its SAML token to the loopback P1 (token service and XDS.b repository);
// milliseconds per step (goal: under 500 ms in all).
#include "BenchReporter.h"
#include "P1_DokumentEDM.h"
#include "P1_Firma.h"
#include "P1_Osoby.h"
#include "QelEncoding.h"
#include "QelSecret.h"
#include "dEDM.h"
#include "dSystem.h"
#include "dZdarzMed.h"
#include "support/FakeP1Edm.h"
#include "support/P1PartiesDatabase.h"

#include <benchmark/benchmark.h>

#include <openssl/rand.h>

#include <array>
#include <chrono>
#include <map>
#include <memory>

namespace {

using namespace qel;
using namespace qel::p1;

// Times one discharge summary through three stages: building the text, hashing it, and making the
// metadata, fetching a token and storing. The fixture's constructor fills the database, protects
// the passwords and wires the exchange module to the fake, all before the timed loop. Each
// iteration builds the document from two in-memory rows and the database, describes it in one
// structure and passes that to the metadata calls. The token has to be obtained before the
// document is stored. The stage counters keep the last iteration's times, not an average.
struct Stanowisko {
    qel::test::P1PartiesDatabase db;
    std::unique_ptr<TdmSystem> system = std::make_unique<TdmSystem>(*db.session);
    // The key is random for each fixture. The same key protects the passwords written to FIRMY and
    // goes to the module's settings, so the two must stay in step or the passwords can't be read
    // back.
    SecretKey klucz = [] {
        std::array<unsigned char, 32> b{};
        RAND_bytes(b.data(), static_cast<int>(b.size()));
        return SecretKey(b);
    }();
    // Members are initialised in declaration order: the client certificate and the fake both use
    // this authority, and the fake also takes the WSS certificate.
    qel::test::TestCa ca;
    qel::test::RsaPem wss = qel::test::NewRsaCertificate("Szpital WSS", "Haslo-WSS");
    qel::test::TestCa::ClientPem tls = ca.IssueClient("Szpital TLS", 0x4343, "Haslo-TLS");
    qel::test::FakeP1Edm fake{ca, wss.cert};
    // Declared last, so it is destroyed first, while the system, the fake and the database still
    // exist.
    std::unique_ptr<TdmZdarzMed> dm;

    Stanowisko()
    {
        db.Zaklad();
        db.Osoba();
        db.Pacjent();
        // Key and certificate go into one field as joined PEM text. Each password is protected
        // under the name of its own column, so the two protected values can't simply be swapped.
        db.Firma({{"P1_CERT_P1", Variant(wss.key + wss.cert)},
                  {"P1_HASLO", Variant(ProtectSecret("Haslo-WSS", "FIRMY.P1_HASLO", klucz))},
                  {"P1_CERT_TLS", Variant(tls.key + tls.cert)},
                  {"P1_HASLO_TLS", Variant(ProtectSecret("Haslo-TLS", "FIRMY.P1_HASLO_TLS", klucz))}});
        // The stays join end to end: the first runs from 2 to 3 January in unit 101, the twentieth
        // from 21 to 22 January in unit 120. Together they cover the same 2 to 22 January as the
        // row for the whole stay in the benchmark.
        for (int i = 1; i <= 20; ++i) {
            db.Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL) VALUES (?, ?, ?)",
                    {Variant(100 + i), Variant("Oddział " + std::to_string(i)), Variant(std::to_string(4000 + i))});
            db.Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ZAKLAD, PRZ_DATA, WYP_DATA) VALUES (700, ?, ?, ?, ?)",
                    {Variant(i), Variant(100 + i), Variant::FromDateTime(EncodeDate(2026, 1, 1) + i),
                     Variant::FromDateTime(EncodeDate(2026, 1, 2) + i)});
        }
        TdmZdarzMed::Srodowisko s;
        s.System = system.get();
        s.Kontekst = db.Context();
        s.Kontekst.OrgUnitOwner = 1;
        s.Klucz = klucz;
        s.Ustawienia.Host = fake.Host();
        // The client is given the test authority's certificate, which the HTTPS connection to the
        // fake relies on.
        s.Ustawienia.Http.CaPem = ReadFileBytes(ca.CaFile());
        dm = std::make_unique<TdmZdarzMed>(std::move(s));
    }
};

WierszEDM Wiersz(std::map<std::string, Variant> w)
{
    // The map is captured by value, so the returned function stays usable after the argument is
    // gone. A column that was not supplied gives an empty Variant instead of an error.
    return [w](const std::string& k) {
        auto it = w.find(k);
        return it == w.end() ? Variant() : it->second;
    };
}

void BM_DischargeSummarySend(benchmark::State& state)
{
    Stanowisko st;
    const P1Context k = st.dm->Kontekst();
    TP1_Firma firma(k, 1);
    TP1_zaklad zaklad(k, firma, 10);
    TP1_LekarzPiel lekarz(k);
    lekarz.PobierzDane(0, "", true);
    TP1_Pacjent pacjent(k, st.db.PacjentDataSet(), nullptr, nullptr);
    TdmEDM edm(&st.dm->EdmSoap(), k);
    edm.FIdPacjenta = pacjent.Root() + "#" + pacjent.Extension();
    const WierszEDM ruch = Wiersz({{"POBYT", Variant(700)},
                                   {"PRZ_DATA", Variant::FromDateTime(EncodeDate(2026, 1, 2))},
                                   {"WYP_DATA", Variant::FromDateTime(EncodeDate(2026, 1, 22))},
                                   {"WYP_TRYB", Variant(std::string("2"))},
                                   {"CHOROBAZAS1", Variant(std::string("I63.5"))}});
    const WierszEDM pobyt = Wiersz({{"KLUCZ", Variant(700)},
                                    {"WYP_DATA", Variant::FromDateTime(EncodeDate(2026, 1, 22))},
                                    {"DANE", Variant(std::string("[Inne.Leczenie]\nLeczenie zachowawcze\n"))}});
    int n = 0;
    double budowa = 0, skrot = 0, wysylka = 0;
    for (auto _ : state) {
        ++n;
        // Adding n to a twelve-digit number keeps the last group at twelve digits, so the text
        // stays 36 characters long: the first pass ends in 100000000001. Each pass stores a
        // document under a new identifier.
        const std::string id = "00000000-0000-4000-8000-" + std::to_string(100000000000 + n);
        const StronyDokumentuEDM s{firma, zaklad, lekarz, pacjent, 1, id, id};
        const auto t0 = std::chrono::steady_clock::now();
        const std::string dokument =
            InfoPobytuSzpitalnego(s, "Stan dobry", ruch, pobyt, *st.db.session, st.db.params, edm.Ustawienia);
        const auto t1 = std::chrono::steady_clock::now();
        OpisDokumentuEDM o;
        o.IdDokumentu = id;
        o.Repozytorium = edm.Ustawienia.Repozytorium;
        o.NazwaFormatu = o.KodFormatu = edm.Ustawienia.Format;
        o.NazwaKlasy = o.Tytul = "Karta informacyjna z leczenia szpitalnego";
        o.KodKlasy = "00.20";
        o.NazwaLoinc = "Discharge summary";
        o.KodLoinc = "18842-5";
        o.Wersja = "1";
        o.KluczZrodla = std::to_string(700 + n);
        o.IdZdarzenia = "RSP" + o.KluczZrodla;
        // Pads the event identifier to 36 characters: in the first pass "RSP701" is followed by 30
        // zeros.
        o.IdZdarzenia.resize(36, '0');
        // The hash and the size describe the document's own bytes, so both are taken before it is
        // encoded as Base64 for sending.
        o.Skrot = Sha1Hex(dokument);
        o.Rozmiar = dokument.size();
        const auto t2 = std::chrono::steady_clock::now();
        // Built after t2, so the cost of the metadata counts towards the token and send figure.
        const std::string metadane = edm.ExtrinsicObject(o, zaklad, lekarz, pacjent, firma) + "\n\r" +
                                     edm.RegistryPackage(true, pacjent, 1, o.KluczZrodla, "", o.Tytul, lekarz, zaklad,
                                                         firma) +
                                     "\n\r" + edm.Association(id);
        // A failed token skips the storing, and the error text then comes from the token step.
        // SkipWithError doesn't leave the loop body, so the lines below still run.
        if (!edm.GenerujToken("CREATE") ||
            !edm.ZapiszDokument(metadane, "<xdsb:Document id=\"urn:uuid:" + id + "\">" + EncodeBase64(dokument) +
                                              "</xdsb:Document>"))
            state.SkipWithError(edm.Blad().c_str());
        const auto t3 = std::chrono::steady_clock::now();
        budowa = std::chrono::duration<double, std::milli>(t1 - t0).count();
        skrot = std::chrono::duration<double, std::milli>(t2 - t1).count();
        wysylka = std::chrono::duration<double, std::milli>(t3 - t2).count();
    }
    state.counters["build_ms"] = budowa;
    state.counters["hash_ms"] = skrot;
    state.counters["token_and_send_ms"] = wysylka;
    state.counters["documents"] = static_cast<double>(st.fake.XdsDocuments().size());
}
BENCHMARK(BM_DischargeSummarySend)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_DischargeSummarySend, 500);

} // namespace

QEL_BENCH_MAIN()
