// The send of a clinic visit to P1 end to end against the loopback P1 (5
// procedures, 3 diagnoses, 6 observations, a claim of 10 items and the
// signature), then a bulk run of 100 such visits; milliseconds per visit
// (goal: under 1 s per visit on loopback).
#include "BenchReporter.h"
#include "QelEncoding.h"
#include "QelSecret.h"
#include "dSystem.h"
#include "dZdarzMed.h"
#include "oWysylkiZdarzen.h"
#include "support/FakeP1Edm.h"
#include "support/P1PartiesDatabase.h"
#include "support/ProfileZdarzenFhir.h"

#include <benchmark/benchmark.h>

#include <openssl/rand.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

using namespace qel;
using namespace qel::p1;

// Sets up everything one send needs: a database with the parties, the certificates, a loopback P1
// and the module that talks to it. Wizyta writes the records of one visit, and Wyslij reads them
// back, gathers the parties and sends the visit. The benchmark stores all its visits first and
// only then sends them, so inserting is not timed. The order of the members matters, since later
// ones are built from earlier ones and are destroyed before them.
struct Stanowisko {
    qel::test::P1PartiesDatabase db;
    std::unique_ptr<TdmSystem> system = std::make_unique<TdmSystem>(*db.session);
    // One random key for the run: the constructor protects the stored certificate passwords with
    // it and hands the same key to the module, which has to open them.
    SecretKey klucz = [] {
        std::array<unsigned char, 32> b{};
        RAND_bytes(b.data(), static_cast<int>(b.size()));
        return SecretKey(b);
    }();
    qel::test::TestCa ca;
    qel::test::RsaPem wss = qel::test::NewRsaCertificate("Przychodnia WSS", "Haslo-WSS");
    // Issued by ca, so ca has to be declared above it. The fake server takes the same authority
    // and the WSS certificate.
    qel::test::TestCa::ClientPem tls = ca.IssueClient("Przychodnia TLS", 0x4242, "Haslo-TLS");
    qel::test::FakeP1Edm fake{ca, wss.cert};
    std::unique_ptr<TdmZdarzMed> dm;
    TQelSqlProvider* provider = nullptr;

    Stanowisko()
    {
        // tzset makes the C library take up the new TZ value at once. This comes before any dates
        // are handled, so the run does not depend on the machine's zone.
        setenv("TZ", "Europe/Warsaw", 1);
        tzset();
        db.Zaklad();
        db.Osoba();
        db.Pacjent();
        // The second argument of ProtectSecret names the table and column the password is stored
        // in, and differs for the two passwords.
        db.Firma({{"P1_CERT_P1", Variant(wss.key + wss.cert)},
                  {"P1_HASLO", Variant(ProtectSecret("Haslo-WSS", "FIRMY.P1_HASLO", klucz))},
                  {"P1_CERT_TLS", Variant(tls.key + tls.cert)},
                  {"P1_HASLO_TLS", Variant(ProtectSecret("Haslo-TLS", "FIRMY.P1_HASLO_TLS", klucz))}});
        qel::test::DodajProfileZdarzen(fake.profiles);
        TdmZdarzMed::Srodowisko s;
        s.System = system.get();
        s.Kontekst = db.Context();
        s.Klucz = klucz;
        s.Ustawienia.Host = fake.Host();
        // The client is given the test authority as its CA, because the fake's certificate comes
        // from there and not from a public one.
        s.Ustawienia.Http.CaPem = ReadFileBytes(ca.CaFile());
        dm = std::make_unique<TdmZdarzMed>(std::move(s));
        provider = system->NewProvider();
        // Keys 1 to 5 are the PROCEDURA values that Wizyta writes. The product 81 and the service
        // 2 below are likewise the ones its claim items refer to.
        for (int p = 1; p <= 5; ++p)
            db.Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM) VALUES (?, ?, ?)",
                    {Variant(p), Variant("Procedura " + std::to_string(p)), Variant("89.0" + std::to_string(p))});
        db.Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, KOD_PROD, NAZWA_PROD) VALUES (81, '02.1010.001.02', 'Porada')");
        db.Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL) VALUES (2, '5.30.00.0000011')");
    }
    // The provider is a raw pointer obtained from system, so it goes back here, while system is
    // still alive; the members are destroyed after this body.
    ~Stanowisko() { system->FreeProvider(provider); }

    // Visit `n` (ID_NFZ and WIZYTA n) of the patient with its records.
    void Wizyta(int n)
    {
        const TDateTime dzien = EncodeDate(2026, 3, 2) + EncodeTime(9, 0, 0, 0);
        // A TDateTime counts days, so minutes are divided by 1440: t(20) is 09:20.
        const auto t = [&](int minuty) { return Variant::FromDateTime(dzien + minuty / 1440.0); };
        db.Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, ZAKLAD, WIZYTA, ROK, NUMER, PACJENT, PRZ_DATA, PRZ_OSOBA, "
                "CHOROBAZAS1, CHOROBAWSP1, CHOROBAWSP2, KODSWIADCZMZ3, DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_TYP_DOKUM, "
                "DOK_UBEZP_ODDZIAL_NFZ) VALUES (?, 0, 10, ?, 2026, ?, 1000, ?, 100, 'J11', 'I10', 'E11', '1', 'N', "
                "'W', '07')",
                {Variant(n), Variant(n), Variant(n), t(0)});
        // The keys n * 10 + p stay unique because p is below 10: visit 1 has 11 to 15, visit 2 has
        // 21 to 25. The procedures follow one another in five-minute steps from 09:05 to 09:30.
        for (int p = 1; p <= 5; ++p)
            db.Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, PROCEDURA, DATA, DATA_DO, UTWORZYL, "
                    "OSOBA, DOKASY) VALUES (?, 1000, 0, ?, 10, ?, ?, ?, 100, 100, 'T')",
                    {Variant(n * 10 + p), Variant(n), Variant(p), t(p * 5), t(p * 5 + 5)});
        // Two measurements a visit, with keys n * 2 and n * 2 + 1, so visit 1 has 2 and 3 and
        // visit 2 has 4 and 5.
        db.Exec("INSERT INTO POMIARY_PACJENTOW (KLUCZ, UPACJENTA, PACJENT, CZAS, RODZAJ, DANE, POBYT, ZAKLAD, WIZYTA) "
                "VALUES (?, 1, 1000, ?, 'PCK', '{\"skurczowe\":\"120\",\"rozkurczowe\":\"80\"}', 0, 10, ?)",
                {Variant(n * 2), t(1), Variant(n)});
        db.Exec("INSERT INTO POMIARY_PACJENTOW (KLUCZ, UPACJENTA, PACJENT, CZAS, RODZAJ, DANE, POBYT, ZAKLAD, WIZYTA) "
                "VALUES (?, 1, 1000, ?, 'MSA', '{\"masa\":80,\"wzrost\":\"180\",\"ObwodPasa\":\"92\"}', 0, 10, ?)",
                {Variant(n * 2 + 1), t(2), Variant(n)});
        // n * 100 + s leaves room for 99 items a visit: visit 1 has 101 to 110.
        for (int s = 1; s <= 10; ++s)
            db.Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, SWIADCZENIE, DOKASY, "
                    "PRODUKT, WYROZNIK, DATA_OD, DATA_DO, ILOSC, ILOSC_ROZL, PUNKTY) VALUES (?, 1000, 0, ?, 10, 2, "
                    "'T', 81, 1, ?, ?, 1, 1, 12)",
                    {Variant(n * 100 + s), Variant(n), t(0), t(20)});
    }

    void Wyslij(int n)
    {
        TobjWysylkaZdarzen w(*dm, {});
        // The visit number as text; it hides the member klucz, the secret key, inside this method.
        const std::string klucz = std::to_string(n);
        // The event is fixed first, then its stored state is read and the place, patient and
        // doctor are added to the same object. The sender made at the end works on what w has
        // gathered by then.
        w.UstalZdarzenie('G', klucz);
        w.WczytajStanZdarzenia(1000);
        const P1Context k = db.Context();
        w.UstawMiejscePracy(k);
        w.PobierzPacjentaP1(k, db.PacjentDataSet(), nullptr);
        w.PobierzLekarza(k);
        TQelClientDataSet wizyta, procedury;
        wizyta.SetProvider(provider);
        procedury.SetProvider(provider);
        // The visit row holds only the diagnosis codes, so their descriptions are added to the
        // result as constant columns.
        wizyta.QuickExecSQL("SELECT R.*, CAST('Grypa' AS VARCHAR(200)) AS OPISCHZAS1, CAST('Nadciśnienie' AS "
                            "VARCHAR(200)) AS OPISCHWSP1, CAST('Cukrzyca' AS VARCHAR(200)) AS OPISCHWSP2 FROM "
                            "RUCHPRZYCHODNI R WHERE ID_NFZ = " + klucz);
        OtworzProceduryZdarzenia(procedury, 1000, 0, 10, n);
        TobjWysylkiZdarzen s(w, k);
        // The clock passed in always says noon on the day of the visit, after its last procedure
        // ended at 09:30, so the result does not depend on the day of the run.
        s.WyslijWizyte(wizyta, procedury, 1000, [] { return EncodeDate(2026, 3, 2) + EncodeTime(12, 0, 0, 0); });
    }
};

void BM_ClinicVisitSend(benchmark::State& state)
{
    Stanowisko st;
    int n = 0;
    // Exactly as many visits as one iteration sends, 1 + 100. A second iteration would ask for
    // visit 102, which does not exist, hence Iterations(1) below.
    for (int i = 1; i <= 101; ++i)
        st.Wizyta(i);
    double jedna = 0, zbiorczo = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        st.Wyslij(++n);
        const auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < 100; ++i)
            st.Wyslij(++n);
        const auto t2 = std::chrono::steady_clock::now();
        jedna = std::chrono::duration<double, std::milli>(t1 - t0).count();
        zbiorczo = std::chrono::duration<double, std::milli>(t2 - t1).count() / 100;
    }
    state.counters["one_visit_ms"] = jedna;
    state.counters["bulk_ms_per_visit"] = zbiorczo;
    state.counters["resources"] = static_cast<double>(st.fake.Resources().size());
}
BENCHMARK(BM_ClinicVisitSend)->Unit(benchmark::kMillisecond)->Iterations(1);
// One iteration sends 101 visits, so the goal of 1000 ms a visit becomes 101 000 ms.
QEL_BENCH_GOAL(BM_ClinicVisitSend, 101000);

} // namespace

QEL_BENCH_MAIN()
