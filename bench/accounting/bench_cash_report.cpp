// A cash report kept entry by entry: 2 000 receipts and payments saved one
// after another into one report, a third of them with VAT taken off and some
// in a foreign currency, each saving its own booking lines and the report's
// totals; then one entry's amount changed and one entry deleted. Printed:
// milliseconds per entry.
#include "BenchReporter.h"
#include "QelClientDataSet.h"
#include "QelDates.h"
#include "QelFieldValues.h"
#include "QelFirebird.h"
#include "RoczneDaneFinansowe.h"
#include "dDokumentyKsiegowe.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// The SQL below repeats the year as a literal, so the two must change together.
constexpr int kRok = 2026;
// The key of the one report row inserted below; the module opens the report by it.
constexpr int kRaport = 1;
constexpr int kPozycje = 2000;

// Prepares the least a cash report needs: a chart with accounts 100 and 221, a definition that
// points to them through KLUCZE and KLUCZE_VAT, and one report of March whose totals all start at
// zero. Totals seen later therefore come from the entries saved.
struct Baza {
    Baza()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        {
            // The inner block ends this transaction before the statistics are taken and the system
            // object is built.
            qel::Transaction tr(db->Db());
            for (const char* sql :
                 {"INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS) "
                  "VALUES (1, 2026, 'P', 'S', '', 'Plan', NULL, NULL)",
                  "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS) "
                  "VALUES (10, 2026, 'K', 'S', '100', 'Kasa', 1, 'A')",
                  "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS) "
                  "VALUES (11, 2026, 'K', 'S', '221', 'VAT', 1, 'A')",
                  "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA, KLUCZE, KLUCZE_VAT, "
                  "ODEJMOWAC_VAT) VALUES (1, 2026, 'K', 'KR', 'Raport kasowy', ';000010;', ';000011;', 'T')",
                  "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, TYP_DOKUM, NR_DOKUM, DATA_REJ, "
                  "DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, WINIEN, MA, WPLATY, WYPLATY, WPLATY_VAT, WYPLATY_VAT) "
                  "VALUES (1, 1, 2026, 3, 'K', 'KR', '1', '2026-03-10', '2026-03-10', '2026-03-10', '2026-03-10', "
                  "'2026-03-10', 0, 0, 0, 0, 0, 0)"})
                qel::ExecuteSql(tr, sql, {});
            tr.Commit();
        }
        qel::bench::IndexStatistics(db->Db());
        system = std::make_unique<qel::TdmSystem>(db->Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
        qel::SetDmSystem(system.get());
        roczne = std::make_unique<qel::TRoczneDaneFinansowe>(*system, 0, kRok, nullptr);
    }
    // Destroyed in reverse order: the yearly data first, then the system object, and the database
    // last.
    std::unique_ptr<qel::test::TempDatabase> db;
    std::unique_ptr<qel::TdmSystem> system;
    std::unique_ptr<qel::TRoczneDaneFinansowe> roczne;
};

void BM_CashReport(benchmark::State& state)
{
    // Built here, before the clock starts, so writing the schema and the first rows is not part of
    // the result.
    Baza b;
    qel::KontekstDokumentowKsiegowych k;
    k.Today = [] { return qel::EncodeDate(kRok, 3, 15); };
    qel::TdmDokumentyKsiegowe modul(*b.system, k);
    // 1 is the key of the definition inserted by Baza; the month set next is likewise the report's
    // own.
    modul.UstawObiektyModulu(1, b.roczne.get());
    modul.SetMiesiac(3);
    modul.SetOtwarcieDlaKasyBanku(true);
    // The month, the cash and bank mode and the document key are all set before the entries are
    // opened on the next line.
    modul.SetKluczDokumentu(kRaport);
    modul.DedaRereOtwarcie(kRaport);
    // A reference to the module's own dataset: values set through e are the ones DedaRereZapisz
    // saves.
    qel::TQelClientDataSet& e = modul.DokumentyKasyBanku;
    const auto poczatek = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < kPozycje; ++i) {
            modul.DedaRereAppend();
            e.FieldByName("TYP").SetAsString(i % 2 ? "Y" : "W");
            // Entries 0, 7, 14 and so on, 286 in all, give a currency amount and a rate of 4.5000
            // and leave KWOTA unset. The others set KWOTA alone, from 123.01 for i = 1 up to
            // 142.99 for i = 1999.
            if (i % 7 == 0) {
                e.FieldByName("WLT_KRAJ").SetAsString("EUR");
                e.FieldByName("WLT_KURS").SetValue(qel::Variant(qel::Decimal(45000, 4)));
                e.FieldByName("WLT_RAZEM").SetValue(qel::Variant(qel::Decimal(1000 + i, 2)));
            } else {
                e.FieldByName("KWOTA").SetValue(qel::Variant(qel::Decimal(12300 + i, 2)));
            }
            // 23.00 for every third entry and an explicit zero for the rest. Entries 0, 21, 42 and
            // so on are both in a foreign currency and with VAT.
            e.FieldByName("VAT").SetValue(qel::Variant(qel::Decimal(i % 3 == 0 ? 2300 : 0, 2)));
            // Saved inside the loop, one entry at a time, while the report keeps growing; saving
            // them in one batch would measure something else.
            modul.DedaRereZapisz();
        }
        e.First();
        // The row must be in edit state before its field is changed.
        e.Edit();
        e.FieldByName("KWOTA").SetValue(qel::Variant(qel::Decimal(15000, 2)));
        modul.DedaRereZapisz();
        e.Last();
        modul.DedaRereUsun();
    }
    // The divisor counts the 2 000 appended entries, the one changed and the one deleted, so the
    // figure is an average over 2 002 operations.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - poczatek).count() /
                      (static_cast<double>(kPozycje + 2) * static_cast<double>(state.iterations()));
    // 2 000 appended less one deleted leaves 1 999. This holds for a single pass: a second would
    // add to the same report, which is why the iterations are fixed at 1.
    if (e.RecordCount() != kPozycje - 1)
        state.SkipWithError(("the report holds " + std::to_string(e.RecordCount()) + " entries").c_str());
    state.counters["entries"] = kPozycje;
    state.counters["ms_per_entry"] = ms;
    std::printf("ms per cash entry: %.3f (goal: under 20)\n", ms);
}
BENCHMARK(BM_CashReport)->Unit(benchmark::kMillisecond)->Iterations(1);
// 2 002 saves at under 20 ms each.
QEL_BENCH_GOAL(BM_CashReport, 40040);

} // namespace

QEL_BENCH_MAIN()
