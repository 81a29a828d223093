// Saving hospital movement on a database of 100 000 stays and 250 000 ward
// rows: a new ward row of a patient who was on the same ward a month ago
// (the NFZ test of the stay and the staging look-up of the earlier stay
// run), then the stay record changed and saved; milliseconds per save.
#include "QelIndexStatistics.h"
#include "BenchNumbers.h"
#include "BenchReporter.h"
#include "QelDates.h"
#include "QelFirebird.h"
#include "TestyNFZ.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRuchSzpitalny.h"
#include "dSystem.h"
#include "oDaneWizyty.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kStays = 100000;
constexpr int kWardRows = 250000;
// Stays are dealt out in turn, so a patient has five of them, 20 000 keys apart.
constexpr int kPatients = 20000;
// The stay the benchmark works on, and its patient's earlier stay.
constexpr int kStay = kStays;
constexpr int kPatient = kStays % kPatients + 1;

// Filled once, on the first call, and then shared by both benchmarks of the process. They call it
// while building their Hospital, before the timed loop, so the filling is not measured.
qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        const std::string p = std::to_string(kPatients), s = std::to_string(kStays);
        qel::Transaction t(made->Db());
        qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, NUMERKSIEGI) SELECT I + 1, 'Oddzial ' || I, "
                           "'O', 0 FROM " + qel::bench::Numbers(10) + " WHERE I < 10");
        qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC) SELECT I + 1, 'Pacjent' || I, "
                           "'Jan', '80010112357', 'M' FROM " + qel::bench::Numbers(kPatients) + " WHERE I < " + p);
        // Patient 1 has the stays 1, 20 001, 40 001, 60 001 and 80 001, which begin 0, 400, 100,
        // 500 and 200 days after 1 January 2025. The last one to begin before 24 August 2025 (day
        // 235) is therefore 80 001, on 20 July.
        qel::ExecuteSql(t, "INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) SELECT I + 1, "
                           "MOD(I, " + p + ") + 1, 'S', 1, DATEADD(MOD(I, 700) DAY TO TIMESTAMP '2025-01-01 08:00') "
                           "FROM " + qel::bench::Numbers(kStays) + " WHERE I < " + s);
        // One record a stay, so the query by Pobyt in Hospital loads a single row to edit.
        qel::ExecuteSql(t, "INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, STAN, PRZ_DATA, WYP_DATA) "
                           "SELECT I + 1, I + 1, MOD(I, " + p + ") + 1, 'Z', DATEADD(MOD(I, 700) DAY TO TIMESTAMP "
                           "'2025-01-01 08:00'), DATEADD(MOD(I, 700) + 5 DAY TO TIMESTAMP '2025-01-01 08:00') FROM " +
                           qel::bench::Numbers(kStays) + " WHERE I < " + s);
        // Two or three ward rows a stay, on the wards in turn.
        qel::ExecuteSql(t, "INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, POWROT, PACJENT, STAN, "
                           "PRZ_DATA, WYP_DATA, NWT_TUMOR, NWT_STOPIEN) SELECT MOD(I, " + s + ") + 1, I / " + s +
                           " + 1, 2025, MOD(I, 10) + 1, I + 1, 0, MOD(MOD(I, " + s + "), " + p + ") + 1, 'Z', "
                           "DATEADD(MOD(MOD(I, " + s + "), 700) DAY TO TIMESTAMP '2025-01-01 09:00'), "
                           "DATEADD(MOD(MOD(I, " + s + "), 700) + 5 DAY TO TIMESTAMP '2025-01-01 09:00'), "
                           "IIF(MOD(I, 3) = 0, 'T2', NULL), 'II' FROM " + qel::bench::Numbers(kWardRows) +
                           " WHERE I < " + std::to_string(kWardRows));
        // Firebird shows other transactions only committed rows, so the commit comes before
        // anything else reads the database.
        t.Commit();
        // As a working database has them after the updater's maintenance.
        qel::RecomputeIndexStatistics(made->Db());
        return made;
    }();
    return *db;
}

// The opened visit and the data module that saves it. The module keeps plain pointers to checks,
// to visit and to the patient data set inside visit, so these must outlive it.
struct Hospital {
    explicit Hospital(qel::test::TempDatabase& db)
        : system(db.Db(), [] { return nullptr; }), visit(system), query(), checks(query)
    {
        provider = system.NewProvider();
        query.SetProvider(provider);
        visit.dmPacjenci().PacjenciOtworz(kPatient);
        visit.dmPobyty().PobytyOtworz(kStay);
        qel::RuchSzpitalnyContext c;
        c.Nfz = &checks;
        dm = std::make_unique<qel::TdmRuchSzpitalny>(system, c);
        dm->objDaneWizyty = &visit;
        dm->Pacjenci = &visit.dmPacjenci().Pacjenci;
        // Both data sets are loaded here, outside the timed loops, which then only edit or append
        // and save.
        dm->DaneRuchuSzpitalnego.QuickExecSQL("SELECT * FROM DaneRuchuSzpitalnego WHERE Pobyt = ?", {},
                                              {qel::Variant(kStay)});
        dm->RuchOddzialowy.QuickExecSQL("SELECT * FROM RuchOddzialowy WHERE Pobyt = ?", {}, {qel::Variant(kStay)});
    }
    // The module goes first because it points into the other members. The query is closed and
    // detached before its provider is handed back to the system that made it.
    ~Hospital()
    {
        dm.reset();
        query.Close();
        query.SetProvider(nullptr);
        system.FreeProvider(provider);
    }
    // Members are built in this order: visit takes system and checks takes query, so system and
    // query must stand before them.
    qel::TdmSystem system;
    qel::TobjDaneWizyty visit;
    qel::TQelSqlProvider* provider = nullptr;
    qel::TQelClientDataSet query;
    qel::TestyNFZ checks;
    std::unique_ptr<qel::TdmRuchSzpitalny> dm;
};

void BM_NowyRuchOddzialowy(benchmark::State& state)
{
    Hospital h(Database());
    auto& r = h.dm->RuchOddzialowy;
    // Generated visits end at 3 and generated ward numbers at 250 000. Counting on from 10 gives
    // the ten new rows visits 11 to 20 and numbers 250 011 to 250 020, clear of both.
    int wizyta = 10;
    for (auto _ : state) {
        r.Append();
        r.FieldByName("POBYT").SetAsInteger(kStay);
        r.FieldByName("WIZYTA").SetAsInteger(++wizyta);
        r.FieldByName("ZAKLAD").SetAsInteger(1);
        r.FieldByName("NUMER").SetAsInteger(kWardRows + wizyta);
        r.FieldByName("POWROT").SetAsInteger(0);
        r.FieldByName("PACJENT").SetAsInteger(kPatient);
        r.FieldByName("STAN").SetAsString("O");
        // 30 days after the patient's latest ward stay on this ward (stay
        // 80 001, discharged on 25 July 2025).
        r.FieldByName("PRZ_DATA").SetAsDateTime(qel::EncodeDate(2025, 8, 24) + 0.5);
        r.FieldByName("CHOROBAZAS1").SetAsString("J18.9");
        h.dm->RuchOddzialowyZapisz();
    }
    // The loop never sets this field, so "II", which the generated ward rows all carry, shows that
    // the save filled it in. Without the check a save that skipped the look-up would pass as a
    // fast one.
    if (r.FieldByName("NWT_STOPIEN").AsString() != "II")
        state.SkipWithError("the staging of the earlier stay was not taken over");
}
BENCHMARK(BM_NowyRuchOddzialowy)->Unit(benchmark::kMillisecond)->Iterations(10);
QEL_BENCH_GOAL(BM_NowyRuchOddzialowy, 50);

void BM_ZapisDanychRuchuSzpitalnego(benchmark::State& state)
{
    Hospital h(Database());
    auto& d = h.dm->DaneRuchuSzpitalnego;
    int n = 0;
    for (auto _ : state) {
        d.Edit();
        // The diagnosis alternates and the discharge time moves by a hundredth of a day (14.4
        // minutes) each pass, so no save finds its row unchanged.
        d.FieldByName("CHOROBAZAS1").SetAsString(++n % 2 ? "I21.0" : "I21.1");
        d.FieldByName("WYP_DATA").SetAsDateTime(qel::EncodeDate(2026, 12, 8) + n / 100.0);
        h.dm->DaneRuchuSzpitalnegoZapisz();
    }
    // The generated records leave this column out, so a value here comes from later than the
    // insert.
    if (d.FieldByName("SPRAWDZONO_NFZ").IsNull())
        state.SkipWithError("the NFZ test did not run");
}
BENCHMARK(BM_ZapisDanychRuchuSzpitalnego)->Unit(benchmark::kMillisecond)->Iterations(10);
QEL_BENCH_GOAL(BM_ZapisDanychRuchuSzpitalnego, 50);

} // namespace

QEL_BENCH_MAIN()
