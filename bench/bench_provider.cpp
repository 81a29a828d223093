// Client datasets over the Firebird provider against the bare query: 100 000
// rows opened and browsed, 10 000 changes posted and applied. Prints the time
// ratios and the memory a row of an open dataset takes.
#include "BenchReporter.h"
#include "QelClientDataSet.h"
#include "QelFirebird.h"
#include "QelSqlProvider.h"
#include "dDataBase.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Compares the client dataset with plainer Firebird access on one table: all rows read in three
// ways, then the first 10 000 rows changed in two ways. main creates the table in a temporary
// directory, runs the benchmarks, prints ratios of their times and last measures heap use on the
// same database. Each benchmark makes its own connection before its timed loop and relies on
// DatabasePath() being set already. The full reads report an error when they do not see kRows
// rows, so the update benchmarks must not add or remove any.
constexpr int kRows = 100000;
constexpr int kChanges = 10000;
// The reading loops go over a literal 5 fields, so a column added here has to be added to those
// loops too.
const char* kSelect = "SELECT ID, NAME, AMOUNT, CREATED, NOTE FROM T ORDER BY ID";

std::string& DatabasePath() {
    static std::string path;
    return path;
}

std::unique_ptr<qel::Connection> Connect() {
    qel::ConnectionOptions o;
    o.database = DatabasePath();
    auto c = std::make_unique<qel::Connection>(o);
    c->Connect();
    return c;
}

void CreateDatabase() {
    qel::ConnectionOptions o;
    o.database = DatabasePath();
    qel::Connection c(o);
    qel::CreateDatabaseOptions create;
    create.forcedWrites = false;
    c.CreateDatabase(create);
    c.ExecuteImmediate("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40), AMOUNT NUMERIC(15,2), "
                       "CREATED TIMESTAMP, NOTE VARCHAR(20))");
    qel::Transaction tr(c);
    qel::Statement ins(tr, "INSERT INTO T (ID, NAME, AMOUNT, CREATED, NOTE) VALUES (?, ?, ?, ?, ?)");
    // Row 4 gets AMOUNT 2.0, CREATED 45000.504 and a note. Rows 0, 3, 6 and so on have a null
    // NOTE, so nulls are part of the reading. The step of 1/1000 day puts rows 86.4 seconds apart.
    for (int i = 0; i < kRows; ++i) {
        ins.SetParams({qel::Variant(i), qel::Variant("Pacjent numer " + std::to_string(i)),
                       qel::Variant(i * 0.5), qel::Variant::FromDateTime(45000.5 + i / 1000.0),
                       i % 3 ? qel::Variant("uwagi") : qel::Variant()});
        ins.Execute();
    }
    tr.Commit();
}

void BM_BareFetch(benchmark::State& state) {
    auto c = Connect();
    for (auto _ : state) {
        // Starting the transaction, preparing the statement and committing are inside the loop, so
        // the time covers the whole query and not just the fetch.
        qel::Transaction tr(*c, {qel::TransactionMode::ReadOnly});
        qel::Statement st(tr, kSelect);
        qel::ResultSet rs = st.Open();
        std::size_t n = 0;
        while (rs.Next()) {
            for (unsigned i = 0; i < 5; ++i) {
                qel::Variant v = rs.Value(i);
                benchmark::DoNotOptimize(v);
            }
            ++n;
        }
        tr.Commit();
        if (n != kRows) state.SkipWithError("row count");
    }
}

// The bare query of the session layer: rows read in full, then walked.
void BM_SessionQuery(benchmark::State& state) {
    qel::TdmDataBase session;
    qel::ConnectionOptions o;
    o.database = DatabasePath();
    session.Connect(o);
    for (auto _ : state) {
        auto q = session.NewQuery();
        q->SetSQL(kSelect);
        q->Open();
        std::size_t n = 0;
        for (; !q->Eof(); q->Next()) {
            for (int i = 0; i < 5; ++i) benchmark::DoNotOptimize(q->Fields(i).Value());
            ++n;
        }
        if (n != kRows) state.SkipWithError("row count");
    }
}

void BM_DataSetOpenBrowse(benchmark::State& state) {
    auto c = Connect();
    qel::TQelSqlProvider provider(*c);
    for (auto _ : state) {
        qel::TQelClientDataSet ds;
        ds.SetProvider(&provider);
        ds.QuickExecSQL(kSelect);
        std::size_t n = 0;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            for (int i = 0; i < 5; ++i) benchmark::DoNotOptimize(ds.Fields(i).Value());
            ++n;
        }
        if (n != kRows) state.SkipWithError("row count");
    }
}

void BM_BareUpdate(benchmark::State& state) {
    auto c = Connect();
    int round = 0;
    for (auto _ : state) {
        ++round;
        qel::Transaction tr(*c);
        qel::Statement st(tr, "UPDATE T SET NAME = ? WHERE ID = ?");
        for (int i = 0; i < kChanges; ++i) {
            st.SetParams({qel::Variant("zmiana " + std::to_string(round) + "/" + std::to_string(i)), qel::Variant(i)});
            st.Execute();
        }
        tr.Commit();
    }
}

void BM_DataSetPostApply(benchmark::State& state) {
    auto c = Connect();
    std::unique_ptr<qel::Transaction> work;
    // The callback holds work by reference, so it yields whatever transaction is current when
    // called: null while a round loads its rows, the new one during ApplyUpdates.
    qel::TQelSqlProvider provider(*c, [&] { return work.get(); });
    int round = 0;
    for (auto _ : state) {
        // Loading the 10 000 rows is kept out of the time, which starts again just before the
        // edits.
        state.PauseTiming();
        qel::TQelClientDataSet ds;
        ds.SetProvider(&provider);
        ds.QuickExecSQL("SELECT ID, NAME, AMOUNT, CREATED, NOTE FROM T WHERE ID < ? ORDER BY ID", {},
                        {qel::Variant(kChanges)});
        ++round;
        state.ResumeTiming();
        for (ds.First(); !ds.Eof(); ds.Next()) {
            ds.Edit();
            // The round number keeps the names changing. Each repetition runs rounds 1 and 2, so a
            // round overwrites text that differs from its own; with one iteration, the next
            // repetition would write the same names again.
            ds.Fields(1).SetAsString("zestaw " + std::to_string(round) + "/" + std::to_string(ds.RecNo()));
            ds.Post();
        }
        work = std::make_unique<qel::Transaction>(*c);
        if (ds.ApplyUpdates(0) != 0) state.SkipWithError("apply");
        work->Commit();
        // Dropped after the commit so that the next round loads its rows with no transaction
        // offered, as the first one did.
        work.reset();
    }
}

BENCHMARK(BM_BareFetch)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3)->ReportAggregatesOnly(true);
QEL_BENCH_GOAL(BM_BareFetch, 1000);
BENCHMARK(BM_SessionQuery)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3)->ReportAggregatesOnly(true);
QEL_BENCH_GOAL(BM_SessionQuery, 1000);
BENCHMARK(BM_DataSetOpenBrowse)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3)->ReportAggregatesOnly(true);
QEL_BENCH_GOAL(BM_DataSetOpenBrowse, 1000);
BENCHMARK(BM_BareUpdate)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3)->ReportAggregatesOnly(true);
QEL_BENCH_GOAL(BM_BareUpdate, 500);
BENCHMARK(BM_DataSetPostApply)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3)->ReportAggregatesOnly(true);
QEL_BENCH_GOAL(BM_DataSetPostApply, 500);

// Keeps the median real time of each benchmark for the ratios.
// Heap bytes an open dataset of all rows holds, per row.
double BytesPerRow() {
    auto c = Connect();
    qel::TQelSqlProvider provider(*c);
    std::size_t before = mallinfo2().uordblks;
    auto ds = std::make_unique<qel::TQelClientDataSet>();
    ds->SetProvider(&provider);
    ds->QuickExecSQL(kSelect);
    std::size_t after = mallinfo2().uordblks;
    // The test guards an unsigned subtraction that would wrap if the heap had shrunk. Connection
    // and provider exist before the first reading, so they are not counted. Growth of 20 000 000
    // bytes gives 200 per row.
    return after > before ? static_cast<double>(after - before) / kRows : 0.0;
}

// Prints the time of a divided by that of b: 300 ms against 200 ms gives 1.500. Nothing is printed
// when either name is absent from the results, as under a benchmark filter, or when b's time is
// zero. goal is only text added to the line; no limit is checked here.
void PrintRatio(const qel::bench::TimesReporter& r, const char* what, const char* a, const char* b, const char* goal) {
    auto x = r.times.find(a), y = r.times.find(b);
    if (x != r.times.end() && y != r.times.end() && y->second > 0)
        std::printf("%s: %.3f%s\n", what, x->second / y->second, goal);
}

} // namespace

int main(int argc, char** argv) {
    // mkdtemp writes the generated name into this array, so it has to be a writable array and not
    // a pointer to a literal.
    char dir[] = "/tmp/qel-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        std::perror("mkdtemp");
        return 1;
    }
    DatabasePath() = std::string(dir) + "/bench.fdb";
    CreateDatabase();
    benchmark::Initialize(&argc, argv);
    qel::bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintFigures();
    benchmark::Shutdown();
    PrintRatio(reporter, "Dataset open and browse / session query", "BM_DataSetOpenBrowse", "BM_SessionQuery",
               " (goal: within 1.5)");
    PrintRatio(reporter, "Dataset open and browse / bare cursor fetch", "BM_DataSetOpenBrowse", "BM_BareFetch", "");
    PrintRatio(reporter, "Dataset post and apply / bare update", "BM_DataSetPostApply", "BM_BareUpdate", "");
    std::printf("Memory of an open dataset: %.0f bytes per row (5 columns)\n", BytesPerRow());
    std::error_code ec;
    // This has to come last, because BytesPerRow opens the database again. With an error code
    // passed, a failed removal does not throw and the exit status stays 0.
    std::filesystem::remove_all(dir, ec);
    return 0;
}
