// The visits import of the Administrator over a generated CSV of 100 000
// visits (10 000 patients, each on 10 days one after another, one doctor,
// one office) on an embedded database: the file read into the text dataset,
// then the run of the import in one transaction, each record through the
// visits' import module exactly as the window runs it (the patient and the
// doctor found, the rerun check, a new stay, visit 1 numbered in the office's
// book, all under the record's savepoint). Goal: 300 records a second, so
// about 333 s for the run; the figure is the run alone, the reading of the
// file and the database's creation are not in it. Also printed: records a
// second and the process's peak memory. QEL_BENCH_VISITS gives a shorter
// file (the goal stays 300 records a second).
#include "BenchMemory.h"
#include "BenchReporter.h"
#include "QelDates.h"
#include "QelFirebird.h"
#include "QelImportMapping.h"
#include "QelImportRun.h"
#include "QelTextDataSet.h"
#include "dImportPrzychodni.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr int kVisits = 100000;
constexpr int kPatients = 10000;

// The visits of the file: 100 000, or QEL_BENCH_VISITS for a shorter run.
int Visits()
{
    const char* n = std::getenv("QEL_BENCH_VISITS");
    return n && std::atoi(n) > 0 ? std::atoi(n) : kVisits;
}

std::string WriteVisits()
{
    const char* d = std::getenv("TMPDIR");
    const std::string path = std::string(d ? d : "/tmp") + "/bench_import_visits.csv";
    std::ofstream f(path, std::ios::binary);
    f << "NAZWISKO;IMIE;PESEL;NUMER;DATA;LEKARZ\n";
    char line[160];
    for (int i = 0; i < Visits(); ++i) {
        const std::string day = qel::FormatDateTime("yyyy-mm-dd", qel::EncodeDate(2026, 1, 1) + i / kPatients);
        std::snprintf(line, sizeof line, "Wizytowa-%05d;Łucja;;WZ-%05d;%s;L-1\n", i % kPatients + 1,
                      i % kPatients + 1, day.c_str());
        f << line;
    }
    return path;
}

void BM_ImportVisits(benchmark::State& state)
{
    const std::string path = WriteVisits();
    for (auto _ : state) {
        state.PauseTiming();
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        qel::test::TempDatabase db(qel::test::DbTarget::Embedded, options);
        {
            qel::Transaction tr(db.Db());
            qel::ExecuteSql(tr, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (500, 'Dozodor ogólny', 'P')");
            qel::ExecuteSql(tr, "INSERT INTO OSOBY (KLUCZ, NUMER) VALUES (120, 'L-1')");
            char numer[16];
            for (int i = 1; i <= kPatients; ++i) {
                std::snprintf(numer, sizeof numer, "WZ-%05d", i);
                qel::ExecuteSql(tr,
                                "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, NUMER) VALUES (?, 'Wizytowa', "
                                "'Łucja', ?)",
                                {qel::Variant(std::int64_t(1000 + i)), qel::Variant(std::string(numer))});
            }
            tr.Commit();
        }
        qel::TQelTextDataSet input;
        input.FileHeader = true;
        input.QelOpenCSV(path);
        qel::TdmSystem system(db.Db(), {});
        qel::TdmImportWizyt wizyty(system, 120);
        wizyty.UstawDozodor(500);
        qel::TQelImportMapping mapping;
        mapping.PlikImportu = &input;
        mapping.SetSchema("[POLACZENIA]\nPC.NAZWISKO=F0\nPC.IMIE=F1\nPC.PESEL=F2\nPC.NUMER=F3\nRC.PRZ_DATA=F4\n"
                          "RC.LEKARZ_ID=F5\n");
        const std::vector<std::string> targets{"PC.NAZWISKO", "PC.IMIE",     "PC.PESEL",
                                               "PC.NUMER",    "RC.PRZ_DATA", "RC.LEKARZ_ID"};
        qel::TQelImportRun run;
        run.SkokZapisano = 1000;
        std::string remark;
        run.OnRemark = [&](const std::string& t) {
            if (remark.empty())
                remark = t;
        };
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        system.RunTransaction([&] {
            run.Run(input, [&](qel::TQelClientDataSet&) {
                wizyty.Rekord(mapping, targets);
                return true;
            });
        });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        qel::Transaction tr(db.Db(), qel::TransactionOptions{qel::TransactionMode::ReadOnly});
        const long stored = qel::QueryValue(tr, "SELECT COUNT(*) FROM RUCHPRZYCHODNI WHERE ZAKLAD = 500 AND "
                                                "NUMER IS NOT NULL")
                                .AsInteger();
        const long stays = qel::QueryValue(tr, "SELECT COUNT(*) FROM POBYTY WHERE ZGL_ZAKLAD = 500").AsInteger();
        tr.Commit();
        if (!remark.empty() || stored != Visits() || stays != Visits())
            state.SkipWithError(("the run did not store every visit (" + std::to_string(stored) + ", " +
                                 std::to_string(stays) + " stays): " + remark)
                                    .c_str());
        std::printf("imported %d visits in %.1f s: %.0f records per second (goal: 300), peak memory %ld MiB\n",
                    run.Zapisano(), seconds, run.Zapisano() / seconds, qel::bench::PeakMemoryKb() / 1024);
        state.counters["records_per_s"] = run.Zapisano() / seconds;
        state.ResumeTiming();
    }
    std::remove(path.c_str());
}

} // namespace

BENCHMARK(BM_ImportVisits)->Unit(benchmark::kSecond)->Iterations(1);
// 300 records a second: 10 ms for every 3 visits of the file.
QEL_BENCH_GOAL(BM_ImportVisits, Visits() * 10 / 3);

QEL_BENCH_MAIN()
