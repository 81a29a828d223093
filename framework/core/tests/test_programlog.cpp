/*
 * Drives ProgramLog through its cycle of LogAppend, which holds lines in memory, and LogWrite,
 * which moves them to the file, then compares what is on disk. Most tests pass a clock that
 * returns FixedTime, so stamps and rotated names can be compared as exact text. The rotation tests
 * fill the file to around ProgramLog::kMaxLines first, because the limit counts lines already in
 * the file as well as new ones. The fixture gives each of its tests a separate folder, so files
 * from one test cannot look like an earlier rotation to another.
 */
#include "QelProgramLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace qel;
namespace fs = std::filesystem;

namespace {

// A fixed local time: 2024-03-05 14:07:09.042.
std::chrono::system_clock::time_point FixedTime()
{
    std::tm t{};
    // tm counts years from 1900 and months from 0, so month 2 is March.
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 7;
    t.tm_sec = 9;
    // A negative value lets mktime decide whether summer time applies. mktime reads the fields as
    // local time, so the expected texts hold in whatever time zone the test runs.
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t)) + std::chrono::milliseconds(42);
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ProgramLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/qel_log_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        // With the error_code overloads a failed cleanup does not throw out of the teardown.
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    std::string dir_;
};

} // namespace

TEST(ProgramLogFormat, TimestampAndRotatedName)
{
    EXPECT_EQ(ProgramLog::FormatTimestamp(FixedTime()), "2024-03-05 14:07:09:042");
    // 42 ms + 958 ms = 1000 ms, so the milliseconds wrap to 000 and the seconds go from 09 to 10.
    EXPECT_EQ(ProgramLog::FormatTimestamp(FixedTime() + std::chrono::milliseconds(958)), "2024-03-05 14:07:10:000");
    struct Case { const char* file; const char* rotated; };
    // The stamp goes before the last dot of the file name: log.old.txt keeps "log.old" as its
    // stem. Without an extension the stamp simply ends the name.
    const Case cases[] = {
        {"/var/log/qel/program.log", "/var/log/qel/program_20240305_140709.log"},
        {"/var/log/qel/program", "/var/log/qel/program_20240305_140709"},
        {"program.txt", "program_20240305_140709.txt"},
        {"/a.b/log.old.txt", "/a.b/log.old_20240305_140709.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramLog::RotatedName(c.file, FixedTime()), c.rotated) << c.file;
    // A third argument of 2 adds "_2" after the stamp and before the extension, which gives a free
    // name when one second sees several rotations.
    EXPECT_EQ(ProgramLog::RotatedName("/l/program.log", FixedTime(), 2), "/l/program_20240305_140709_2.log");
}

TEST_F(ProgramLogTest, LinesAreHeldUntilLogWrite)
{
    const std::string file = dir_ + "/program.log";
    ProgramLog log(file, [] { return FixedTime(); });
    log.LogAppend("Start programu");
    log.LogAppend("Zalogowano: użytkownik KOWALSKI");
    EXPECT_EQ(log.PendingCount(), 2u);
    // Neither the constructor nor LogAppend creates the file.
    EXPECT_FALSE(fs::exists(file));
    log.LogWrite();
    EXPECT_EQ(log.PendingCount(), 0u);
    EXPECT_EQ(ReadAll(file), "2024-03-05 14:07:09:042   Start programu\n"
                             "2024-03-05 14:07:09:042   Zalogowano: użytkownik KOWALSKI\n");
    // A second write appends only the new lines.
    log.LogWrite();
    log.LogAppend("Koniec");
    log.LogWrite();
    // The write made with nothing pending left no trace: no blank line, and no repeat of the first
    // two lines.
    EXPECT_EQ(ReadAll(file), "2024-03-05 14:07:09:042   Start programu\n"
                             "2024-03-05 14:07:09:042   Zalogowano: użytkownik KOWALSKI\n"
                             "2024-03-05 14:07:09:042   Koniec\n");
}

TEST_F(ProgramLogTest, HeldLinesAreWrittenWhenTheLogGoesAway)
{
    const std::string file = dir_ + "/exit.log";
    {
        // The inner scope ends the log's life before the file is read. LogWrite is not called
        // here, so the line can reach the disk only through the destructor.
        ProgramLog log(file, [] { return FixedTime(); });
        log.LogAppend("Koniec pracy");
    }
    EXPECT_EQ(ReadAll(file), "2024-03-05 14:07:09:042   Koniec pracy\n");
}

TEST_F(ProgramLogTest, RealClockLinesHaveTheTimestampForm)
{
    const std::string file = dir_ + "/real.log";
    // No clock is passed, so the default one stamps the line. The exact time is unknown and only
    // its shape can be checked; regex_match must cover the whole text, so this also proves there
    // is exactly one line.
    ProgramLog log(file);
    log.LogAppend("x");
    log.LogWrite();
    EXPECT_TRUE(std::regex_match(ReadAll(file), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d:\d{3}   x\n)")));
}

TEST_F(ProgramLogTest, WriteErrorsAreIgnored)
{
    struct Case { const char* what; std::string file; };
    fs::create_directory(dir_ + "/ro");
    // The folder stays readable and enterable but loses its write permission, so an ordinary user
    // cannot create a file in it.
    fs::permissions(dir_ + "/ro", fs::perms::owner_read | fs::perms::owner_exec);
    const Case cases[] = {
        {"empty name", ""},
        {"missing folder", dir_ + "/brak/program.log"},
        {"a folder", dir_},
        {"read-only folder", dir_ + "/ro/program.log"},
    };
    for (const auto& c : cases) {
        ProgramLog log(c.file);
        log.LogAppend("linia");
        EXPECT_NO_THROW(log.LogWrite()) << c.what;
        // Lines that could not be written are not kept piling up.
        EXPECT_EQ(log.PendingCount(), 0u) << c.what;
    }
    // Root ignores permission bits and may well create the file, so this check applies to other
    // users only.
    if (geteuid() != 0) {
        EXPECT_FALSE(fs::exists(dir_ + "/ro/program.log"));
    }
}

TEST_F(ProgramLogTest, FileThatPassesTheLimitIsRotated)
{
    const std::string file = dir_ + "/program.log";
    const std::string rotated = dir_ + "/program_20240305_140709.log";
    {
        std::ofstream out(file, std::ios::binary);
        // One line short of the limit, so the first append below lands exactly on it and the
        // second goes one past it.
        for (long long i = 0; i < ProgramLog::kMaxLines - 1; ++i)
            out << "old\n";
    }
    ProgramLog log(file, [] { return FixedTime(); });
    log.LogAppend("line 100000");
    log.LogWrite();
    EXPECT_FALSE(fs::exists(rotated)) << "exactly the limit is not past it";
    log.LogAppend("line 100001");
    log.LogWrite();
    ASSERT_TRUE(fs::exists(rotated));
    // Rotation follows the write that passed the limit, and the new file appears only with the
    // next write, so for now there is no file under the original name.
    EXPECT_FALSE(fs::exists(file));
    log.LogAppend("fresh");
    log.LogWrite();
    EXPECT_EQ(ReadAll(file), "2024-03-05 14:07:09:042   fresh\n");
    const std::string old = ReadAll(rotated);
    // The line that passed the limit stays in the old file: kMaxLines - 1 old lines plus the two
    // appended ones make kMaxLines + 1.
    EXPECT_EQ(std::count(old.begin(), old.end(), '\n'), ProgramLog::kMaxLines + 1);
}

TEST_F(ProgramLogTest, ExistingLongFileIsRotatedBeforeWriting)
{
    const std::string file = dir_ + "/program.log";
    {
        std::ofstream out(file, std::ios::binary);
        for (long long i = 0; i < ProgramLog::kMaxLines + 5; ++i)
            out << "old\n";
    }
    // A rotation of the same second already there must not be overwritten.
    std::ofstream(dir_ + "/program_20240305_140709.log") << "earlier\n";
    ProgramLog log(file, [] { return FixedTime(); });
    log.LogAppend("new");
    log.LogWrite();
    // Here the file was already past the limit before the first write, so it is moved away first
    // and the new line starts a fresh file.
    EXPECT_EQ(ReadAll(file), "2024-03-05 14:07:09:042   new\n");
    EXPECT_EQ(ReadAll(dir_ + "/program_20240305_140709.log"), "earlier\n");
    // The plain stamped name is taken, so the rotation moves on to the suffix _1. It holds just
    // the kMaxLines + 5 old lines, without "new".
    const std::string second = ReadAll(dir_ + "/program_20240305_140709_1.log");
    EXPECT_EQ(std::count(second.begin(), second.end(), '\n'), ProgramLog::kMaxLines + 5);
}

TEST_F(ProgramLogTest, AppendFromManyThreads)
{
    const std::string file = dir_ + "/threads.log";
    ProgramLog log(file);
    constexpr int kThreads = 8;
    constexpr int kLines = 500;
    std::vector<std::thread> threads;
    std::atomic<bool> stop{false};
    // Writes run continuously while the other threads append, so a line lost or doubled between
    // taking the held lines and writing them would change the count below.
    std::thread writer([&] {
        while (!stop)
            log.LogWrite();
    });
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&log, t] {
            for (int i = 0; i < kLines; ++i)
                log.LogAppend("watek " + std::to_string(t) + " linia " + std::to_string(i));
        });
    for (auto& thread : threads)
        thread.join();
    // The writer is stopped only after the appending threads have ended. Lines added after its
    // last pass are still held, hence the final LogWrite from this thread.
    stop = true;
    writer.join();
    log.LogWrite();
    const std::string text = ReadAll(file);
    // 8 threads of 500 lines make 4000. The order between threads is not fixed, so the count and
    // the form of the lines are checked instead of the exact text.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kThreads * kLines);
    std::istringstream lines(text);
    std::string line;
    // One digit is enough for the thread number, which runs from 0 to 7. Two lines mixed together
    // would fail to match.
    const std::regex form(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d:\d{3}   watek \d linia \d+)");
    while (std::getline(lines, line))
        ASSERT_TRUE(std::regex_match(line, form)) << line;
}
