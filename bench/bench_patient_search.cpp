// The patient look-up a registration desk waits for, over 1 000 000
// patients on the embedded engine: a search by PESEL (the whole number
// typed) and by the beginning of a surname typed in lower case, each with the
// statement the search builds; the surname search reads the first 50 rows
// of its list, as the look-up's first screen needs them. The median of the
// repetitions is the figure (goal: PESEL below 50 ms, surname below 300 ms).
// QEL_BENCH_PATIENTS_SCALE (0 < s <= 1, default 1) shrinks the register.
#include "BenchReporter.h"
#include "BenchNumbers.h"
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "QelOpenData.h"
#include "dPacjenci.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using qel::Variant;

std::int64_t Patients() { return static_cast<std::int64_t>(1000000 * qel::bench::Scale("QEL_BENCH_PATIENTS_SCALE", 1)); }

// Surnames from two syllables and an ending: 400 surnames of about 2 500
// patients each at full size, so a typed beginning of a surname matches a
// few thousand rows, as a common one does in a large register.
constexpr const char* kFirst = "KowNowLewZieSzyWojKamDabKozJanMazKwiKraKacPioGraZajPawMicKro";
constexpr const char* kSecond = "alkickinseczowiarcustembolaierysxantorneldubrapsezyitounkolb";

qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        const auto start = std::chrono::steady_clock::now();
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction t(made->Db());
        qel::ExecuteSql(t,
                        "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, ADRULICA) SELECT I, "
                        "SUBSTRING(CAST(? AS VARCHAR(60)) FROM MOD(I, 20) * 3 + 1 FOR 3) || "
                        "SUBSTRING(CAST(? AS VARCHAR(60)) FROM MOD(I / 20, 20) * 3 + 1 FOR 3) "
                        "|| 'ski', 'Imie' || MOD(I, 300), LPAD(I, 11, '0'), 'Ulica ' || MOD(I, 700) FROM " +
                            qel::bench::Numbers(Patients()) + " WHERE I BETWEEN 1 AND ?",
                        {Variant(std::string(kFirst)), Variant(std::string(kSecond)), Variant(Patients())});
        t.Commit();
        // Fresh index statistics, as a register that grew over the years has.
        qel::bench::IndexStatistics(made->Db());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%lld patients made in %.1f s\n", static_cast<long long>(Patients()), seconds);
        return made;
    }();
    return *db;
}

qel::ZapytaniePacjentow Search(const char* field, const std::string& value, const char* kind = nullptr)
{
    qel::TQelOpenDataObject w;
    w.SetState("SZUKANIE");
    w.FieldByName(field).SetValue(Variant(value));
    if (kind)
        w.FieldByName("Rodzaj").SetValue(Variant(std::string(kind)));
    w.FieldByName("Aktywnosc").SetValue(Variant(std::string("T")));
    return qel::BudujSzukaniePacjentow(w, {});
}

// Runs the statement and reads at most `rows` rows; the number read.
int Read(qel::Connection& db, const qel::ZapytaniePacjentow& z, int rows)
{
    qel::Transaction t(db, {qel::TransactionMode::ReadOnly});
    qel::Statement s(t, z.Sql);
    s.SetParams(z.Params);
    qel::ResultSet r = s.Open();
    int read = 0;
    while (read < rows && r.Next())
        ++read;
    r.Close();
    t.Commit();
    return read;
}

void BM_PeselLookUp(benchmark::State& state)
{
    qel::Connection& db = Database().Db();
    std::int64_t i = 0;
    for (auto _ : state) {
        i = (i + 7919) % Patients();
        char pesel[24];
        std::snprintf(pesel, sizeof pesel, "%011lld", static_cast<long long>(i + 1));
        const int found = Read(db, Search("Pozostale", pesel, "PESEL"), 50);
        if (found != 1)
            state.SkipWithError("the PESEL was not found once");
    }
}

void BM_SurnamePrefixFirst50(benchmark::State& state)
{
    qel::Connection& db = Database().Db();
    static const char* const typed[] = {"kowal", "nowic", "ziein", "mazit", "graar", "pawem"};
    std::size_t i = 0;
    for (auto _ : state) {
        const int found = Read(db, Search("NazwiskoImie", typed[i++ % std::size(typed)]), 50);
        if (found != 50)
            state.SkipWithError("fewer than 50 rows");
    }
}

} // namespace

BENCHMARK(BM_PeselLookUp)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);
QEL_BENCH_GOAL(BM_PeselLookUp, 50);
BENCHMARK(BM_SurnamePrefixFirst50)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(12)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
QEL_BENCH_GOAL(BM_SurnamePrefixFirst50, 300);

QEL_BENCH_MAIN_OVER_STATISTICS()
