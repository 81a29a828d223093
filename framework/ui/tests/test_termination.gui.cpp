// SIGTERM ends a window program (event loop, open write transaction) the way
// InstallProgramTermination promises: the loop is left at once, the status
// is 128 + the signal and the transaction's rows are absent afterwards.
#include "QelFirebird.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <thread>

using namespace qel;
using qel::test::TempDatabase;

// A separate probe program is started, killed in the middle of its writing and judged by its exit
// status and by what the database holds afterwards.
TEST(ProgramTermination, SigtermLeavesTheLoopAndRollsBack)
{
    std::string path;
    {
        // The block closes the connection that made the database before the probe opens the file.
        TempDatabase db;
        // Killed while it writes: on the disk, where a crash is real.
        path = qel::test::DiskTempDir() + "/" + std::filesystem::path(db.Path()).filename().string() + ".probe.fdb";
        ConnectionOptions o = db.Options();
        o.database = path;
        Connection made(o);
        made.CreateDatabase({8192, "UTF8", false});
        made.ExecuteImmediate("CREATE TABLE T (ID INTEGER)");
    }
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl(QEL_TERMINATION_PROBE_QT, QEL_TERMINATION_PROBE_QT, path.c_str(), static_cast<char*>(nullptr));
        // Reached when execl fails; _exit ends the child without running the test program's own
        // cleanup a second time.
        _exit(127);
    }
    // Without this the parent would hold a writing end itself, and fgets would wait forever if the
    // probe died silently.
    close(out[1]);
    FILE* from = fdopen(out[0], "r");
    char line[64] = {};
    // Waits for the probe's first line, so the signal does not arrive before the writing has
    // begun.
    ASSERT_NE(fgets(line, sizeof line, from), nullptr) << "the probe never got to writing";

    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    int status = -1;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        int s = 0;
        if (waitpid(pid, &s, WNOHANG) == pid) {
            // Keeps two endings apart: a handled SIGTERM exits with 128 + 15 = 143, while death by
            // the bare signal gives 1015.
            status = WIFEXITED(s) ? WEXITSTATUS(s) : 1000 + WTERMSIG(s);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Still running after ten seconds: it is killed and collected, so no process stays behind.
    if (status == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    fclose(from);
    EXPECT_EQ(status, 128 + SIGTERM);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);

    ConnectionOptions o;
    o.database = path;
    Connection after(o);
    after.Connect();
    {
        Transaction tr(after, {TransactionMode::ReadOnly});
        EXPECT_EQ(QueryValue(tr, "SELECT COUNT(*) FROM T").AsInteger(), 0);
    }
    after.DropDatabase();
}
