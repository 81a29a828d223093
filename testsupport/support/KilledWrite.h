#pragma once
// A write killed in the middle: the test program runs one of its own tests
// again as a child on a database on the disk (where a crash is real), with
// a lock folder of its own, and kills it with SIGKILL a random time after
// the child says it starts writing. The child test does its work only when
// run so (ChildDatabase() not empty); in a normal run it is skipped.
#include "support/ChildProgram.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

namespace qel::test {

inline constexpr const char* kKilledWriteDatabase = "QEL_KILLED_WRITE_DB";

// The database a child test works on; "" when the program was not run as
// a child.
inline std::string ChildDatabase()
{
    const char* v = std::getenv(kKilledWriteDatabase);
    return v ? v : "";
}

// This test program's own file.
inline std::string SelfProgram()
{
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

struct KilledRound {
    bool killed = false;        // the kill ended it
    bool started = false;       // it had said "ready": the kill came inside the write or after it
    bool finished = false;      // it had said "done" (its write committed)
    int status = -1;
    std::chrono::microseconds writing{0};   // from "ready" to its end, when not killed
};

// One run of the child test `childTest` on `database`: killed `killAfter`
// after its "ready" line, or (none) left to end by itself.
inline KilledRound RunChildWrite(const std::string& childTest, const std::string& database,
                                 const std::string& lockFolder,
                                 std::optional<std::chrono::microseconds> killAfter)
{
    std::filesystem::create_directories(lockFolder);
    ChildProgram child(SelfProgram(), {"--gtest_filter=" + childTest},
                       {{kKilledWriteDatabase, database}, {"FIREBIRD_LOCK", lockFolder}});
    KilledRound r;
    for (;;) {
        const std::optional<std::string> line = child.ReadLine(std::chrono::seconds(60));
        if (!line)
            break;
        if (*line == "ready") {
            r.started = true;
            break;
        }
    }
    const auto ready = std::chrono::steady_clock::now();
    if (r.started && killAfter) {
        std::this_thread::sleep_for(*killAfter);
        r.status = child.Kill();
        r.killed = r.status == 1000 + SIGKILL;
        return r;
    }
    for (;;) {
        const std::optional<std::string> line = child.ReadLine(std::chrono::seconds(60));
        if (!line)
            break;
        if (*line == "done")
            r.finished = true;
    }
    r.status = child.End(std::chrono::seconds(30));
    r.writing = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - ready);
    return r;
}

// Random delays up to `upTo`, the same sequence in every run of a test.
class KillDelays {
public:
    explicit KillDelays(std::chrono::microseconds upTo, unsigned seed = 147) : rng_(seed), dist_(0, upTo.count()) {}
    std::chrono::microseconds Next() { return std::chrono::microseconds(dist_(rng_)); }

private:
    std::mt19937 rng_;
    std::uniform_int_distribution<long long> dist_;
};

} // namespace qel::test
