// The patients' import of the Administrator over a generated CSV of 200 000
// patients (name, first name, number, town and a phone each) on an embedded
// database: the file read into the text dataset, then the run of the import
// in one transaction, each record through the patients' import module (the
// register's checks, the look-up by number, the patient's row and phone),
// exactly as the window runs it. Goal: 1 000 records a second, so 200 s for
// the run; the figure is the run alone, the reading of the file and the
// database's creation are not in it. Also printed: records a second and the
// process's peak memory. QEL_BENCH_PATIENTS gives a shorter file (the goal
// stays a millisecond a record).
#include "BenchMemory.h"
#include "BenchReporter.h"
#include "QelFirebird.h"
#include "QelImportMapping.h"
#include "QelImportRun.h"
#include "QelTextDataSet.h"
#include "dImportPacjentow.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr int kPatients = 200000;

// The patients of the file: 200 000, or QEL_BENCH_PATIENTS for a shorter run.
int Patients()
{
    const char* n = std::getenv("QEL_BENCH_PATIENTS");
    return n && std::atoi(n) > 0 ? std::atoi(n) : kPatients;
}

std::string WritePatients()
{
    const char* d = std::getenv("TMPDIR");
    const std::string path = std::string(d ? d : "/tmp") + "/bench_import_patients.csv";
    std::ofstream f(path, std::ios::binary);
    f << "NAZWISKO;IMIE;NUMER;MIASTO;TELEFON;KIER\n";
    char line[160];
    for (int i = 1; i <= Patients(); ++i) {
        std::snprintf(line, sizeof line, "Łęcka-%06d;Żaneta;IMP-%06d;Kraków;6%08d;12\n", i, i, i);
        f << line;
    }
    return path;
}

void BM_ImportPatients(benchmark::State& state)
{
    const std::string path = WritePatients();
    for (auto _ : state) {
        state.PauseTiming();
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        qel::test::TempDatabase db(qel::test::DbTarget::Embedded, options);
        qel::TQelTextDataSet input;
        input.FileHeader = true;
        input.QelOpenCSV(path);
        qel::TdmSystem system(db.Db(), {});
        qel::TImportPacjentow import(system, {}, {}, {});
        qel::TQelImportMapping mapping;
        mapping.PlikImportu = &input;
        mapping.SetSchema("[POLACZENIA]\nNAZWISKO=F0\nIMIE=F1\nNUMER=F2\nADRMIEJSCOWOSC=F3\nTELEFONY=F4\n"
                          "KIERUNKOWY=F5\n");
        import.Przygotuj(mapping, {"NAZWISKO", "IMIE", "NUMER", "ADRMIEJSCOWOSC", "TELEFONY", "KIERUNKOWY"},
                         false, false, {});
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
                import.Rekord();
                return true;
            });
        });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        qel::Transaction tr(db.Db(), qel::TransactionOptions{qel::TransactionMode::ReadOnly});
        const long stored = qel::QueryValue(tr, "SELECT COUNT(*) FROM PACJENCI WHERE NUMER STARTING WITH 'IMP-'")
                                .AsInteger();
        const long phones = qel::QueryValue(tr, "SELECT COUNT(*) FROM TELEFONY WHERE TYPDOTYCZY = 'C' AND "
                                                "TELEFON STARTING WITH '6'")
                                .AsInteger();
        tr.Commit();
        if (!remark.empty() || stored != Patients() || phones != Patients())
            state.SkipWithError(("the run did not store every patient (" + std::to_string(stored) + ", " +
                                 std::to_string(phones) + " phones): " + remark)
                                    .c_str());
        std::printf("imported %d patients in %.1f s: %.0f records per second (goal: 1000), peak memory %ld MiB\n",
                    run.Zapisano(), seconds, run.Zapisano() / seconds, qel::bench::PeakMemoryKb() / 1024);
        state.counters["records_per_s"] = run.Zapisano() / seconds;
        state.ResumeTiming();
    }
    std::remove(path.c_str());
}

} // namespace

BENCHMARK(BM_ImportPatients)->Unit(benchmark::kSecond)->Iterations(1);
// 1 000 records a second: a millisecond a patient of the file.
QEL_BENCH_GOAL(BM_ImportPatients, Patients());

QEL_BENCH_MAIN()
