// The stocktaking settlement as its window and printout read it: 2 000
// assets of 2 item rows each, 1 500 of them counted in the month's
// stocktaking (every tenth counted one short), every row calculated,
// filtered by difference range 1 with the empty state.
#include "BenchReporter.h"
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

// Works out stock differences from item rows that agree with the book balances, so the differences
// come from the counting alone. Baza fills the database, Dane shares it, and Rozliczenie makes a
// new TdmSrodki for each pass, sets the filter, opens the settlement and walks through it. The row
// count proves the result: 2000 - 1500 assets not counted plus 1500 / 10 counted short make 650. A
// change to the fill has to keep that sum in step.
constexpr int kSrodki = 2000;
constexpr int kPoliczone = 1500;

struct Baza {
    Baza()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction tr(db->Db());
        qel::Statement(tr, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL) VALUES (1, 'Poradnia', 'POZ')").Execute();
        qel::Statement(tr, "INSERT INTO KLASYFIKACJASRODKOW (GRUPA, KST, NAZWA) VALUES ('6', '669', 'Urządzenia')")
            .Execute();
        // Year 2026 and month 6 are the values Rozliczenie puts in its parameters, so the two
        // places must agree.
        qel::Statement(tr, "INSERT INTO INWENTARYZACJASRODKOW (KLUCZ, ZAKLAD, ROK, MIESIAC, NR_DOKUM, TYPSRODKOW) "
                           "VALUES (1, 1, 2026, 6, '              1', 'S')")
            .Execute();
        qel::Statement indeks(tr, "INSERT INTO INDEKS (KLUCZ, TYP, NAZWA, GRUPA, SWW) VALUES (?, 'S', ?, '6', '669')");
        // The balances equal the sums of the two item rows written below: 12000 + 0 and 0 +
        // 666.68, with quantity 2 + 0.
        qel::Statement srodek(
            tr, "INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, STAN, ZAKLAD, ILOSC, WART_BIEZACA, "
                "AMORT_BIEZACA, WART_BIEZACA1, AMORT_BIEZACA1) VALUES (?, ?, ?, '0', 'C', 1, 2, 12000, 666.68, "
                "12000, 666.68)");
        qel::Statement dok(tr, "INSERT INTO DOKUMENTYSRODKOW (KLUCZ, ZAKLAD, ROK, MIESIAC, TYP_NALICZENIA, NR_DOKUM, "
                               "DATA_WYST, TYP_DOKUM) VALUES (?, 1, ?, ?, ?, ?, ?, 'OT')");
        qel::Statement poz(tr, "INSERT INTO POZYCJEDOKSRODKOW (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEK, "
                               "SRODEKWEWIDENCJI, ILOSC, WPRZYCHOD, APRZYCHOD, WPRZYCHOD1, APRZYCHOD1) "
                               "VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?)");
        // The book side is fixed at quantity 2 and value 11333.32, which is 12000 - 666.68; the
        // counted quantity comes as a parameter.
        qel::Statement inw(tr, "INSERT INTO POZYCJEINWSRODKOW (DOKUMENT, POZYCJA, SRODEKWEWIDENCJI, ILOSC, EWIDENCJA, "
                               "WARTOSC, AMORTYZACJA) VALUES (1, ?, ?, ?, 2, 11333.32, 666.68)");
        int klucz = 0;
        for (int s = 1; s <= kSrodki; ++s) {
            indeks.SetParams({qel::Variant(s), qel::Variant("Środek " + std::to_string(s))});
            indeks.Execute();
            srodek.SetParams({qel::Variant(s), qel::Variant(s), qel::Variant("ST/" + std::to_string(s))});
            srodek.Execute();
            for (int m = 0; m < 2; ++m) {
                // The key runs on across assets, since it identifies the document: asset s gets
                // documents 2s - 1 and 2s, and the last is 4000.
                ++klucz;
                // The first round writes the receipt of 10 December 2025 with quantity 2 and
                // 12000.00, the second the write-off of 28 January 2026 with quantity 0 and
                // 666.68. Both lie before the June stocktaking.
                const bool przyjecie = m == 0;
                const int rok = przyjecie ? 2025 : 2026, miesiac = przyjecie ? 12 : 1;
                const std::string typ = przyjecie ? "P" : "A";
                dok.SetParams({qel::Variant(klucz), qel::Variant(rok), qel::Variant(miesiac), qel::Variant(typ),
                               qel::Variant(std::to_string(klucz)),
                               qel::Variant::FromDateTime(qel::EncodeDate(rok, miesiac, przyjecie ? 10 : 28))});
                dok.Execute();
                const double w = przyjecie ? 12000.00 : 0.0, a = przyjecie ? 0.0 : 666.68;
                poz.SetParams({qel::Variant(klucz), qel::Variant(typ), qel::Variant(s), qel::Variant(s),
                               qel::Variant(przyjecie ? 2 : 0), qel::Variant(w), qel::Variant(a), qel::Variant(w),
                               qel::Variant(a)});
                poz.Execute();
            }
            if (s <= kPoliczone) {
                // Asset 10 is counted as 1 against 2 on the books and gives a difference; asset 11
                // is counted as 2 and gives none. Assets from 1501 on get no row here.
                inw.SetParams({qel::Variant(s), qel::Variant(s), qel::Variant(s % 10 == 0 ? 1 : 2)});
                inw.Execute();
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
    // Built on the first call and kept, so later passes read the same rows.
    static Baza baza;
    return baza;
}

// Opens the settlement in a module of its own and calculates every row
// passing the filter; the rows.
int Rozliczenie()
{
    Baza& b = Dane();
    qel::SrodkiProgramContext c;
    c.RokPrzetwarzany = 2026;
    c.MiesiacPrzetwarzany = 6;
    // A module local to the call means that no dataset left open by an earlier pass can shorten
    // the next one.
    qel::TdmSrodki dm(*b.system, c);
    dm.RozlInwentWgStanu("", true);
    qel::TQelOpenDataObject o;
    o.FieldByName("RokInwent").SetAsInteger(2026);
    o.FieldByName("MiesiacInwent").SetAsInteger(6);
    o.FieldByName("ZakresRoznicInwent").SetAsInteger(1);
    dm.RozliczenieInwentOtwarcie(o);
    int wiersze = 0;
    for (dm.RozliczenieInwent.First(); !dm.RozliczenieInwent.Eof(); dm.RozliczenieInwent.Next()) {
        // The two values are used nowhere else; DoNotOptimize keeps the reads from being optimised
        // away.
        benchmark::DoNotOptimize(dm.RozliczenieInwent.FieldByName("Niedobory").AsFloat());
        benchmark::DoNotOptimize(dm.RozliczenieInwent.FieldByName("OpisKlasyfikacji").AsString());
        ++wiersze;
    }
    return wiersze;
}

void BM_AssetSettlementDifferences(benchmark::State& state)
{
    int wiersze = 0;
    for (auto _ : state)
        wiersze = Rozliczenie();
    // Not counted, and every tenth counted one short.
    if (wiersze != kSrodki - kPoliczone + kPoliczone / 10)
        state.SkipWithError("the settlement did not hold the rows expected");
    state.counters["rows"] = wiersze;
}
BENCHMARK(BM_AssetSettlementDifferences)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_AssetSettlementDifferences, 3000);

} // namespace

QEL_BENCH_MAIN()
