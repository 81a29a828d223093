// The proposal of products for a patient with a year of stays: 300 free
// events (240 procedures, 30 ward stays, 30 drug issues) in 52 weekly stays,
// under 50 price items (44 procedure prices, 3 ward-day and 3 drug prices),
// with 100 earlier events already settled. The whole list of the proposal
// dialog is read from the first stay on. Milliseconds per proposal.
#include "BenchReporter.h"
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "ZdarzeniaRozliczenia.h"
#include "dRozliczaniePacjenta.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Stays get the keys 1000 to 1051 and start a week apart.
constexpr int kPobyty = 52;
// Together with the two prices for each of the three wards this makes 50 price items.
constexpr int kProcedury = 44;

// Fills the base once, on the first call. Price keys are kept apart by ranges: 101 to 144 for
// procedures, 240 to 242 for ward days and 340 to 342 for drugs. A change of the counts must not
// let them meet.
qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction t(made->Db());
        // Holds t by reference, so it is usable only inside this initializer.
        const auto exec = [&](const std::string& sql, const std::vector<qel::Variant>& p = {}) {
            qel::ExecuteSql(t, sql, p);
        };
        using qel::Variant;
        exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Nowak', 'Jan')");
        exec("INSERT INTO CENNIKISPRZEDAZY (KLUCZ, NAZWA, TYPCENY) VALUES (10, 'Cennik', 'B')");
        for (int z = 40; z <= 42; ++z)
            exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (?, ?)", {Variant(z), Variant("Oddział " + std::to_string(z))});
        // Procedure p is priced by item 100 + p, and the row in SKLADNIKICEN ties the two
        // together.
        for (int p = 1; p <= kProcedury; ++p) {
            exec("INSERT INTO PROCEDURY (KLUCZ, MKPM, NAZWA, CENA, PUNKTY) VALUES (?, ?, ?, 30, 2)",
                 {Variant(p), Variant("P" + std::to_string(p)), Variant("Procedura " + std::to_string(p))});
            exec("INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, NAZWA, RODZAJ, ROZLICZENIE, PUNKTY_ZL, CENA) VALUES "
                 "(?, 10, ?, 'R', 'S', 'Z', 40)",
                 {Variant(100 + p), Variant("Zabieg " + std::to_string(p))});
            exec("INSERT INTO SKLADNIKICEN (CENASPRZEDAZY, SKLADNIK, TYP) VALUES (?, ?, 'R')",
                 {Variant(100 + p), Variant(p)});
        }
        // Each ward gets its own pair of prices, a product and a stock row, the last two under the
        // ward's own key.
        for (int z = 40; z <= 42; ++z) {
            exec("INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, NAZWA, RODZAJ, ROZLICZENIE, PUNKTY_ZL, CENA) VALUES "
                 "(?, 10, 'Osobodzień', 'O', 'S', 'Z', 250)",
                 {Variant(200 + z)});
            exec("INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, NAZWA, RODZAJ, ROZLICZENIE, PUNKTY_ZL, CENA) VALUES "
                 "(?, 10, 'Leki', 'L', 'S', 'Z', 0)",
                 {Variant(300 + z)});
            // Ties both prices to this ward alone, so an event on ward 41 can meet the prices 241
            // and 341 but not those of the other wards.
            for (int c : {200 + z, 300 + z})
                exec("INSERT INTO JEDNOSTKIWYKONUJACE (CENASPRZEDAZY, ZAKLAD) VALUES (?, ?)", {Variant(c), Variant(z)});
            exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA) VALUES (?, ?, 'Lek')", {Variant(z), Variant(z)});
            exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT) VALUES (?, ?, ?)", {Variant(z), Variant(z), Variant(z)});
        }
        // The last stay starts 51 weeks later, on 29 December 2025, so the whole set lies before
        // the day the benchmark passes.
        const qel::TDateTime start = qel::EncodeDate(2025, 1, 6);
        // These run on across the stays and are raised before use, so keys begin at 1.
        int historia = 0, ward = 0, pozycja = 0;
        // The settled events: one product holds the first 100 procedures.
        exec("INSERT INTO WYKONANIA_PROD_MED (KLUCZ, PACJENT, DATA, ETAP, CENASPRZEDAZY) VALUES (1, 1, ?, 'W', 101)",
             {Variant::FromDateTime(start)});
        for (int s = 0; s < kPobyty; ++s) {
            const int pobyt = 1000 + s;
            const qel::TDateTime dzien = start + 7 * s;
            exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, DOK_UBEZP_TYP_INSTYTUCJI) VALUES (?, 1, 'I', 'P')",
                 {Variant(pobyt)});
            // Seven procedures a stay (340 in all, the first 100 settled).
            for (int i = 0; i < 7 && historia < 340; ++i) {
                // The limit of 340 is reached in the 49th stay, which gets only four procedures;
                // the last three stays have no events.
                ++historia;
                // The remainder spreads the events over the procedures 1 to 44: event 43 gets
                // procedure 44 and event 44 starts again at 1. The dates fall on the first three
                // days of the stay.
                exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, PROCEDURA, ILOSC, DATA, POBYT, ZAKLAD, WIZYTA) VALUES (?, 1, "
                     "?, 1, ?, ?, 40, 1)",
                     {Variant(historia), Variant(1 + historia % kProcedury), Variant::FromDateTime(dzien + i % 3),
                      Variant(pobyt)});
                // Settled under price 101 whatever the procedure was. This takes up the first 14
                // stays and two events of the 15th, and leaves 240 procedures free.
                if (historia <= 100)
                    exec("INSERT INTO SKL_WYK_PROD_MED (WYK_PROD_MED, TYP, SKLADNIK, CENASPRZEDAZY, POBYT, ZAKLAD, "
                         "WIZYTA) VALUES (1, 'R', ?, 101, ?, 40, 1)",
                         {Variant(historia), Variant(pobyt)});
            }
            // The first 30 stays on a ward, with a drug issued there.
            if (ward < 30) {
                ++ward;
                // Goes round the wards as 41, 42, 40, which gives each of them ten stays.
                const int zaklad = 40 + ward % 3;
                exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ZAKLAD, ROK, NUMER, PRZ_DATA, WYP_DATA) VALUES "
                     "(?, 1, ?, 2025, ?, ?, ?)",
                     {Variant(pobyt), Variant(zaklad), Variant(ward), Variant::FromDateTime(dzien),
                      Variant::FromDateTime(dzien + 3)});
                ++pozycja;
                // The drug issue needs an event of its own. Its key is shifted by 10000 to stay
                // clear of the procedures' 1 to 340, and it names no procedure.
                exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, DATA, POBYT, ZAKLAD, WIZYTA) VALUES (?, 1, ?, ?, ?, 1)",
                     {Variant(pozycja + 10000), Variant::FromDateTime(dzien), Variant(pobyt), Variant(zaklad)});
                // The stock row has the ward's key, and HISTORIA leads back to the event just
                // written.
                exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, WMAGAZYNIE, MATERIAL, "
                     "ILOSC, ORYGILOSC, WARTOSC, ORYGWARTOSC, POBYT, HISTORIA) VALUES (?, 1, ?, '-', ?, ?, 2, 0, 25, 0, "
                     "?, ?)",
                     {Variant(pozycja), Variant(pozycja), Variant(zaklad), Variant(zaklad), Variant(pobyt),
                      Variant(pozycja + 10000)});
            }
        }
        // The statistics that follow are computed through the database, so the rows have to be
        // committed by then.
        t.Commit();
        qel::RecomputeIndexStatistics(made->Db());
        return made;
    }();
    return *db;
}

// The modules are made once, and each iteration loads the same proposal again into the same
// object. The free events come to 240 + 30 + 30 = 300.
void BM_ProductProposal(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    std::unique_ptr<qel::Transaction> work;
    qel::TdmSystem system(db.Db(), [&] { return work.get(); });
    qel::TdmRozliczaniePacjenta dm(system);
    qel::TPropozycjaProduktow propozycja(dm, system, "yyyy-mm-dd");
    qel::ArgumentyPropozycji a;
    a.Pacjent = 1;
    // Later than every seeded event, so none is left out by its date.
    a.Data = qel::EncodeDate(2025, 12, 31);
    std::size_t linie = 0;
    for (auto _ : state) {
        propozycja.Wczytaj(a);
        // Kept only to be reported below; each iteration overwrites it.
        linie = propozycja.Linie().size();
        // Makes the list count as used, so the compiler cannot discard the work behind it.
        benchmark::DoNotOptimize(propozycja.Linie().data());
    }
    // A change in this number between runs on the same data means that the proposal itself has
    // changed and the times are no longer comparable.
    state.counters["lines"] = static_cast<double>(linie);
}
BENCHMARK(BM_ProductProposal)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_ProductProposal, 1000);

} // namespace

QEL_BENCH_MAIN()
