// The matching of a downloaded e-referral to the registers on the embedded
// database made by the updater's scripts, over 1 million patients, 50 000
// persons and 20 000 firms: the patient and guardian by identifier, the
// doctor by NPWZ, the firm by REGON and the own unit by code VII, each with
// its record shown (milliseconds per matching; the goal: under 100 ms).
#include "BenchReporter.h"
#include "QelUserInteraction.h"
#include "support/StanowiskoPobrania.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace qel;

void BM_EReferralMatch(benchmark::State& state)
{
    qel::test::StanowiskoPobrania s;
    // The registers' bulk, none of it matching the referral but by its keys.
    s.db.Exec("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < 1000000) DO BEGIN "
              "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, TYPDOWODU, DOWOD) VALUES (:i + 100000, 'Pacjent', "
              "'Jan', LPAD(:i, 11, '9'), '2', 'P' || :i); i = i + 1; END END");
    s.db.Exec("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < 50000) DO BEGIN "
              "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (:i + 100000, 'Osoba', 'Anna', "
              "LPAD(:i, 7, '8')); i = i + 1; END END");
    s.db.Exec("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < 20000) DO BEGIN "
              "INSERT INTO FIRMY (KLUCZ, NAZWA, REGON, REGON14) VALUES (:i + 100000, 'Firma', LPAD(:i, 9, '7'), "
              "LPAD(:i, 14, '7')); i = i + 1; END END");
    auto obj = s.Obiekt();
    SetUserInteraction(std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true));
    s.fake.Reply(qel::test::OdpowiedzDoRealizacji(qel::test::PrzykladSkierowania("skierowanie_specjalistyka.xml")));
    if (!obj->Pobierz("KLUCZ1", "", "", "")) {
        state.SkipWithError("the download failed");
        return;
    }
    double total = 0;
    int n = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        obj->FPacjent = obj->FOpiekun = obj->FLekarz = obj->FFirma = obj->FZaklad = -1;
        obj->Dopasuj();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++n;
        if (obj->FPacjent != 1000 || obj->FLekarz != 100 || obj->FFirma != 1 || obj->FZaklad != 10)
            state.SkipWithError("the referral was not matched");
    }
    state.counters["ms_per_matching"] = n ? total / n : 0;
    SetUserInteraction(nullptr);
}
BENCHMARK(BM_EReferralMatch)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
