#pragma once
// A write killed in the middle: the test program runs one of its own tests
// again as a child on a database on the disk (where a crash is real), with
// a lock folder of its own, and kills it with SIGKILL a random time after
// the child says it starts writing. The child test does its work only when
// run so (ChildDatabase() not empty); in a normal run it is skipped.
#include "support/ChildProgram.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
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

struct KillRounds {
    int none = 0;                          // rounds that left nothing of the write
    int whole = 0;                         // rounds that left the whole write
    std::chrono::microseconds writing{0};  // the write uninterrupted
};

// The write of `childTest` on fresh copies of the database `base` (made in
// `folder`): once uninterrupted, which must leave "whole", then `rounds`
// times killed a random time up to a quarter longer than that write. After
// each the database must be "none" or "whole" as `state` reads it (any
// other text fails the test); every fourth is run again uninterrupted and
// must then be "whole".
inline KillRounds RunKillRounds(const std::string& childTest, const std::string& base, const std::string& folder,
                                const std::function<std::string(const std::string& database)>& state,
                                int rounds = 50)
{
    KillRounds k;
    const std::string database = folder + "/runda.fdb";
    const std::string locks = folder + "/zamki";
    std::filesystem::copy_file(base, database, std::filesystem::copy_options::overwrite_existing);
    const KilledRound whole = RunChildWrite(childTest, database, locks, std::nullopt);
    EXPECT_TRUE(whole.finished);
    EXPECT_EQ(state(database), "whole");
    if (!whole.finished)
        return k;
    k.writing = whole.writing;
    KillDelays delays(whole.writing + whole.writing / 4);
    for (int i = 0; i < rounds; ++i) {
        SCOPED_TRACE("round " + std::to_string(i));
        std::filesystem::copy_file(base, database, std::filesystem::copy_options::overwrite_existing);
        const KilledRound r = RunChildWrite(childTest, database, locks, delays.Next());
        EXPECT_TRUE(r.started);
        const std::string after = state(database);
        if (after != "none" && after != "whole") {
            ADD_FAILURE() << after;
            return k;
        }
        (after == "none" ? k.none : k.whole) += 1;
        if (i % 4 == 0) {
            EXPECT_TRUE(RunChildWrite(childTest, database, locks, std::nullopt).finished);
            EXPECT_EQ(state(database), "whole");
        }
    }
    return k;
}

} // namespace qel::test
