// The asset list as the fixed-asset windows and printouts read it: 2 000
// assets of 5 item rows each, every row calculated, opened with the state
// filter "C"; with the values at the period; and with the values and the
// projection of the write-offs over two years.
#include "BenchReporter.h"
#include "KsiegoweSrodkowTestowe.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "dSrodki.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kSrodki = 2000;
constexpr int kPozycje = 5;

struct Baza {
    Baza()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction tr(db->Db());
        qel::Statement(tr, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL) VALUES (1, 'Poradnia', 'POZ')").Execute();
        qel::Statement indeks(tr, "INSERT INTO INDEKS (KLUCZ, TYP, NAZWA, GRUPA, SWW) VALUES (?, 'S', ?, '6', '669')");
        qel::Statement srodek(
            tr, "INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, STAN, ZAKLAD, ILOSC, WART_BIEZACA, "
                "AMORT_BIEZACA, WART_BIEZACA1, AMORT_BIEZACA1, BILANSOWY, AMORTYZACJA, SEZONOWY, STAWKA, "
                "PRZYSPIESZENIE, BILANSOWY1, AMORTYZACJA1, SEZONOWY1, STAWKA1, PRZYSPIESZENIE1, DATA_ZAK, "
                "DATA_P_UZYTK) VALUES (?, ?, ?, '0', 'C', 1, 1, 12000, 666.68, 12000, 666.68, 'T', 'L', 'C', 20, 1, "
                "'T', 'L', 'C', 20, 1, '2025-12-10', '2025-12-10')");
        qel::Statement dok(tr, "INSERT INTO DOKUMENTYSRODKOW (KLUCZ, ZAKLAD, ROK, MIESIAC, TYP_NALICZENIA, NR_DOKUM, "
                               "DATA_WYST, TYP_DOKUM) VALUES (?, 1, ?, ?, ?, ?, ?, 'OT')");
        qel::Statement poz(tr, "INSERT INTO POZYCJEDOKSRODKOW (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEK, "
                               "SRODEKWEWIDENCJI, ILOSC, WPRZYCHOD, APRZYCHOD, WPRZYCHOD1, APRZYCHOD1) "
                               "VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?)");
        int klucz = 0;
        for (int s = 1; s <= kSrodki; ++s) {
            indeks.SetParams({qel::Variant(s), qel::Variant("Środek " + std::to_string(s))});
            indeks.Execute();
            srodek.SetParams({qel::Variant(s), qel::Variant(s), qel::Variant("ST/" + std::to_string(s))});
            srodek.Execute();
            for (int m = 0; m < kPozycje; ++m) {
                ++klucz;
                const bool przyjecie = m == 0;
                const int rok = przyjecie ? 2025 : 2026, miesiac = przyjecie ? 12 : m;
                const std::string typ = przyjecie ? "P" : "A";
                dok.SetParams({qel::Variant(klucz), qel::Variant(rok), qel::Variant(miesiac), qel::Variant(typ),
                               qel::Variant(std::to_string(klucz)),
                               qel::Variant::FromDateTime(qel::EncodeDate(rok, miesiac, przyjecie ? 10 : 28))});
                dok.Execute();
                const double w = przyjecie ? 12000.00 : 0.0, a = przyjecie ? 0.0 : 166.67;
                poz.SetParams({qel::Variant(klucz), qel::Variant(typ), qel::Variant(s), qel::Variant(s),
                               qel::Variant(przyjecie ? 1 : 0), qel::Variant(w), qel::Variant(a), qel::Variant(w),
                               qel::Variant(a)});
                poz.Execute();
            }
        }
        tr.Commit();
        system = std::make_unique<qel::TdmSystem>(db->Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
    }
    std::unique_ptr<qel::test::TempDatabase> db;
    std::unique_ptr<qel::TdmSystem> system;
};

Baza& Dane()
{
    static Baza baza;
    return baza;
}

// Opens the list in a module of its own and calculates every row; the rows.
int Wykaz(bool sumy, bool tabela, int rok)
{
    Baza& b = Dane();
    qel::SrodkiProgramContext c;
    c.RokPrzetwarzany = 2026;
    c.MiesiacPrzetwarzany = 6;
    qel::TdmSrodki dm(*b.system, c);
    qel::test::KsiegoweTestowe definicja;
    dm.dmDokumentyKsiegowe = &definicja;
    dm.SetRokSrodkow(rok);
    dm.SetMiesiacSrodkow(6);
    dm.LiczenieTabeli = tabela;
    dm.WykazSrodkow.GetQelDataSetCustomState().WriteAsBoolean("CALCULATE", "SUMY", sumy);
    dm.WykazSrodkowWgStanu("C", false);
    dm.WykazSrodkowOtworz(qel::TQelOpenDataObject());
    int wiersze = 0;
    for (dm.WykazSrodkow.First(); !dm.WykazSrodkow.Eof(); dm.WykazSrodkow.Next()) {
        benchmark::DoNotOptimize(dm.WykazSrodkow.FieldByName("OpisSrodka").AsString());
        benchmark::DoNotOptimize(dm.WykazSrodkow.FieldByName("Wart_ogolem").AsFloat());
        ++wiersze;
    }
    return wiersze;
}

void Pomiar(benchmark::State& state, bool sumy, bool tabela, int rok)
{
    int wiersze = 0;
    for (auto _ : state)
        wiersze = Wykaz(sumy, tabela, rok);
    if (wiersze != kSrodki)
        state.SkipWithError("the list did not hold every asset");
    state.counters["assets"] = wiersze;
}

void BM_AssetListStateFilter(benchmark::State& state) { Pomiar(state, false, false, 2026); }
BENCHMARK(BM_AssetListStateFilter)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_AssetListStateFilter, 1000);

void BM_AssetListWithSums(benchmark::State& state) { Pomiar(state, true, false, 2026); }
BENCHMARK(BM_AssetListWithSums)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_AssetListWithSums, 3000);

void BM_AssetListWithSumsAndProjectionOverTwoYears(benchmark::State& state) { Pomiar(state, true, true, 2028); }
BENCHMARK(BM_AssetListWithSumsAndProjectionOverTwoYears)->Unit(benchmark::kMillisecond)->Iterations(2);
QEL_BENCH_GOAL(BM_AssetListWithSumsAndProjectionOverTwoYears, 6000);

} // namespace

QEL_BENCH_MAIN()
