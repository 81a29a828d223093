// 100 000 rows inserted in one transaction and fetched back, through the
// Firebird layer and straight on the client API; the ratio is the layer's cost.
#include "BenchReporter.h"
#include "QelFirebird.h"

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace {

constexpr int kRows = 100000;

// Holds one string for the whole program. Returning a reference lets main assign the path; it is
// empty until then, so no benchmark may run before that assignment.
std::string& DatabasePath()
{
    static std::string path;
    return path;
}

// A fresh embedded database with an empty table for each run.
void PrepareDatabase()
{
    std::error_code ec;
    std::filesystem::remove(DatabasePath(), ec);
    qel::ConnectionOptions o;
    o.database = DatabasePath();
    qel::Connection c(o);
    qel::CreateDatabaseOptions create;
    create.forcedWrites = false;
    c.CreateDatabase(create);
    c.ExecuteImmediate("CREATE TABLE T (ID INTEGER NOT NULL, NAME VARCHAR(40), AMOUNT NUMERIC(15,2), CREATED TIMESTAMP)");
}

// BM_ClientApi copies these bytes straight into its message buffer, so the text must stay within
// the 40 characters of NAME; the longest, "Pacjent numer 99999", has 19.
std::string NameOf(int i)
{
    return "Pacjent numer " + std::to_string(i);
}

// Each iteration times connecting, inserting, committing, reading back and the clean-up of its
// local objects; only creating the database is left out. BM_ClientApi must keep the same steps
// inside its timed part, or the ratio in main compares unlike work.
void BM_Layer(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        PrepareDatabase();
        state.ResumeTiming();
        qel::ConnectionOptions o;
        o.database = DatabasePath();
        qel::Connection c(o);
        c.Connect();
        {
            // The inner block ends the statement before the transaction it was made on, and both
            // before the read transaction starts.
            qel::Transaction tr(c);
            qel::Statement ins(tr, "INSERT INTO T (ID, NAME, AMOUNT, CREATED) VALUES (:id, :name, :amount, :created)");
            const qel::TDateTime now = 45000.5;
            for (int i = 0; i < kRows; ++i) {
                ins.SetParam(0u, i);
                ins.SetParam(1u, NameOf(i));
                ins.SetParam(2u, qel::Decimal(i * 7LL, 2));
                ins.SetParam(3u, qel::Variant::FromDateTime(now + i / 86400.0));
                ins.Execute();
            }
            tr.Commit();
        }
        // 64 bits are needed: the IDs add up to 4999950000 and the amounts, in hundredths, to
        // seven times that, 39999600000 together.
        std::int64_t sum = 0;
        size_t chars = 0;
        {
            qel::Transaction tr(c, {qel::TransactionMode::ReadOnly});
            qel::Statement sel(tr, "SELECT ID, NAME, AMOUNT, CREATED FROM T");
            qel::ResultSet rs = sel.Open();
            while (rs.Next()) {
                sum += rs.Value(0u).AsInteger() + rs.Value(2u).AsDecimal(2).Units();
                chars += rs.Value(1u).AsString().size();
                // The timestamp feeds neither total, so this keeps the compiler from dropping its
                // conversion.
                benchmark::DoNotOptimize(rs.Value(3u).AsDateTime());
            }
        }
        if (sum == 0 || chars == 0)
            state.SkipWithError("no rows read");
    }
}

// The same work on the client API with the server's own message layout.
void BM_ClientApi(benchmark::State& state)
{
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    IUtil* util = master->getUtilInterface();
    for (auto _ : state) {
        state.PauseTiming();
        PrepareDatabase();
        state.ResumeTiming();
        // Failed calls that take this status throw, which is why the results below are not checked
        // one by one.
        ThrowStatusWrapper st(master->getStatus());
        IProvider* prov = master->getDispatcher();
        IXpbBuilder* dpb = util->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
        // Limits the attachment to the embedded engine, so the file is opened in this process and
        // no server takes part.
        dpb->insertString(&st, isc_dpb_config, "Providers=Engine12");
        IAttachment* att = prov->attachDatabase(&st, DatabasePath().c_str(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        dpb->dispose();

        ITransaction* tra = att->startTransaction(&st, 0, nullptr);
        IStatement* ins = att->prepare(&st, tra, 0, "INSERT INTO T (ID, NAME, AMOUNT, CREATED) VALUES (?, ?, ?, ?)", 3, 0);
        // The message layout is asked for once; the row loop then only copies bytes to fixed
        // offsets and hands the same metadata to execute.
        IMessageMetadata* in = ins->getInputMetadata(&st);
        std::vector<unsigned char> buf(in->getMessageLength(&st));
        unsigned off[4], nul[4];
        for (unsigned i = 0; i < 4; ++i) {
            off[i] = in->getOffset(&st, i);
            nul[i] = in->getNullOffset(&st, i);
        }
        // The null flags are cleared once because the row loop writes only data and never touches
        // them.
        for (unsigned i = 0; i < 4; ++i)
            *reinterpret_cast<short*>(&buf[nul[i]]) = 0;
        const double now = 45000.5;
        for (int i = 0; i < kRows; ++i) {
            const std::string name = NameOf(i);
            std::memcpy(&buf[off[0]], &i, sizeof i);
            const auto len = static_cast<unsigned short>(name.size());
            // A VARCHAR in the message is a two-byte length followed by the characters, so the
            // text starts at the offset plus 2.
            std::memcpy(&buf[off[1]], &len, 2);
            std::memcpy(&buf[off[1] + 2], name.data(), len);
            // NUMERIC(15,2) travels as a 64-bit count of hundredths: row 100 sends 700, which is
            // 7.00.
            const std::int64_t amount = i * 7LL;
            std::memcpy(&buf[off[2]], &amount, sizeof amount);
            const double t = now + i / 86400.0;
            ISC_TIMESTAMP ts;
            // The date part counts days and the time part ten-thousandths of a second. For row 0,
            // 45000.5 gives 45000 + 15018 = 60018 and 0.5 * 864000000 = 432000000, noon; adding
            // 0.5 rounds the time instead of cutting it.
            ts.timestamp_date = static_cast<ISC_DATE>(t) + 15018;
            ts.timestamp_time = static_cast<ISC_TIME>((t - static_cast<int>(t)) * 864000000.0 + 0.5);
            std::memcpy(&buf[off[3]], &ts, sizeof ts);
            ins->execute(&st, tra, in, buf.data(), nullptr, nullptr);
        }
        in->release();
        ins->free(&st);
        // A successful commit also gives up the interface, so tra can take the read transaction
        // below.
        tra->commit(&st);

        std::int64_t sum = 0;
        size_t chars = 0;
        const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version};
        tra = att->startTransaction(&st, sizeof tpb, tpb);
        IStatement* sel = att->prepare(&st, tra, 0, "SELECT ID, NAME, AMOUNT, CREATED FROM T", 3, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* out = sel->getOutputMetadata(&st);
        std::vector<unsigned char> row(out->getMessageLength(&st));
        for (unsigned i = 0; i < 4; ++i) {
            off[i] = out->getOffset(&st, i);
            nul[i] = out->getNullOffset(&st, i);
        }
        IResultSet* rs = sel->openCursor(&st, tra, nullptr, nullptr, out, 0);
        while (rs->fetchNext(&st, row.data()) == IStatus::RESULT_OK) {
            std::int32_t id;
            std::memcpy(&id, &row[off[0]], sizeof id);
            unsigned short len;
            std::memcpy(&len, &row[off[1]], 2);
            const std::string name(reinterpret_cast<const char*>(&row[off[1] + 2]), len);
            std::int64_t amount;
            std::memcpy(&amount, &row[off[2]], sizeof amount);
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, &row[off[3]], sizeof ts);
            sum += id + amount;
            chars += name.size();
            benchmark::DoNotOptimize(ts.timestamp_date - 15018 + ts.timestamp_time / 864000000.0);
        }
        rs->close(&st);
        out->release();
        sel->free(&st);
        tra->commit(&st);
        att->detach(&st);
        st.dispose();
        if (sum == 0 || chars == 0)
            state.SkipWithError("no rows read");
    }
}

// Medians of several repetitions: other work on the machine shows as noise.
BENCHMARK(BM_ClientApi)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3)->ReportAggregatesOnly(true);
QEL_BENCH_GOAL(BM_ClientApi, 2000);
BENCHMARK(BM_Layer)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3)->ReportAggregatesOnly(true);
QEL_BENCH_GOAL(BM_Layer, 2000);

// Keeps the median real time of each benchmark for the ratio.
} // namespace

int main(int argc, char** argv)
{
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/qel-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        std::perror("mkdtemp");
        return 1;
    }
    DatabasePath() = std::string(dir) + "/bench.fdb";
    benchmark::Initialize(&argc, argv);
    qel::bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintFigures();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    // A benchmark filter on the command line can leave either name out; the ratio is printed only
    // when both are present and the divisor is above zero. A layer time of 1100 against 1000
    // prints 1.100. A ratio over the goal does not change the exit code.
    const auto api = reporter.times.find("BM_ClientApi");
    const auto layer = reporter.times.find("BM_Layer");
    if (api != reporter.times.end() && layer != reporter.times.end() && api->second > 0)
        std::printf("Layer / client API time ratio: %.3f (goal: within 1.2)\n", layer->second / api->second);
    return 0;
}
