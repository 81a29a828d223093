// The stock lists of a warehouse a stocktaking user waits for: 20 000
// batches in one unit with a year of movements (100 000 items) and a
// stocktaking that counted 15 000 of them; the stocktaking list with
// conditions 0 and 2, the state on a day and the period list with ">50",
// each opened until every row is filtered and calculated.
#include "BenchReporter.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "dStanyMagazynowe.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kPartie = 20000;
// Five items for each of the 20 000 batches. The fill statement tests for round 4 as the last one,
// so the ratio to kPartie must stay 5.
constexpr int kPozycje = 100000;
constexpr int kSpisane = 15000;
constexpr int kMagazyn = 5;

// The seeded database with its parameters and system module, made once for the four benchmarks,
// which only open lists on it.
struct Baza {
    Baza()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction tr(db->Db());
        // The movements add up to the stock rows. Item I = 80003 is in round 80003 / 20000 = 4, so
        // it is an issue of 2 from batch 100003, on document MOD(560021, 365) + 1 = 112, dated 22
        // April. Rounds 0 to 3 receive 2 each at a value of 20, so a batch ends with 8 - 2 = 6
        // pieces worth 80 - 20 = 60, as WMAGAZYNIE states. Change one side and the other must
        // follow. Each tenth counted batch has 5 instead of 6, which makes 1 500 differences.
        const std::vector<std::string> sql = {
            "INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (5, 'Apteka szpitalna')",
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 100) DO BEGIN "
            "INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, SYMBOL, NAZWA, JM) VALUES (:I + 1, 'L', 'ANT', 'S' || :I, "
            "'Substancja ' || :I, 'mg'); I = I + 1; END END",
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 2000) DO BEGIN "
            "INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, JM_EWID, JM_OPAK, ILOSC_W_OPAK) VALUES "
            "(:I + 1, MOD(:I, 100) + 1, 'Produkt ' || :I, 'tab', 'Opk', 20); I = I + 1; END END",
            // A document a day through 2022.
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 365) DO BEGIN "
            "INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ROK, MIESIAC, TYP_DOKUM, DATA_WYST) VALUES (:I + 1, 5, 2022, "
            "EXTRACT(MONTH FROM DATEADD(:I DAY TO DATE '2022-01-01')), 'PZ', DATEADD(:I DAY TO TIMESTAMP "
            "'2022-01-01 10:00')); I = I + 1; END END",
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < " + std::to_string(kPartie) +
                ") DO BEGIN "
                "INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC, CENA) VALUES (:I + 100000, "
                "5, MOD(:I, 2000) + 1, MOD(:I, 100) + 1, 6, 60, 10); I = I + 1; END END",
            // Five items a batch: four receipts and an issue over the year.
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < " + std::to_string(kPozycje) +
                ") DO BEGIN "
                "INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, WMAGAZYNIE, PRZYCH_ROZCH, ILOSC, WARTOSC, "
                "ORYGILOSC, ORYGWARTOSC) VALUES (:I + 1, MOD(:I * 7, 365) + 1, MOD(:I, " +
                std::to_string(kPartie) +
                ") + 100000, IIF(:I / " + std::to_string(kPartie) +
                " = 4, '-', '+'), IIF(:I / " + std::to_string(kPartie) +
                " = 4, 2, 2), 20, 0, 0); I = I + 1; END END",
            "INSERT INTO INWENTARYZACJA (KLUCZ, DATA_WYST) VALUES (1, '2022-12-31 12:00')",
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < " + std::to_string(kSpisane) +
                ") DO BEGIN "
                "INSERT INTO POZYCJAINWENT (KLUCZ, INWENTARYZACJA, WMAGAZYNIE, SPISANO, SPISANOOPAK, CENA, WARTOSC) "
                "VALUES (:I + 1, 1, :I + 100000, IIF(MOD(:I, 10) = 0, 5, 6), 0.3, 10, 60); I = I + 1; END END",
        };
        for (const std::string& s : sql) {
            try {
                qel::Statement st(tr, s, false);
                st.Execute();
            } catch (const std::exception& e) {
                // Names the failing statement by its first 60 characters, as the database message
                // alone may not tell which fill it was.
                throw std::runtime_error(s.substr(0, 60) + ": " + e.what());
            }
        }
        // Committed before the system module exists, so the lists read finished data from their
        // own transactions.
        tr.Commit();
        // The codes on the left are those used in the seeded rows: group ANT, unit tab and package
        // Opk. A new code in the fill needs its line here to have a description.
        params.SetParamText("[GrupyLeku]\nANT=Antybiotyki\n[JednostkiMiaryLekow]\ntab=tabletka\n"
                            "[Opakowania]\nOpk=opakowanie\n");
        system = std::make_unique<qel::TdmSystem>(db->Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
    }
    // Comes before the system so that the connection outlives the module working on it.
    std::unique_ptr<qel::test::TempDatabase> db;
    std::unique_ptr<qel::TdmSystem> system;
    qel::TQelParamList params;
};

Baza& Dane()
{
    // The first call does the filling. Lista makes it before its loop, so the seconds spent there
    // stay out of the results.
    static Baza baza;
    return baza;
}

// Opens the list and walks every row with its figures.
int OtworzICzytaj(qel::TdmStanyMagazynowe& dm, const qel::TQelOpenDataObject& warunki,
                  const std::vector<const char*>& pola, std::size_t& text)
{
    // Opening is part of the measured work, together with the walk below, so a list that puts off
    // its filtering or calculating still pays for it.
    dm.WykazStanowOtworz(warunki);
    int rows = 0;
    // Rows are counted by walking, so the result is the number of rows the list lets through and
    // not the number of batches.
    for (dm.WykazStanow.First(); !dm.WykazStanow.Eof(); dm.WykazStanow.Next()) {
        ++rows;
        // Fetching the text of each named field makes the row's figures be produced. The lengths
        // go into a sum so that the reads have a visible result.
        for (const char* p : pola)
            text += dm.WykazStanow.FieldByName(p).AsString().size();
    }
    return rows;
}

// The common body of the four list benchmarks. It sets the unit, lets the caller add its own
// conditions through ustaw, then opens and reads the list once per iteration. The module is made
// outside the loop and kept between iterations, so its construction is not timed.
void Lista(benchmark::State& state, const std::function<void(qel::TQelOpenDataObject&)>& ustaw,
           const std::vector<const char*>& pola)
{
    qel::StanyProgramContext c;
    // A plain pointer into the static Baza, which lives longer than the local module that uses it.
    c.Params = &Dane().params;
    qel::TdmStanyMagazynowe dm(*Dane().system, c);
    qel::TQelOpenDataObject warunki;
    warunki.FieldByName("ZakladWykazuStanow").SetAsInteger(kMagazyn);
    ustaw(warunki);
    int rows = 0;
    std::size_t text = 0;
    for (auto _ : state)
        rows = OtworzICzytaj(dm, warunki, pola, text);
    state.counters["batches"] = kPartie;
    state.counters["rows"] = rows;
    // The sum is not reported, so this keeps the compiler from treating the field reads as unused.
    benchmark::DoNotOptimize(text);
}

// The figures read from both stocktaking lists. Sharing the names keeps conditions 0 and 2
// comparable, because they then differ in the condition alone. The vector holds pointers to
// literals, which stay valid for the whole run.
const std::vector<const char*> kPolaInwentaryzacji = {"IloscNaDzien", "WartoscNaDzien", "Spisano", "NdwIlosc",
                                                      "NdbIlosc",     "NdbWartosc",     "OpisGrupy"};

void BM_StocktakingCondition0(benchmark::State& state)
{
    Lista(
        state,
        [](qel::TQelOpenDataObject& w) {
            w.FieldByName("InwentaryzacjaWykazuStanow").SetAsBoolean(true);
            // The day of the seeded stocktaking, and also the day of the last of the 365
            // documents, so the whole year of movements lies behind the list.
            w.FieldByName("DataNaDzienWykazuStanow").SetAsDateTime(qel::EncodeDate(2022, 12, 31));
            w.FieldByName("WarunekInwentaryzacji").SetAsInteger(0);
        },
        kPolaInwentaryzacji);
}
BENCHMARK(BM_StocktakingCondition0)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_StocktakingCondition0, 5000);

void BM_StocktakingCondition2(benchmark::State& state)
{
    Lista(
        state,
        [](qel::TQelOpenDataObject& w) {
            w.FieldByName("InwentaryzacjaWykazuStanow").SetAsBoolean(true);
            w.FieldByName("DataNaDzienWykazuStanow").SetAsDateTime(qel::EncodeDate(2022, 12, 31));
            w.FieldByName("WarunekInwentaryzacji").SetAsInteger(2);
        },
        kPolaInwentaryzacji);
}
BENCHMARK(BM_StocktakingCondition2)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_StocktakingCondition2, 5000);

void BM_StockOnADay(benchmark::State& state)
{
    Lista(
        state,
        [](qel::TQelOpenDataObject& w) {
            w.FieldByName("TestNaDzienWykazuStanow").SetAsBoolean(true);
            // The middle of the year: documents 1 to 181 are dated up to this day and the other
            // 184 after it, so the movements fall on both sides of the limit.
            w.FieldByName("DataNaDzienWykazuStanow").SetAsDateTime(qel::EncodeDate(2022, 6, 30));
        },
        {"IloscNaDzien", "WartoscNaDzien", "CenaNaDzien", "IloscOpakNaDzien", "OpisGrupy"});
}
BENCHMARK(BM_StockOnADay)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_StockOnADay, 5000);

void BM_StockPeriodGrowth50(benchmark::State& state)
{
    Lista(
        state,
        [](qel::TQelOpenDataObject& w) {
            w.FieldByName("TestZaOkresWykazuStanow").SetAsBoolean(true);
            // The second half of the year. Documents dated before 1 July come ahead of the period,
            // so the opening quantity and the period's receipts and issues both have data to work
            // on.
            w.FieldByName("DataNaDzienWykazuStanow").SetAsDateTime(qel::EncodeDate(2022, 7, 1));
            w.FieldByName("DataNaKoniecWykazuStanow").SetAsDateTime(qel::EncodeDate(2022, 12, 31));
            // Passed as text, with the comparison sign and the number together. The rows counter
            // then shows how many batches met it.
            w.FieldByName("WarunkiZmianyStanuWykazuStanow").SetAsString(">50");
        },
        {"IloscNaDzien", "Przychod", "Rozchod", "IloscNaKoniec", "WartoscNaKoniec"});
}
BENCHMARK(BM_StockPeriodGrowth50)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_StockPeriodGrowth50, 5000);

} // namespace

QEL_BENCH_MAIN()
