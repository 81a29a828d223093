// The ward drug list of one day for 40 patients with 10 drug items each,
// over 20 000 stock batches of the ward and the other units: the list
// opened with the ward's stock figures and every row's calculated fields
// read, as the ward screen shows them; milliseconds per list.
#include "QelIndexStatistics.h"
#include "BenchReporter.h"
#include "BenchNumbers.h"
#include "QelDateTime.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kPatients = 40;
constexpr int kItems = 10;
constexpr int kBatches = 20000;
constexpr int kProducts = 120;
constexpr int kAdministrations = 4000;

qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        const std::string p = std::to_string(kPatients), i = std::to_string(kItems), n = std::to_string(kProducts);
        qel::Transaction t(made->Db());
        qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, ADRMIEJSCOWOSC) SELECT I + 1, 'Pacjent' || I, "
                           "'Jan', 'Opole' FROM " + qel::bench::Numbers(kPatients) + " WHERE I < " + p);
        // Patient I + 1 has stay I + 1000. The orders, items and administrations below repeat this
        // pairing, so a change here has to be made there too.
        qel::ExecuteSql(t, "INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, STAN, PRZ_DATA) SELECT I + 1, "
                           "I + 1000, 'O', TIMESTAMP '2026-02-01 10:00' FROM " + qel::bench::Numbers(kPatients) +
                           " WHERE I < " + p);
        // Two doctor's orders a stay: yesterday's, completed yesterday, and
        // today's.
        qel::ExecuteSql(t, "INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, TYP, STAN, DATA, WYK_DATA, ZLC_ZAKLAD, "
                           "ZLC_OSOBA) SELECT I + 1, MOD(I, " + p + ") + 1, MOD(I, " + p + ") + 1000, 'F', 'D', "
                           "DATEADD(I / " + p + " DAY TO TIMESTAMP '2026-03-09 09:00'), IIF(I < " + p + ", "
                           "TIMESTAMP '2026-03-09 18:00', NULL), 5, 1 FROM " +
                           qel::bench::Numbers(2 * kPatients) + " WHERE I < " + std::to_string(2 * kPatients));
        // Ten items to an order, by integer division. I = 423 is position 4 of order 43 (423 / 10
        // + 1) on stay 1002 (42 mod 40 + 1000), the same stay that order 43 itself has. Its
        // material is 64 and its product 82 (2961 mod 120 + 1). An item has either a time of day
        // code or fixed hours, not both, and every fourth one has an interval of 2 in CO_DNI.
        qel::ExecuteSql(t, "INSERT INTO POZ_ZLEC_LEKOW (POBYT, ZLECENIE, POZYCJA, MATERIAL, PRODUKT, NAZWAIOPIS, ILOSC, "
                           "JM, ZUZYCIE, JM_ZUZYCIA, DROGA_PODANIA, PORA_PODANIA, GODZ_PODANIA, DATA_OD, CO_DNI) "
                           "SELECT MOD(I / " + i + ", " + p + ") + 1000, I / " + i + " + 1, MOD(I, " + i + ") + 1, "
                           "MOD(I, " + n + ") + 1, MOD(I * 7, " + n + ") + 1, 'Lek ' || I, 2.5, 'mg', 1, 'tabl', 'U', "
                           "IIF(MOD(I, 3) = 0, 'O', NULL), IIF(MOD(I, 3) = 0, NULL, '8;14;20'), "
                           "TIMESTAMP '2026-03-09 09:00', IIF(MOD(I, 4) = 0, 2, NULL) FROM " +
                           qel::bench::Numbers(2 * kPatients * kItems) + " WHERE I < " +
                           std::to_string(2 * kPatients * kItems));
        // Keys 1 to 120 here and in INDEKS cover every PRODUKT and MATERIAL value computed for the
        // items, so each item finds its row in both tables.
        qel::ExecuteSql(t, "INSERT INTO PRODUKTY (KLUCZ, DAWKA, ILOSC_J_MIARY, ILOSC_W_OPAK, JM_OPAK) SELECT I + 1, 500, "
                           "2.5, 20, 'op' FROM " + qel::bench::Numbers(kProducts) + " WHERE I < " + n);
        qel::ExecuteSql(t, "INSERT INTO INDEKS (KLUCZ, GRUPA) SELECT I + 1, IIF(MOD(I, 2) = 0, 'A', 'B') FROM " +
                           qel::bench::Numbers(kProducts) + " WHERE I < " + n);
        // Half the batches on the ward, the rest in four other units.
        qel::ExecuteSql(t, "INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, PACJENT, ILOSC, WARTOSC, DATA_WAZNOSCI) "
                           "SELECT I + 1, IIF(MOD(I, 2) = 0, 5, 6 + MOD(I, 4)), MOD(I, " + n + ") + 1, "
                           "IIF(MOD(I, 5) = 0, MOD(I, " + p + ") + 1, NULL), 10, 25.5, "
                           "DATEADD(MOD(I, 400) DAY TO TIMESTAMP '2026-01-01') FROM " +
                           qel::bench::Numbers(kBatches) + " WHERE I < " + std::to_string(kBatches));
        // 100 administrations for each patient, on the hours from 28 February 00:00 to 9 March
        // 23:00, thus all before the day of the list.
        qel::ExecuteSql(t, "INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, RODZAJ, DATA) SELECT I + 1, MOD(I, " + p +
                           ") + 1, MOD(I, " + p + ") + 1000, 'L', DATEADD(MOD(I, 240) HOUR TO TIMESTAMP '2026-02-28') "
                           "FROM " + qel::bench::Numbers(kAdministrations) + " WHERE I < " +
                           std::to_string(kAdministrations));
        // One line for each administration, under the same key. Multiplying by 13, which shares no
        // factor with 20 000, spreads the lines over different batches: I = 2000 takes batch 6001
        // (26 000 mod 20 000 + 1).
        qel::ExecuteSql(t, "INSERT INTO POZYCJAOBROTU (KLUCZ, HISTORIA, WMAGAZYNIE) SELECT I + 1, I + 1, "
                           "MOD(I * 13, " + std::to_string(kBatches) + ") + 1 FROM " +
                           qel::bench::Numbers(kAdministrations) + " WHERE I < " + std::to_string(kAdministrations));
        // The statistics are recomputed over the connection and not over this transaction, so the
        // rows are committed first.
        t.Commit();
        // As a working database has them after the updater's maintenance.
        qel::RecomputeIndexStatistics(made->Db());
        return made;
    }();
    return *db;
}

void BM_WykazZlecLekow(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    qel::TdmSystem system(db.Db(), [] { return nullptr; });
    qel::TdmZlecenia zlecenia(system);
    qel::TQelOpenDataObject warunki;
    warunki.FieldByName("ZlecLekowZaklad").SetAsInteger(5);
    warunki.FieldByName("ZlecLekowNaKiedy").SetAsDateTime(qel::EncodeDate(2026, 3, 10));
    warunki.FieldByName("ZlecLekowOstatnieZDnia").SetAsBoolean(true);
    int rows = 0;
    double wartosc = 0;
    for (auto _ : state) {
        zlecenia.WykazZlecLekowOtworz(warunki);
        // Reset for each opening, so the check after the loop sees the rows of one list and not
        // the sum of ten.
        rows = 0;
        wartosc = 0;
        auto& w = zlecenia.WykazZlecLekow;
        for (w.First(); !w.Eof(); w.Next()) {
            ++rows;
            wartosc += w.FieldByName("ZlecWartosc").AsFloat();
            // The texts are not needed for a result. DoNotOptimize marks them as used, so the
            // compiler cannot drop them as dead values.
            benchmark::DoNotOptimize(w.FieldByName("OpisCo_dni").AsString());
            benchmark::DoNotOptimize(w.FieldByName("NazwImieAdres").AsString());
        }
    }
    state.counters["rows"] = rows;
    // 800 items are stored, 400 on the orders of 9 March and 400 on those of 10 March. Only one
    // order for each patient may appear, so any count other than 400 means that the conditions
    // chose other orders, and the timing is reported as an error.
    if (rows != kPatients * kItems)
        state.SkipWithError("the list does not hold every item of the day");
    benchmark::DoNotOptimize(wartosc);
}
BENCHMARK(BM_WykazZlecLekow)->Unit(benchmark::kMillisecond)->Iterations(10);
QEL_BENCH_GOAL(BM_WykazZlecLekow, 1000);

} // namespace

QEL_BENCH_MAIN()
