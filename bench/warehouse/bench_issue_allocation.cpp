// The stock movements a warehouse user waits for, each saved in its own
// transaction through the documents module: an issue of 5 000 taken from
// 1 000 receipt batches of 5, that issue given back to 0, and a receipt
// batch taken by 200 issues shrunk to half, the uncovered issues moved over
// the other receipt batches.
#include "BenchReporter.h"
#include "QelFirebird.h"
#include "dDokumentyMagazynowe.h"
#include "dStanyMagazynowe.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One database shared by the three benchmarks, which change it as they run. They are registered in
// the order they depend on: the first adds issue item 9000 and the second takes that item back to
// zero. The third works on separate rows, stock batch 2.
struct Baza {
    Baza()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction tr(db->Db());
        // Item keys are split by role: 1 to 1000 are the small receipts of stock batch 1, 5000 is
        // the large receipt of batch 2, 5001 to 5100 its other receipts and 6001 to 6200 the
        // issues. The totals agree with the rows: document 1 is 50000 + 10000 + 10000 = 70000, and
        // batch 2 holds 1000 + 1000 - 1000 = 1000. The 200 link rows of 5 add up to the 1000 that
        // item 5000 records as taken.
        const std::vector<std::string> sql = {
            "INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (5, 'Apteka szpitalna', 'APT')",
            "INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, NAZWA) VALUES (1, 'L', 'ANT', 'Lek')",
            "INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA) VALUES (1, 1, 'Lek')",
            // Batch 1: 1 000 receipt batches of 5 at 10.00.
            "INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, ILOSC, WARTOSC, CENA) VALUES (1, 5, 1, 5000, 50000, 10)",
            // Batch 2: a receipt batch of 1 000 taken by 200 issues of 5, and
            // 100 others of 10 untouched.
            "INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, ILOSC, WARTOSC, CENA) VALUES (2, 5, 1, 1000, 10000, 10)",
            "INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, PODTYP_DOKUM, TYP, "
            "NR_DOKUM, DATA_WYST, PRZYCHOD, ROZCHOD) VALUES (1, 5, 2024, 4, '+', 'PZ', 'REC', 'L', '              1', "
            "'2024-04-02', 70000, 0)",
            "INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, PODTYP_DOKUM, TYP, "
            "NR_DOKUM, DATA_WYST, PRZYCHOD, ROZCHOD) VALUES (2, 5, 2024, 4, '-', 'RW', 'PLP', 'L', '              1', "
            "'2024-04-10', 0, 10000)",
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 1000) DO BEGIN "
            "INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL, WMAGAZYNIE, ILOSC, "
            "CENA, WARTOSC, PARTIA, PARTIILOSC, PARTIWARTOSC, ZDJETO_ILOSCI, ZDJETO_WARTOSCI) VALUES (:I + 1, 1, "
            ":I + 1, '+', 1, 1, 5, 10, 50, :I + 1, 5, 50, 0, 0); I = I + 1; END END",
            "INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL, WMAGAZYNIE, ILOSC, "
            "CENA, WARTOSC, PARTIA, PARTIILOSC, PARTIWARTOSC, ZDJETO_ILOSCI, ZDJETO_WARTOSCI, JEST_ZERO) VALUES "
            "(5000, 1, 5000, '+', 1, 2, 1000, 10, 10000, 5000, 1000, 10000, 1000, 10000, 'T')",
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 100) DO BEGIN "
            "INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL, WMAGAZYNIE, ILOSC, "
            "CENA, WARTOSC, PARTIA, PARTIILOSC, PARTIWARTOSC, ZDJETO_ILOSCI, ZDJETO_WARTOSCI) VALUES (:I + 5001, 1, "
            ":I + 5001, '+', 1, 2, 10, 10, 100, :I + 5001, 10, 100, 0, 0); I = I + 1; END END",
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 200) DO BEGIN "
            "INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL, WMAGAZYNIE, ILOSC, "
            "CENA, WARTOSC, PARTIA, PARTIILOSC, PARTIWARTOSC) VALUES (:I + 6001, 2, :I + 2, '-', 1, 2, 5, 0, 50, "
            ":I + 6001, 5, 50); "
            "INSERT INTO LISTAPRZYCHODOWDLAROZCHODU (PRZYCHOD, ROZCHOD, KOLEJNOSC, ILOSC, WARTOSC, KOREKTAWARTOSCI) "
            "VALUES (5000, :I + 6001, 1, 5, 50, 0); I = I + 1; END END",
        };
        for (const std::string& s : sql) {
            // Names the failing statement by its first 60 characters; the constructor is left
            // before the commit, so no half-filled fixture is used.
            try {
                qel::Statement st(tr, s, false);
                st.Execute();
            } catch (const std::exception& e) {
                throw std::runtime_error(s.substr(0, 60) + ": " + e.what());
            }
        }
        tr.Commit();
        system = std::make_unique<qel::TdmSystem>(db->Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
        stany = std::make_unique<qel::TdmStanyMagazynowe>(*system);
        dm = std::make_unique<qel::TdmDokumentyMagazynowe>(*system);
        // A plain pointer to an object held by stany, which therefore has to outlive dm.
        dm->dmStanyMagazynowe = stany.get();
        dm->SetTypMaterialu("L");
        // The same unit 5 that owns the documents and stock batches inserted above.
        dm->SetMagazyn(5);
    }
    // The order matters for destruction, which runs backwards: dm first, then the stock module it
    // points to, then system, and the database last.
    std::unique_ptr<qel::test::TempDatabase> db;
    std::unique_ptr<qel::TdmSystem> system;
    std::unique_ptr<qel::TdmStanyMagazynowe> stany;
    std::unique_ptr<qel::TdmDokumentyMagazynowe> dm;
};

// The benchmarks all get this same instance, so what one saves is there for the next.
Baza& Dane()
{
    static Baza baza;
    return baza;
}

// Opens a document with its items and leaves the item cursor on the given key, ready for Edit().
// The item has to belong to that document.
void Otworz(int dokument, int klucz)
{
    qel::TdmDokumentyMagazynowe& dm = *Dane().dm;
    dm.ObrotyMagazynuOtworz(dokument);
    dm.PozycjaObrotuOtworz(dokument);
    // Without this check a missing item would leave the cursor elsewhere, and the caller would go
    // on to edit and time another row.
    if (!dm.PozycjaObrotu.Locate("KLUCZ", {qel::Variant(klucz)}))
        throw std::runtime_error("no item " + std::to_string(klucz));
}

void BM_IssueOverReceiptBatches(benchmark::State& state)
{
    qel::TdmDokumentyMagazynowe& dm = *Dane().dm;
    for (auto _ : state) {
        // Opening the document and filling in the new item are kept out of the time; only the
        // save, with its allocation, is measured.
        state.PauseTiming();
        dm.ObrotyMagazynuOtworz(2);
        dm.PozycjaObrotuOtworz(2);
        qel::TQelClientDataSet& p = dm.PozycjaObrotu;
        p.Append();
        // Above the keys the fixture uses, which end at 6200. BM_IssueWithdrawnToZero looks the
        // item up by this number.
        p.FieldByName("KLUCZ").SetAsInteger(9000);
        p.FieldByName("OBROTYMAGAZYNU").SetAsInteger(2);
        p.FieldByName("PRZYCH_ROZCH").SetAsString("-");
        p.FieldByName("MATERIAL").SetAsInteger(1);
        p.FieldByName("WMAGAZYNIE").SetAsInteger(1);
        // The whole content of stock batch 1, so the issue can only be covered by drawing on all
        // 1000 receipts of 5.
        p.FieldByName("ILOSC").SetAsInteger(5000);
        state.ResumeTiming();
        dm.PozycjaObrotuZapiszZObrotem();
    }
    // Read from the item the dataset stands on after the save; the receipts it draws on are worth
    // 1000 * 50 = 50000 together.
    state.counters["value"] = dm.PozycjaObrotu.FieldByName("WARTOSC").AsFloat();
}
// A second iteration would append another item with key 9000 and ask for stock the first one had
// already taken.
BENCHMARK(BM_IssueOverReceiptBatches)->Unit(benchmark::kMillisecond)->Iterations(1);
QEL_BENCH_GOAL(BM_IssueOverReceiptBatches, 1000);

void BM_IssueWithdrawnToZero(benchmark::State& state)
{
    qel::TdmDokumentyMagazynowe& dm = *Dane().dm;
    for (auto _ : state) {
        state.PauseTiming();
        // Needs the item saved by BM_IssueOverReceiptBatches; run without it, Otworz throws "no
        // item 9000".
        Otworz(2, 9000);
        dm.PozycjaObrotu.Edit();
        dm.PozycjaObrotu.FieldByName("ILOSC").SetAsInteger(0);
        state.ResumeTiming();
        dm.PozycjaObrotuZapiszZObrotem();
    }
    state.counters["value"] = dm.PozycjaObrotu.FieldByName("WARTOSC").AsFloat();
}
// Once only, as a repeat would set to zero an item that is already there and have nothing to give
// back.
BENCHMARK(BM_IssueWithdrawnToZero)->Unit(benchmark::kMillisecond)->Iterations(1);
QEL_BENCH_GOAL(BM_IssueWithdrawnToZero, 1000);

void BM_ReceiptBatchShrunkUnder200Issues(benchmark::State& state)
{
    qel::TdmDokumentyMagazynowe& dm = *Dane().dm;
    for (auto _ : state) {
        state.PauseTiming();
        // The large receipt of batch 2, whose 1000 are all taken by the 200 issues.
        Otworz(1, 5000);
        dm.PozycjaObrotu.Edit();
        // Half the receipt covers 100 issues of 5, which leaves 500 to be found elsewhere. The
        // other 100 receipts of 10 hold 1000 untouched, so there is enough to move them to.
        dm.PozycjaObrotu.FieldByName("ILOSC").SetAsInteger(500);
        state.ResumeTiming();
        dm.PozycjaObrotuZapiszZObrotem();
    }
    // The quantity taken from the shrunk receipt, which stood at 1000 before the save.
    state.counters["issued"] = dm.PozycjaObrotu.FieldByName("ZDJETO_ILOSCI").AsFloat();
}
// A repeat would find the receipt already at 500 and no issue left to move.
BENCHMARK(BM_ReceiptBatchShrunkUnder200Issues)->Unit(benchmark::kMillisecond)->Iterations(1);
QEL_BENCH_GOAL(BM_ReceiptBatchShrunkUnder200Issues, 1000);

} // namespace

QEL_BENCH_MAIN()
