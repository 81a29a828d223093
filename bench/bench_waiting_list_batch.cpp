// The clinic's batch run of the waiting lists, where a user waits: 300
// orders of 100 patients through WyslijZmianyTerminu and 100 new patients
// with two-order chains through WyslijRezerwacje (each patient checked on
// the list, sent, and both orders registered), on the embedded database
// against the loopback fake broker over HTTPS. Prints the seconds of the
// whole batch (goal: under 15 s).
#include "BenchPesel.h"
#include "BenchReporter.h"
#include "QelDateTime.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "dAP_KOLCE.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "support/FakeBroker.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Runs the two batch operations of the waiting-list module once over freshly made orders and
// measures them together. Fill makes two groups of patients that the batches tell apart by
// KONTYNUACJA: it is null in the orders whose dates are sent as changes and set in the chains sent
// as new reservations. The fake broker answers with fixed replies, so the time is that of the
// program, its database and the local connection. A callback passed to both batches counts the
// failures, and one is enough to mark the whole result as an error.
constexpr int kChangedPatients = 100;
constexpr int kChangedPerPatient = 3;
constexpr int kNewPatients = 100;

void Fill(qel::Connection& db)
{
    qel::Transaction t(db);
    qel::ExecuteSql(t, "INSERT INTO FIRMY (KLUCZ, NAZWA, KOD_SWIADCZ) VALUES (1, 'Przychodnia', '123456789')");
    qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, KOD_ODDZ_NFZ) VALUES (1, 'Poradnia', '1100')");
    qel::ExecuteSql(t, "INSERT INTO PROCEDURY (KLUCZ, NAZWA, KODBADANIANFZ) VALUES (1, 'Porada', '89.00')");
    for (int p = 1; p <= kChangedPatients + kNewPatients; ++p) {
        const std::string pesel = qel::bench::Pesel(p);
        // In a PESEL the tenth digit is odd for men and even for women, so the sex and first name
        // are taken from it and agree with the number: a 4 there gives Anna and K.
        const bool man = (pesel[9] - '0') % 2 == 1;
        qel::ExecuteSql(t,
                        "INSERT INTO PACJENCI (KLUCZ, PESEL, IMIE, NAZWISKO, PLEC, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, "
                        "ADRDOM, ADRKODTERYT, W_AP_KOLCE) "
                        "VALUES (?, ?, ?, 'Nowak', ?, '90-001', 'Łódź', '1', '1061011', ?)",
                        {qel::Variant(p), qel::Variant(pesel), qel::Variant(man ? "Jan" : "Anna"),
                         qel::Variant(man ? "M" : "K"), p <= kChangedPatients ? qel::Variant("T") : qel::Variant()});
    }
    // Runs on through both groups: the changed orders take 1000 to 1299 and the chains 1300 to
    // 1499. It is stepped in the inner loops only.
    int klucz = 1000;
    // Eight values are bound, in this order: key, patient, DATA, NA_KIEDY, NR_KOLEJKI,
    // KONTYNUACJA, ID_KOLCE and W_AP_KOLCE. Both groups share the text, so a new column here needs
    // a value in both calls.
    const std::string columns = "INSERT INTO ZLECENIA (KLUCZ, TYP, STAN, PACJENT, WYK_ZAKLAD, ZLC_ZAKLAD, "
                                "DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_ODDZIAL_NFZ, PROCEDURA, PRZYPADEK, CHOROBA, DATA, "
                                "NA_KIEDY, NR_KOLEJKI, W_KOLEJCE, KONTYNUACJA, ID_KOLCE, W_AP_KOLCE) "
                                "VALUES (?, 'B', 'D', ?, 1, 1, 'N', '07', 1, '1', 'I10', ?, ?, ?, 'K', ?, ?, ?)";
    const qel::TDateTime entered = qel::EncodeDate(2026, 3, 2) + qel::EncodeTime(9, 0, 0, 0);
    for (int p = 1; p <= kChangedPatients; ++p)
        for (int i = 0; i < kChangedPerPatient; ++i, ++klucz)
            qel::ExecuteSql(t, columns,
                            {qel::Variant(klucz), qel::Variant(p), qel::Variant::FromDateTime(entered),
                             qel::Variant::FromDateTime(qel::EncodeDate(2026, 4, 1 + i)), qel::Variant(klucz),
                             qel::Variant(), qel::Variant("K-" + std::to_string(klucz)), qel::Variant("D")});
    for (int p = kChangedPatients + 1; p <= kChangedPatients + kNewPatients; ++p) {
        // Both orders of a chain carry the first one's key in KONTYNUACJA, the first order
        // included. Patient 101 gets 1300 and 1301, both with 1300.
        const int head = klucz;
        for (int i = 0; i < 2; ++i, ++klucz)
            qel::ExecuteSql(t, columns,
                            {qel::Variant(klucz), qel::Variant(p), qel::Variant::FromDateTime(entered),
                             qel::Variant::FromDateTime(qel::EncodeDate(2026, 4, 1 + i)), qel::Variant(klucz),
                             qel::Variant(head), qel::Variant(), qel::Variant()});
    }
    t.Commit();
}

void BM_WaitingListBatch(benchmark::State& state)
{
    qel::test::FakeBroker fake;
    fake.AddUser("jan", "haslo");
    const std::string ok = "<m:odp xmlns:m=\"urn:kolce:odp\"><m:message_ext status=\"OK\" text=\"POZ-1\"/></m:odp>";
    for (const char* service : {"dodPac", "dodHarmPac", "aktHarmPac"})
        fake.AnswerService(service, ok);
    // The list query finds nobody, so each new patient is taken as not yet on the list.
    fake.AnswerService("listPac", "<m:lista xmlns:m=\"urn:kolce:odp\">nodata</m:lista>");
    qel::TQelParamList ini, variables;
    ini.WriteAsString("BROKER_NFZ", "KolceHost", fake.Base());
    ini.WriteAsString("BROKER_NFZ", "CaFile", fake.CaFile());
    variables.WriteAsString("Firma", "Klucz", "1");
    variables.WriteAsString("domyslne", "KCh", "07");
    double seconds = 0;
    int failed = 0;
    for (auto _ : state) {
        // The batches register their results in the orders, so each iteration needs a new
        // database; making it is kept out of the measured time.
        state.PauseTiming();
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        qel::test::TempDatabase db(qel::test::DbTarget::Embedded, options);
        Fill(db.Db());
        qel::TdmSystem system(db.Db(), [] { return nullptr; });
        qel::PatientProgramContext pc;
        pc.Variables = &variables;
        qel::TdmPacjenci pacjenci(system, pc);
        qel::TdmZlecenia zlecenia(system);
        qel::KolceProgramContext c;
        c.Ini = &ini;
        c.Variables = &variables;
        // Must give the same user and password as were added to the fake broker above.
        c.KontoNFZ = [] { return qel::TQelServiceLogin{"jan", "haslo", "", 0, true, true}; };
        qel::TdmAP_KOLCE kolce(system, c);
        kolce.dmPacjenci = &pacjenci;
        kolce.dmZlecenia = &zlecenia;
        auto count = [&](qel::TdmAP_KOLCE& m) { failed += m.KOLCE_error.empty() ? 0 : 1; };
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        // WyslijZmianyTerminu is given only the callback, so its orders are opened beforehand in
        // the order module linked to it. The condition selects the 300 changed orders and leaves
        // out the chains.
        zlecenia.Zlecenia.QuickExecSQL("SELECT * FROM ZLECENIA WHERE KONTYNUACJA IS NULL ORDER BY KLUCZ");
        kolce.WyslijZmianyTerminu(count);
        qel::TQelClientDataSet query;
        auto* provider = system.NewProvider();
        query.SetProvider(provider);
        // The sorting keeps the two orders of a chain next to each other, the earlier date first.
        query.QuickExecSQL("SELECT PACJENT, KONTYNUACJA, NA_KIEDY, KLUCZ FROM ZLECENIA WHERE KONTYNUACJA IS NOT NULL "
                           "ORDER BY PACJENT, KONTYNUACJA, NA_KIEDY");
        kolce.WyslijRezerwacje(count, query, 1, "89.00", "");
        query.Close();
        // The set lets go of its provider before the provider is freed, as the set itself lives on
        // to the end of the iteration and would otherwise hold a dangling pointer.
        query.SetProvider(nullptr);
        system.FreeProvider(provider);
        // Stops before the modules and the database are destroyed at the end of the iteration.
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (failed > 0)
        state.SkipWithError((std::to_string(failed) + " orders failed").c_str());
    state.counters["orders"] = kChangedPatients * kChangedPerPatient + kNewPatients * 2;
    std::printf("waiting-list batch: %d changed orders and %d new patients with two-order chains: %.2f s\n",
                kChangedPatients * kChangedPerPatient, kNewPatients, seconds);
}
BENCHMARK(BM_WaitingListBatch)->Unit(benchmark::kMillisecond)->Iterations(1);
QEL_BENCH_GOAL(BM_WaitingListBatch, 15000);

} // namespace

QEL_BENCH_MAIN()
