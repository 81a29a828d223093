// The e-ZLA documents of 100 certificates stored in the embedded database:
// each built as the original and the copy, numbered and given the payer's
// notification flag through the edits of stored texts. Prints the
// milliseconds per pair; the goal is under 10 ms a pair.
#include "BenchReporter.h"
#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelFirebird.h"
#include "dSystem.h"
#include "dZUS_2021.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

constexpr int kCertificates = 100;

// Fills the database on the first call and returns the same one afterwards, so the inserts stay
// outside the timed loop.
qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction t(made->Db());
        qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, MSZKODPOCZTOWY, MSZMIEJSCOWOSC, "
                           "MSZULICA, MSZDOM) VALUES (1, 'Wójcik', 'Helena', '56071412365', '01-234', 'Kraków', "
                           "'Długa', '5')");
        qel::ExecuteSql(t, "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (7, 'Lis', 'Ewa', '1234567')");
        qel::ExecuteSql(t, "INSERT INTO FIRMY (KLUCZ, NAZWA, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, NIP) VALUES (3, "
                           "'Przychodnia', '00-950', 'Warszawa', '526-025-02-74')");
        // Certificate c starts c * 20 days after 2010-01-01 and ends nine days later: c = 1 runs
        // from 21 to 30 January, c = 2 from 10 February. The periods never overlap, and the
        // numbers run from 1001 to 1100.
        for (int c = 1; c <= kCertificates; ++c)
            qel::ExecuteSql(t,
                            "INSERT INTO ZWOLNIENIA (PACJENT, POBYT, ZAKLAD, WIZYTA, LP, DLAKOGO, LEKARZ, DATA, ODDNIA, "
                            "DODNIA, CHOROBA, KREWNY, TRYB, UBEZPIECZONY, WSKAZANIA, NUMER) VALUES (1, ?, 5, 1, 1, 1, "
                            "7, DATEADD(? DAY TO TIMESTAMP '2010-01-01'), DATEADD(? DAY TO TIMESTAMP '2010-01-01'), "
                            "DATEADD(? DAY TO TIMESTAMP '2010-01-01'), 'J06', '0', 'B', '1', '1', ?)",
                            {qel::Variant(c), qel::Variant(c * 20), qel::Variant(c * 20), qel::Variant(c * 20 + 9),
                             qel::Variant(1000 + c)});
        // Only the first certificate, 1001, gets a payer and a sending. The payer's NIP is the one
        // of the firm above without its hyphens.
        qel::ExecuteSql(t, "INSERT INTO PLATNICY_ZWOLNIENIA (NUMER, LP, NIP, POWIADAMIANIE) VALUES (1001, 1, "
                           "'5260250274', 'T')");
        qel::ExecuteSql(t, "INSERT INTO WYSYLKA_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, WYSTAWIONO) VALUES (1001, 1, 1, "
                           "TIMESTAMP '2010-01-21 10:00:00')");
        // The rows must be committed before the benchmark reads them through other transactions.
        t.Commit();
        return made;
    }();
    return *db;
}

void Otworz(qel::TQelClientDataSet& ds, qel::TQelSqlProvider* provider, const std::string& sql)
{
    ds.SetProvider(provider);
    ds.CommandText = sql;
    ds.Open();
}

void BM_DokumentyZLA(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    qel::TdmSystem system(db.Db(), [] { return nullptr; });
    // Four providers serve the data sets opened below; the fifth is left for the module's own
    // document queries.
    auto providers = system.NewProviders(5);
    qel::TQelClientDataSet pacjent, zwolnienia, platnicy, wysylka;
    Otworz(pacjent, providers[0], "SELECT * FROM PACJENCI WHERE KLUCZ = 1");
    // POBYT holds c, so the rows come in order of date. The join adds the doctor's symbol and
    // names under the aliases.
    Otworz(zwolnienia, providers[1],
           "SELECT Z.*, O.SYMBOL AS LEKSYMBOL, O.IMIE AS LEKIMIE, O.NAZWISKO AS LEKNAZWISKO FROM ZWOLNIENIA Z "
           "JOIN OSOBY O ON O.KLUCZ = Z.LEKARZ ORDER BY Z.POBYT");
    Otworz(platnicy, providers[2], "SELECT * FROM PLATNICY_ZWOLNIENIA");
    Otworz(wysylka, providers[3], "SELECT * FROM WYSYLKA_ZWOLNIENIA");
    qel::zus::UstawieniaZUS_2021 u;
    u.Dokumenty.Producent = "Gabinet-Soft";
    qel::zus::TdmZUS_2021 modul(u);
    modul.SetPacjent(&pacjent);
    // The module is given the data set that the loop steps through, so each Next() also moves the
    // module's current certificate.
    modul.SetZwolnienie(&zwolnienia);
    modul.SetPlatnicy(&platnicy);
    modul.SetWysylka(&wysylka);
    qel::zus::ZrodlaDokumentowZUS zrodla;
    zrodla.Provider = providers[4];
    // The key of the only firm inserted in Database().
    zrodla.FirmaJednostki = [] { return std::int64_t{3}; };
    modul.SetZrodlaDokumentow(zrodla);
    int pairs = 0;
    double ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // pairs restarts and ms is overwritten in each iteration, so the counters describe the
        // last pass, not a sum or a mean.
        pairs = 0;
        for (zwolnienia.First(); !zwolnienia.Eof(); zwolnienia.Next()) {
            const qel::TDateTime od = zwolnienia.FieldByName("ODDNIA").AsDateTime();
            const qel::TDateTime do_ = zwolnienia.FieldByName("DODNIA").AsDateTime();
            for (bool oryg : {true, false}) {
                std::string dok = modul.UtworzZLA(oryg, oryg ? "1001" : "1002", od, do_, 0, 0, 0, "", "", false, "", "");
                std::string seria, numer;
                // Each edit takes the previous step's text and returns the new one. pairs grows
                // only after the inner loop, so original and copy share a number: ZX1000000 for
                // the first pair, ZX1000099 for the last.
                dok = modul.NumeryZLA(dok, "ZX" + std::to_string(1000000 + pairs), seria, numer);
                dok = modul.PowiadamianieZLA(dok, false);
                // Keeps the compiler from dropping work whose result is not used.
                benchmark::DoNotOptimize(dok);
            }
            ++pairs;
        }
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["pary"] = pairs;
    state.counters["ms_na_pare"] = pairs ? ms / pairs : 0;
    // The data sets are closed while their providers still exist; only then are the providers
    // freed.
    for (qel::TQelClientDataSet* ds : {&pacjent, &zwolnienia, &platnicy, &wysylka})
        ds->Close();
    for (auto*& p : providers)
        system.FreeProvider(p);
}
BENCHMARK(BM_DokumentyZLA)->Unit(benchmark::kMillisecond)->Iterations(3);
// The goal is for a whole pass: 100 pairs at 10 ms make 1000 ms. A change of kCertificates must
// change it too.
QEL_BENCH_GOAL(BM_DokumentyZLA, 1000);

} // namespace

QEL_BENCH_MAIN()
