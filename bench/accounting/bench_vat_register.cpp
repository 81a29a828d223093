// The VAT register of one large document: 200 VAT lines over 5 rates and 3
// VAT periods collected into the register of a new purchase and saved with
// it, then the register corrected (a new version reversing it) and saved.
// Printed: milliseconds of each.
#include "BenchReporter.h"
#include "QelDates.h"
#include "QelFirebird.h"
#include "RoczneDaneFinansowe.h"
#include "dDokumentyKsiegowe.h"
#include "dRejestryVAT.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kRok = 2026;
constexpr int kLinie = 200;

struct Baza {
    Baza()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        {
            qel::Transaction tr(db->Db());
            qel::ExecuteSql(tr,
                            "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES (1, 2026, 'Z', "
                            "'FZ', 'Faktury zakupu')",
                            {});
            tr.Commit();
        }
        system = std::make_unique<qel::TdmSystem>(db->Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
        qel::SetDmSystem(system.get());
        roczne = std::make_unique<qel::TRoczneDaneFinansowe>(*system, 0, kRok, nullptr);
        qel::KontekstDokumentowKsiegowych k;
        k.Today = [] { return qel::EncodeDate(kRok, 3, 15); };
        modul = std::make_unique<qel::TdmDokumentyKsiegowe>(*system, k);
        modul->UstawObiektyModulu(1, roczne.get());
        modul->SetMiesiac(3);
    }
    std::unique_ptr<qel::test::TempDatabase> db;
    std::unique_ptr<qel::TdmSystem> system;
    std::unique_ptr<qel::TRoczneDaneFinansowe> roczne;
    std::unique_ptr<qel::TdmDokumentyKsiegowe> modul;
    std::int64_t dokument = 0;
};

Baza& Dane()
{
    static Baza baza;
    return baza;
}

double Ms(std::chrono::steady_clock::time_point od)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - od).count();
}

void BM_VatRegisterSave(benchmark::State& state)
{
    Baza& b = Dane();
    const char* stawki[] = {"A", "B", "C", "D", "E"};
    double ms = 0;
    for (auto _ : state) {
        const auto od = std::chrono::steady_clock::now();
        b.modul->SetKluczDokumentu(0);
        qel::TdmRejestryVAT& r = b.modul->RejestryVAT();
        for (int i = 0; i < kLinie; ++i)
            r.DoRejestruVAT(kRok, 1 + i % 3, kRok, stawki[i % 5], "P", "ZP", "", qel::Decimal(10000 + i, 2),
                            qel::Decimal(2300 + i, 2), qel::Decimal(12300 + 2 * i, 2), qel::Decimal(40, 0),
                            qel::Decimal(0, 2));
        b.modul->DokumentyZapisz();
        ms = Ms(od);
        b.dokument = b.modul->KluczDokumentu();
    }
    if (b.modul->RejestryVAT().PozycjeRejestruVAT.RecordCount() != 15)
        state.SkipWithError("the register does not hold 15 items");
    state.counters["ms"] = ms;
    std::printf("ms to collect and save 200 VAT lines: %.1f (goal: under 300)\n", ms);
}
BENCHMARK(BM_VatRegisterSave)->Unit(benchmark::kMillisecond)->Iterations(1);
QEL_BENCH_GOAL(BM_VatRegisterSave, 300);

void BM_VatRegisterCorrection(benchmark::State& state)
{
    Baza& b = Dane();
    double ms = 0;
    for (auto _ : state) {
        const auto od = std::chrono::steady_clock::now();
        qel::TdmRejestryVAT& r = b.modul->RejestryVAT();
        b.system->RunTransaction([&] {
            r.KorektaRejestru(b.dokument, kRok, 4, qel::EncodeDate(kRok, 4, 2));
            r.RejestryVatZapisz(kRok, 4, qel::EncodeDate(kRok, 4, 2));
        });
        ms = Ms(od);
    }
    if (b.modul->RejestryVAT().OstatnieLp() != 15)
        state.SkipWithError("the correction does not hold 15 items");
    state.counters["ms"] = ms;
    std::printf("ms to correct and save the register: %.1f (goal: under 300)\n", ms);
}
BENCHMARK(BM_VatRegisterCorrection)->Unit(benchmark::kMillisecond)->Iterations(1);
QEL_BENCH_GOAL(BM_VatRegisterCorrection, 300);

} // namespace

QEL_BENCH_MAIN()
