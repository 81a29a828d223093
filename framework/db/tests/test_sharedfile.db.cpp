// Two programs of one machine on one database file with the embedded engine:
// the suite's engine root runs the engine in Classic mode, so a second
// program opens the file the first holds; a program whose engine runs in
// another mode is refused with advice the user can follow.
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelText.h"
#include "support/ChildProgram.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <ibase.h>
#include <iberror.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace qel;
using qel::test::ChildProgram;
using qel::test::TempDatabase;

namespace {

// The engine mode the root's firebird.conf sets ("" when it sets none).
std::string ServerMode(const std::string& root)
{
    std::ifstream in(root + "/firebird.conf");
    std::string line, mode;
    while (std::getline(in, line)) {
        const auto hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        const auto eq = line.find('=');
        if (eq != std::string::npos && Trim(line.substr(0, eq)) == "ServerMode")
            mode = Trim(line.substr(eq + 1));
    }
    return mode;
}

struct SecondProgram {
    const char* name;
    const char* firebirdRoot;   // "" : the program finds the suite's root itself
    bool opens;
};

void PrintTo(const SecondProgram& c, std::ostream* os) { *os << c.name; }

class SharedFile : public ::testing::TestWithParam<SecondProgram> {};

} // namespace

TEST(EmbeddedEngine, TheSuitesRootRunsClassicModeAndIsTheOneInUse)
{
    const std::string root = EmbeddedEngineRoot();
    ASSERT_FALSE(root.empty());
    EXPECT_EQ(ServerMode(root), "Classic");
    TempDatabase db;   // the first call into the client library
    const char* used = std::getenv("FIREBIRD");
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(std::string(used), root);
}

TEST_P(SharedFile, ASecondProgramOnTheFileTheTestHolds)
{
    const SecondProgram& c = GetParam();
    TempDatabase db;
    {
        Transaction read(db.Db(), {TransactionMode::ReadOnly});
        ASSERT_GT(QueryValue(read, "SELECT COUNT(*) FROM RDB$RELATIONS").AsInteger(), 0);
        read.Commit();
    }
    ChildProgram probe(QEL_ATTACH_PROBE, {db.Path()}, {{"FIREBIRD", c.firebirdRoot}});
    const auto line = probe.ReadLine();
    ASSERT_TRUE(line.has_value());
    if (c.opens) {
        EXPECT_EQ(line->rfind("ready ", 0), 0u) << *line;
    } else {
        ASSERT_EQ(line->rfind("error", 0), 0u) << *line;
        // The engine names the file held by an engine of another mode; the
        // user is told what to do instead of the engine's words.
        std::vector<std::intptr_t> codes;
        std::istringstream list(line->substr(5, line->find('|') - 5));
        for (std::intptr_t code = 0; list >> code;)
            codes.push_back(code);
        const DatabaseError refusal(line->substr(line->find('|') + 1), 0, codes);
        EXPECT_TRUE(refusal.HasCode(isc_already_opened)) << *line;
        EXPECT_EQ(ConnectRefusalAdvice(refusal),
                  std::string("Baza danych jest otwarta przez inny program lub serwer bazy danych pracujący w innym "
                              "trybie, dlatego ten program nie może jej teraz otworzyć.") +
                      kMessageLineBreak +
                      "Proszę zamknąć pozostałe programy korzystające z tego pliku bazy i zalogować się ponownie "
                      "albo połączyć wszystkie stanowiska przez serwer bazy danych (w profilu bazy adres serwera, "
                      "np. localhost:/ścieżka/baza.fdb).");
    }
    // The test's own attachment still works with the second program on the file.
    Transaction write(db.Db());
    ExecuteSql(write, "CREATE TABLE DRUGI_PROGRAM (ID INTEGER)");
    write.Commit();
    EXPECT_EQ(probe.End(std::chrono::seconds(20)), c.opens ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Programs, SharedFile,
                         ::testing::Values(SecondProgram{"SuiteRoot", "", true},
                                           SecondProgram{"DistributionRootInSuperMode", QEL_FIREBIRD_DIST, false}),
                         [](const auto& info) { return std::string(info.param.name); });
