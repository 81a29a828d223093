// What a warehouse user waits for with the items of one document: an issue
// of 500 items taken from 50 receipt batches, saved item by item each in its
// own transaction under the lock of its stock batch (the median save); the
// correction copy of that document; deleting its 500 items one by one; and
// the movement list of one product with 10 000 movements.
#include "BenchReporter.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "QelDateTime.h"
#include "dDokumentyMagazynowe.h"
#include "dStanyMagazynowe.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One database that the benchmarks change as they go, so their order matters. The item saves fill
// document 2, the correction copy takes from it into document 3, and the deletes empty document 2
// again. Run alone through a filter, the copy and the deletes find document 2 without items.
struct Baza {
    Baza()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction tr(db->Db());
        // The stock of product 1 is written in several places that must agree: 50 receipts of 100
        // make the 5000 pieces worth 10000 in WMAGAZYNIE, in the monthly turnover and in document
        // 1. Each receipt names its own key as PARTIA and starts with nothing taken. Document 3 is
        // marked as a correction whose original is document 2. For product 2, item I = 9999 lands
        // on document 199 as position 100, dated 2024-03-25, since 99 / 4 gives 24 days.
        const std::vector<std::string> sql = {
            "INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (5, 'Apteka szpitalna', 'APT')",
            "INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, NAZWA) VALUES (1, 'L', 'ANT', 'Lek')",
            "INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA) VALUES (1, 1, 'Lek')",
            "INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, NAZWA) VALUES (2, 'L', 'ANT', 'Drugi')",
            "INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA) VALUES (2, 2, 'Drugi')",
            // Batch 1: 50 receipt batches of 100 at 2.00.
            "INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, ILOSC, WARTOSC, CENA) VALUES (1, 5, 1, 5000, 10000, 2)",
            "INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, ILOSC, WARTOSC, CENA) VALUES (2, 5, 2, 0, 0, 0)",
            "INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, PODTYP_DOKUM, TYP, "
            "NR_DOKUM, DATA_WYST, PRZYCHOD, ROZCHOD) VALUES (1, 5, 2024, 4, '+', 'PZ', 'REC', 'L', '              1', "
            "'2024-04-02', 10000, 0)",
            "INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, PODTYP_DOKUM, TYP, "
            "NR_DOKUM, DATA_WYST, PRZYCHOD, ROZCHOD) VALUES (2, 5, 2024, 4, '-', 'RW', 'PLP', 'L', '              1', "
            "'2024-04-10', 0, 0)",
            "INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, PODTYP_DOKUM, TYP, "
            "NR_DOKUM, DATA_WYST, PRZYCHOD, ROZCHOD, KOREKTA, ORYGKLUCZ) VALUES (3, 5, 2024, 4, '-', 'RW', 'PLP', 'L', "
            "'              2', '2024-04-11', 0, 0, 'T', 2)",
            "INSERT INTO OBROTYMIESIECZNE (WMAGAZYNIE, MATERIAL, ZAKLAD, ROK, MIESIAC, PRZYCHOD, ROZCHOD, WPRZYCHOD, "
            "WROZCHOD) VALUES (1, 1, 5, 2024, 4, 5000, 0, 10000, 0)",
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 50) DO BEGIN "
            "INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL, WMAGAZYNIE, ILOSC, "
            "CENA, WARTOSC, PARTIA, PARTIILOSC, PARTIWARTOSC, ZDJETO_ILOSCI, ZDJETO_WARTOSCI) VALUES (:I + 900001, 1, "
            ":I + 1, '+', 1, 1, 100, 2, 200, :I + 900001, 100, 200, 0, 0); I = I + 1; END END",
            // Product 2: 10 000 movements over 100 documents.
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 100) DO BEGIN "
            "INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, PODTYP_DOKUM, TYP, "
            "NR_DOKUM, DATA_WYST, PRZYCHOD, ROZCHOD) VALUES (:I + 100, 5, 2024, 3, '+', 'PZ', 'REC', 'L', "
            "LPAD(CAST(:I + 100 AS VARCHAR(15)), 15, ' '), DATEADD(:I / 4 DAY TO DATE '2024-03-01'), 100, 0); "
            "I = I + 1; END END",
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 10000) DO BEGIN "
            "INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL, WMAGAZYNIE, ILOSC, "
            "CENA, WARTOSC, ORYGILOSC, ORYGWARTOSC, PARTIA, PARTIILOSC, PARTIWARTOSC, ZDJETO_ILOSCI, ZDJETO_WARTOSCI) "
            "VALUES (:I + 1000000, :I / 100 + 100, MOD(:I, 100) + 1, '+', 2, 2, 1, 1, 1, 0, 0, :I + 1000000, 1, 1, 0, "
            "0); I = I + 1; END END",
        };
        for (const std::string& s : sql) {
            try {
                qel::Statement st(tr, s, false);
                st.Execute();
            } catch (const std::exception& e) {
                throw std::runtime_error(s.substr(0, 60) + ": " + e.what());
            }
        }
        // Ends the filling before the modules below start to read and lock the same rows.
        tr.Commit();
        system = std::make_unique<qel::TdmSystem>(db->Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
        stany = std::make_unique<qel::TdmStanyMagazynowe>(*system);
        qel::DokumentyProgramContext c;
        // A fixed day in the year of the seeded documents, so a run does not depend on the
        // computer's clock.
        c.Today = [] { return qel::EncodeDate(2024, 5, 20); };
        dm = std::make_unique<qel::TdmDokumentyMagazynowe>(*system, c);
        // The document module gets a plain pointer to the stock module, which Baza keeps owning.
        dm->dmStanyMagazynowe = stany.get();
        // The type and the unit match the seeded documents, which carry type L and unit 5. They
        // are set before a benchmark opens a document.
        dm->SetTypMaterialu("L");
        dm->SetMagazyn(5);
    }
    std::unique_ptr<qel::test::TempDatabase> db;
    std::unique_ptr<qel::TdmSystem> system;
    // Declared before dm, which points at it, so dm is destroyed first.
    std::unique_ptr<qel::TdmStanyMagazynowe> stany;
    std::unique_ptr<qel::TdmDokumentyMagazynowe> dm;
};

Baza& Dane()
{
    static Baza baza;
    return baza;
}

// The median of 500 item saves, each appended, typed and saved as a user
// saves it.
void BM_ItemSaveMedian(benchmark::State& state)
{
    qel::TdmDokumentyMagazynowe& dm = *Dane().dm;
    for (auto _ : state) {
        // The document is opened before its items. Neither step counts, because the time is set by
        // hand below.
        dm.ObrotyMagazynuOtworz(2);
        dm.PozycjaObrotuOtworz(2);
        std::vector<double> ms;
        // 500 items of 10 pieces use up exactly the 5000 in stock, ten items to each receipt of
        // 100.
        for (int i = 0; i < 500; ++i) {
            dm.PozycjaObrotuAppend(0, false);
            qel::TQelClientDataSet& p = dm.PozycjaObrotu;
            p.FieldByName("MATERIAL").SetAsInteger(1);
            p.FieldByName("WMAGAZYNIE").SetAsInteger(1);
            p.FieldByName("ILOSC").SetAsInteger(10);
            // The clock starts after the fields are filled in, so the append and the typing are
            // left out and the save alone is measured.
            const auto t0 = std::chrono::steady_clock::now();
            dm.PozycjaObrotuZapisz(true);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        // Puts the value of rank 250 in its place without sorting the rest; it is the upper of the
        // two middle ones of 500. The index is tied to the loop count. With a median, a few slow
        // saves do not move the result.
        std::nth_element(ms.begin(), ms.begin() + 250, ms.end());
        // The library takes seconds, while the samples are in milliseconds.
        state.SetIterationTime(ms[250] / 1000.0);
    }
    state.counters["items"] = dm.PozycjaObrotu.RecordCount();
}
// UseManualTime makes the library take the median instead of the time of the loop. One iteration,
// because a second would find the stock already used up.
BENCHMARK(BM_ItemSaveMedian)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
QEL_BENCH_GOAL(BM_ItemSaveMedian, 30);

void BM_CorrectionCopy(benchmark::State& state)
{
    qel::TdmDokumentyMagazynowe& dm = *Dane().dm;
    for (auto _ : state) {
        // Opening the correction is preparation, so the clock stands still until the copying
        // starts.
        state.PauseTiming();
        dm.ObrotyMagazynuOtworz(3);
        dm.PozycjaObrotuOtworz(3);
        state.ResumeTiming();
        dm.PobierzPozycjeOryginalu();
    }
    state.counters["items"] = dm.PozycjaObrotu.RecordCount();
}
// A single pass, since document 3 has its items after the first and a repeat would not start from
// an empty correction.
BENCHMARK(BM_CorrectionCopy)->Unit(benchmark::kMillisecond)->Iterations(1);
QEL_BENCH_GOAL(BM_CorrectionCopy, 3000);

void BM_DeleteItemByItem(benchmark::State& state)
{
    qel::TdmDokumentyMagazynowe& dm = *Dane().dm;
    for (auto _ : state) {
        state.PauseTiming();
        dm.ObrotyMagazynuOtworz(2);
        dm.PozycjaObrotuOtworz(2);
        state.ResumeTiming();
        // Items go from the end of the list to its start. The loop relies on each delete taking
        // its row out of the data set, which is what brings it to an end.
        while (!dm.PozycjaObrotu.IsEmpty()) {
            dm.PozycjaObrotu.Last();
            dm.PozycjaObrotuUsun(true);
        }
    }
    // The quantity that the shared stock module holds after the last delete, shown so that a run
    // can be checked beyond its time.
    state.counters["stock"] = Dane().stany->WMagazynie.FieldByName("ILOSC").AsFloat();
}
BENCHMARK(BM_DeleteItemByItem)->Unit(benchmark::kMillisecond)->Iterations(1);
QEL_BENCH_GOAL(BM_DeleteItemByItem, 15000);

void BM_MovementListOfAProduct(benchmark::State& state)
{
    qel::TdmDokumentyMagazynowe& dm = *Dane().dm;
    double suma = 0;
    for (auto _ : state) {
        qel::TQelOpenDataObject w;
        w.SetState("STANYPRODUKTYMAGAZYNU");
        w.FieldByName("WykazObrotowProdukt").SetAsInteger(2);
        // Earlier than the first document of product 2, which is dated 1 March, so the start date
        // cuts off none of its 10 000 movements.
        w.FieldByName("WykazObrotowPocz").SetAsDateTime(qel::EncodeDate(2024, 1, 1));
        dm.WykazObrotowOtworz(w);
        qel::TQelClientDataSet& ds = dm.WykazObrotow;
        // Kwota is read for each row but multiplied by zero, so its cost is included while the sum
        // stays that of PPrzychod.
        for (ds.First(); !ds.Eof(); ds.Next())
            suma += ds.FieldByName("PPrzychod").AsFloat() + ds.FieldByName("Kwota").AsFloat() * 0;
    }
    state.counters["rows"] = dm.WykazObrotow.RecordCount();
    state.counters["received"] = suma;
}
// The sum is carried across iterations, so more than one would multiply the received counter.
BENCHMARK(BM_MovementListOfAProduct)->Unit(benchmark::kMillisecond)->Iterations(1);
QEL_BENCH_GOAL(BM_MovementListOfAProduct, 1000);

} // namespace

QEL_BENCH_MAIN()
