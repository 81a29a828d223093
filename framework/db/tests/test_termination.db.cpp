// SIGTERM and SIGINT end a program that holds an open write transaction on
// the embedded engine: within seconds, with a non-zero status, the
// transaction's rows absent afterwards and the log written.
#include "QelFirebird.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

using namespace qel;
using qel::test::TempDatabase;

namespace {

// The probe's exit status, or -1 when it has not ended within the limit
// (it is killed then).
int WaitFor(pid_t pid, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct SignalCase {
    const char* name;
    int signal;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class Termination : public ::testing::TestWithParam<SignalCase> {};

} // namespace

TEST_P(Termination, EndsTheProgramAndRollsBackItsOpenTransaction)
{
    const SignalCase& c = GetParam();
    std::string path;
    {
        TempDatabase db;
        db.Db().ExecuteImmediate("CREATE TABLE T (ID INTEGER)");
        // Killed while it writes: on the disk, where a crash is real.
        path = qel::test::DiskTempDir() + "/" + std::filesystem::path(db.Path()).filename().string() + ".probe.fdb";
        // A database of its own that outlives the fixture's connection.
        ConnectionOptions o = db.Options();
        o.database = path;
        Connection made(o);
        made.CreateDatabase({8192, "UTF8", false});
        made.ExecuteImmediate("CREATE TABLE T (ID INTEGER)");
    }
    const std::string logPath = path + ".log";

    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(QEL_TERMINATION_PROBE, QEL_TERMINATION_PROBE, path.c_str(), logPath.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    FILE* from = fdopen(out[0], "r");
    char line[64] = {};
    ASSERT_NE(fgets(line, sizeof line, from), nullptr) << "the probe never got to writing";
    EXPECT_STREQ(line, "ready\n");

    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(kill(pid, c.signal), 0);
    const int status = WaitFor(pid, std::chrono::seconds(10));
    fclose(from);
    EXPECT_EQ(status, 128 + c.signal);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);

    // Nothing of the open transaction is left, and the log says why it ended.
    ConnectionOptions o;
    o.database = path;
    Connection after(o);
    after.Connect();
    {
        Transaction tr(after, {TransactionMode::ReadOnly});
        EXPECT_EQ(QueryValue(tr, "SELECT COUNT(*) FROM T").AsInteger(), 0);
    }
    after.DropDatabase();
    const std::string log = ReadAll(logPath);
    EXPECT_NE(log.find("Koniec programu"), std::string::npos) << log;
    EXPECT_NE(log.find("Przerwano: "), std::string::npos) << log;
    std::remove(logPath.c_str());
}

INSTANTIATE_TEST_SUITE_P(Signals, Termination,
                         ::testing::Values(SignalCase{"Term", SIGTERM}, SignalCase{"Int", SIGINT}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });
