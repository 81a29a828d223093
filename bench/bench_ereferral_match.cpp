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
    // The registers' bulk, none of it matching the referral but by its keys:
    // numbers 0 .. 10^6 - 1 made of six digit tables.
    const std::string liczby =
        "WITH d AS (SELECT 0 n FROM RDB$DATABASE UNION ALL SELECT 1 FROM RDB$DATABASE UNION ALL SELECT 2 FROM "
        "RDB$DATABASE UNION ALL SELECT 3 FROM RDB$DATABASE UNION ALL SELECT 4 FROM RDB$DATABASE UNION ALL SELECT 5 "
        "FROM RDB$DATABASE UNION ALL SELECT 6 FROM RDB$DATABASE UNION ALL SELECT 7 FROM RDB$DATABASE UNION ALL "
        "SELECT 8 FROM RDB$DATABASE UNION ALL SELECT 9 FROM RDB$DATABASE), "
        "l AS (SELECT a.n + 10 * b.n + 100 * c.n + 1000 * e.n + 10000 * f.n + 100000 * g.n AS i "
        "FROM d a, d b, d c, d e, d f, d g) ";
    s.db.Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, TYPDOWODU, DOWOD) " + liczby +
              "SELECT i + 100000, 'Pacjent', 'Jan', LPAD(CAST(i AS VARCHAR(11)), 11, '9'), '2', 'P' || i FROM l");
    s.db.Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL) " + liczby +
              "SELECT i + 100000, 'Osoba', 'Anna', LPAD(CAST(i AS VARCHAR(7)), 7, '8') FROM l WHERE i < 50000");
    s.db.Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, REGON, REGON14) " + liczby +
              "SELECT i + 100000, 'Firma', LPAD(CAST(i AS VARCHAR(9)), 9, '7'), LPAD(CAST(i AS VARCHAR(14)), 14, '7') "
              "FROM l WHERE i < 20000");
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
QEL_BENCH_GOAL(BM_EReferralMatch, 100);

} // namespace

QEL_BENCH_MAIN()
