// Saving new accounting documents as an invoice form does, one after
// another: 1 000 new invoices of one register that already holds 50 000
// documents in the month, each made with its defaults, numbered under its
// series' lock, checked and saved in a transaction of its own. Printed:
// milliseconds per document.
#include "BenchReporter.h"
#include "QelClientDataSet.h"
#include "QelDates.h"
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

// The SQL below repeats the year 2026 and the month 3 as literals, so changing kRok alone would
// move the dates but leave the stored rows in the old year.
constexpr int kRok = 2026;
constexpr int kZapisane = 50000;
constexpr int kNowe = 1000;

struct Baza {
    Baza()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        {
            // The inner block ends the loading transaction before the statistics are refreshed and
            // the system object is built.
            qel::Transaction tr(db->Db());
            qel::ExecuteSql(tr,
                            "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES (1, 2026, 'F', "
                            "'FV', 'Faktury sprzedaży')",
                            {});
            qel::Statement dokument(tr, "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, VATROK, "
                                        "VATMIESIAC, TYP, TYP_DOKUM, NR_DOKUM, FIRMA, DATA_REJ, DATA_WYST, DATA_SPRZ, "
                                        "DATA_OTRZ, DATA_PLAT, RAZEM) VALUES (?, 1, 2026, 3, 2026, 3, 'F', 'FV', ?, 5, "
                                        "?, ?, ?, ?, ?, 123.45)");
            for (int i = 0; i < kZapisane; ++i) {
                const std::string n = std::to_string(i + 1);
                // March has 31 days, so 1 + i % 31 is a valid day for any i: i = 30 gives the 31st
                // and i = 31 starts again at the 1st.
                const qel::Variant data = qel::Variant::FromDateTime(qel::EncodeDate(kRok, 3, 1 + i % 31));
                // Numbers are right-aligned in 15 characters, so i = 0 stores 14 spaces and "1".
                // The check after the timed loop builds its expected number the same way.
                dokument.SetParams({qel::Variant(i + 1), qel::Variant(std::string(15 - n.size(), ' ') + n), data,
                                    data, data, data, data});
                dokument.Execute();
            }
            // Keys 1 to 50 000 were written by hand, so the generator is moved past them.
            // Otherwise a new document could be given a key already taken.
            qel::ExecuteSql(tr, "ALTER SEQUENCE GEN_DOKUMENTYKSIEGOWE RESTART WITH 100000", {});
            tr.Commit();
        }
        qel::bench::IndexStatistics(db->Db());
        system = std::make_unique<qel::TdmSystem>(db->Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
        qel::SetDmSystem(system.get());
        roczne = std::make_unique<qel::TRoczneDaneFinansowe>(*system, 0, kRok, nullptr);
    }
    // Members are destroyed in reverse order: the yearly data goes first, then the system it was
    // built on, then the database under both.
    std::unique_ptr<qel::test::TempDatabase> db;
    std::unique_ptr<qel::TdmSystem> system;
    std::unique_ptr<qel::TRoczneDaneFinansowe> roczne;
};

Baza& Dane()
{
    // Built on the first call, which the benchmark makes before it starts its clock.
    static Baza baza;
    return baza;
}

void BM_DocumentSave(benchmark::State& state)
{
    Baza& b = Dane();
    qel::KontekstDokumentowKsiegowych k;
    // A fixed day keeps the run in the month of the stored documents, whatever the real date is.
    k.Today = [] { return qel::EncodeDate(kRok, 3, 15); };
    qel::TdmDokumentyKsiegowe modul(*b.system, k);
    modul.UstawObiektyModulu(1, b.roczne.get());
    modul.SetMiesiac(3);
    std::string ostatni;
    const auto poczatek = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < kNowe; ++i) {
            // Key 0 is set again before every save, so each turn makes another document instead of
            // saving the previous one again.
            modul.SetKluczDokumentu(0);
            modul.DokumentyKsiegowe.FieldByName("FIRMA").SetAsInteger(5);
            modul.DokumentyKsiegowe.FieldByName("RAZEM").SetAsFloat(100 + i);
            modul.DokumentyZapisz();
        }
        ostatni = modul.DokumentyKsiegowe.FieldByName("NR_DOKUM").AsString();
    }
    // With one iteration this is 50 000 + 1 000 = 51 000, padded with ten spaces. A skipped or
    // repeated number would end the series elsewhere and mark the run as failed.
    const std::string oczekiwany = std::to_string(kZapisane + kNowe * static_cast<int>(state.iterations()));
    if (ostatni != std::string(15 - oczekiwany.size(), ' ') + oczekiwany)
        state.SkipWithError(("the last number was '" + ostatni + "'").c_str());
    state.counters["documents"] = kNowe;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - poczatek).count() /
                      (static_cast<double>(kNowe) * static_cast<double>(state.iterations()));
    state.counters["ms_per_document"] = ms;
    std::printf("ms per document: %.3f (goal: under 30)\n", ms);
}
BENCHMARK(BM_DocumentSave)->Unit(benchmark::kMillisecond)->Iterations(1);
// 1 000 documents at under 30 ms each.
QEL_BENCH_GOAL(BM_DocumentSave, 30000);

} // namespace

QEL_BENCH_MAIN()
