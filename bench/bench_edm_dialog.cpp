// What the medical documentation dialog does when it opens on a visit: the
// main event and its versions, the events list (the patient's rows and the
// visit's) and the recorded state, for a patient with 5 000 event rows in a
// table of 2 million (goal: under 300 ms); and the comparison that decides
// whether a claim of 50 items is sent again.
#include "BenchReporter.h"
#include "QelFirebird.h"
#include "dSystem.h"
#include "dZdarzMed.h"
#include "oWysylkaZdarzen.h"
#include "support/P1PartiesDatabase.h"

#include <benchmark/benchmark.h>

namespace {

using namespace qel;
using namespace qel::p1;

qel::test::P1PartiesDatabase& Baza()
{
    static qel::test::P1PartiesDatabase* db = [] {
        auto* d = new qel::test::P1PartiesDatabase;
        d->Zaklad();
        d->Osoba();
        d->Pacjent();
        // 2 million rows of 5 000 other patients, then 5 000 of patient 1000
        // under visit 900 (and its patient row).
        qel::Transaction t(d->db->Db());
        qel::ExecuteSql(
            t, "INSERT INTO ZDARZENIA_MEDYCZNE (KLUCZ, PACJENT, ORYG_TYP, ORYG_KLUCZ, ORYG_LP, ZASOB, ID_ZASOBU, "
               "WERSJA, DATA_WERSJI, PROFIL, ZDARZENIE, GLOWNY_TYP, GLOWNY_KLUCZ, WYSLANO, DANE) "
               "WITH RECURSIVE A (N) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT N + 1 FROM A WHERE N < 99), "
               "C (N) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT N + 1 FROM C WHERE N < 199), "
               "K (I) AS (SELECT 1 + A1.N + 100 * A2.N + 10000 * C.N FROM A A1, A A2, C) "
               "SELECT I, IIF(I <= 5000, 1000, 2000 + MOD(I, 5000)), IIF(I = 1, 'PAC', 'NFZ'), "
               "IIF(I = 1, '1000', CAST(I AS VARCHAR(10))), 0, 'Claim', CAST(I AS VARCHAR(10)), 1, "
               "DATEADD(I SECOND TO TIMESTAMP '2026-01-01 00:00:00'), 'p', '77', 'RPR', "
               "IIF(I <= 5000, '900', CAST(MOD(I, 400000) AS VARCHAR(10))), '{}', '' FROM K");
        t.Commit();
        return d;
    }();
    return *db;
}

void BM_EdmDialogOpensOnAVisit(benchmark::State& state)
{
    qel::test::P1PartiesDatabase& db = Baza();
    TdmSystem system(*db.session);
    TdmZdarzMed::Srodowisko s;
    s.System = &system;
    s.Kontekst = db.Context();
    s.ZglosBladUstawienia = false;
    TdmZdarzMed dm(std::move(s));
    std::size_t wierszy = 0;
    for (auto _ : state) {
        TobjWysylkaZdarzen w(dm, {});
        dm.Pacjent = 1000;
        w.UstalZdarzenie('G', "900");
        dm.ZDMOtworz();
        w.WczytajStanZdarzenia(1000);
        wierszy = static_cast<std::size_t>(dm.ZDM.RecordCount());
    }
    state.counters["rows"] = static_cast<double>(wierszy);
}
BENCHMARK(BM_EdmDialogOpensOnAVisit)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_EdmDialogOpensOnAVisit, 300);

void BM_ClaimOf50ItemsCompared(benchmark::State& state)
{
    JsonFhir claim = NowyZasob("Claim");
    DodajMeta(claim, "", "N", UstawieniaZasobowFhir{}.Definicja("PLMedicalEventClaim"), 0, UstawieniaZasobowFhir{});
    JsonFhir& items = DodajTablice(claim, "item");
    for (int i = 1; i <= 50; ++i) {
        JsonFhir item = JsonFhir::object();
        item["sequence"] = i;
        JsonFhir& p = DodajElementTablicy(DodajObiekt(item, "productOrService"), "coding");
        p["system"] = "urn:oid:2.16.840.1.113883.3.4424.11.1.2";
        p["code"] = "5.01.00.000008" + std::to_string(i % 10);
        item["quantity"] = {{"value", 1.5}};
        DodajOkres(item, EncodeDate(2026, 3, 1), EncodeDate(2026, 3, 2));
        items.push_back(item);
    }
    const std::string stary = claim.dump();
    const std::string nowy = claim.dump(2);
    bool zmieniony = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(zmieniony = ZasobZmieniony(stary, nowy));
    state.counters["changed"] = zmieniony ? 1 : 0;
}
BENCHMARK(BM_ClaimOf50ItemsCompared)->Unit(benchmark::kMillisecond);
QEL_BENCH_GOAL(BM_ClaimOf50ItemsCompared, 300);

} // namespace

QEL_BENCH_MAIN()
