/*
 * Checks how script file names turn into pairs of versions and how a folder of such files turns
 * into an ordered list of upgrades. ParseScriptName is tried on a table of single names, then on
 * every start version from 1.00 to 99.99, where it must agree with a version read as a decimal
 * number. Two helpers turn names into script records and back for the checks of filtering and
 * range text. A fixture writes real files to a temporary folder for the loader, and a final check
 * walks the shipped folders, where a script must begin where its predecessor ended.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "UpdaterCore.h"

namespace fs = std::filesystem;

namespace {

// The two versions are compared only when taken is true, so rows for refused names leave them
// blank.
struct NameCase {
    const char* label;  // what the row shows
    const char* name;
    bool taken;
    const char* from;
    const char* to;
};

class ScriptNameTable : public testing::TestWithParam<NameCase> {};

TEST_P(ScriptNameTable, GivesVersionsOrSkips) {
    const NameCase& c = GetParam();
    const auto v = qel::ParseScriptName(c.name);
    // A mismatch ends the test here, so v is dereferenced below only when it holds a value.
    ASSERT_EQ(v.has_value(), c.taken);
    if (!c.taken) return;
    EXPECT_EQ(qel::FormatVersion(v->from), c.from);
    EXPECT_EQ(qel::FormatVersion(v->to), c.to);
}

// Digits are taken by position. A target minor above the start stays in the same major (34 to 35
// gives 12.35), 00 moves to the next major (12.99 to 13.00), and another target at or below the
// start is refused. Letters in place of digits read as zero, so a target of "ab" acts like 00,
// while a sign in the major is refused.
INSTANTIATE_TEST_SUITE_P(
    Names, ScriptNameTable,
    testing::Values(NameCase{"NextMinor", "B12_34_35.sql", true, "12.34", "12.35"},
                    NameCase{"TargetZeroLeadsToNextMajor", "B12_99_00.sql", true, "12.99", "13.00"},
                    NameCase{"LowerCaseB", "b12_34_35.sql", true, "12.34", "12.35"},
                    NameCase{"TargetBelowStartSkipped", "B12_35_34.sql", false, "", ""},
                    NameCase{"TargetEqualToStartSkipped", "B12_34_34.sql", false, "", ""},
                    NameCase{"OtherFirstLetterSkipped", "X12_34_35.sql", false, "", ""},
                    NameCase{"StartZeroSkipped", "B00_00_05.sql", false, "", ""},
                    NameCase{"FourthAndSeventhCharactersNotRead", "B17-00x01.sql", true, "17.00", "17.01"},
                    NameCase{"NonDigitStartReadsZero", "B12_xx_05.sql", true, "12.00", "12.05"},
                    NameCase{"NonDigitTargetLeadsToNextMajor", "B12_34_ab.sql", true, "12.34", "13.00"},
                    NameCase{"ShortNameReadsZeroMinors", "B12.sql", true, "12.00", "13.00"},
                    NameCase{"TooShortForAMajorSkipped", "B1", false, "", ""},
                    NameCase{"NonDigitMajorReadsZero", "Bxx_34_35.sql", true, "0.34", "0.35"},
                    NameCase{"SignInMajorSkipped", "B+1_00_01.sql", false, "", ""},
                    NameCase{"EmptyNameSkipped", "", false, "", ""},
                    NameCase{"CreationStepSkipped", "Utworz_baze.sql", false, "", ""}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

// A start version computed from the name must meet the same version stored
// as a number in the database, for every name the rule can give.
TEST(ScriptVersions, ParsedStartMatchesStoredVersionForEveryName) {
    for (int major = 1; major < 100; ++major) {
        for (int minor = 0; minor < 100; ++minor) {
            char name[32];
            // The target is fixed at 00 so that every start parses: B12_34_00 runs from 12.34 to
            // 13.00, whereas a target of 05 would be refused for starts from 05 up.
            std::snprintf(name, sizeof name, "B%02d_%02d_00.sql", major, minor);
            const auto v = qel::ParseScriptName(name);
            ASSERT_TRUE(v.has_value()) << name;
            // Without the added zero, minor 5 would be written 12.5, which reads as 12.50 and not
            // 12.05.
            const double stored = std::stod(std::to_string(major) + "." + (minor < 10 ? "0" : "") +
                                            std::to_string(minor));
            ASSERT_EQ(qel::VersionHundredths(v->from), qel::VersionHundredths(stored)) << name;
            ASSERT_EQ(qel::ScriptsFromVersion({{name, v->from, v->to, ""}}, stored).size(), 1u) << name;
        }
    }
}

std::vector<qel::UpdateScript> Scripts(std::initializer_list<const char*> names) {
    std::vector<qel::UpdateScript> list;
    for (const char* n : names) {
        // Callers must pass names that parse, because the result is used without a check.
        const auto v = qel::ParseScriptName(n);
        list.push_back({n, v->from, v->to, ""});
    }
    return list;
}

std::vector<std::string> Names(const std::vector<qel::UpdateScript>& list) {
    std::vector<std::string> names;
    for (const auto& s : list) names.push_back(s.Skrypt);
    return names;
}

TEST(ScriptVersions, FilterKeepsScriptsFromTheDatabaseVersionOn) {
    const auto all = Scripts({"B12_33_34.sql", "B12_34_35.sql", "B12_35_36.sql"});
    EXPECT_EQ(Names(qel::ScriptsFromVersion(all, 12.34)),
              (std::vector<std::string>{"B12_34_35.sql", "B12_35_36.sql"}));
    // 12.36 is where the last script ends, so no script starts at or above it.
    EXPECT_TRUE(qel::ScriptsFromVersion(all, 12.36).empty());
    EXPECT_EQ(qel::ScriptRangeText(qel::ScriptsFromVersion(all, 12.34)), "12.34 - 12.36");
    EXPECT_EQ(qel::ScriptRangeText(Scripts({"B12_99_00.sql"})), "12.99 - 13.00");
    EXPECT_EQ(qel::ScriptRangeText({}), "");
}

class ScriptFolder : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("odnowca_names_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // loader opens it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name, std::ios::binary) << text; }
    fs::path dir;
};

// The lower-case b12_34_35.SQL must land between the two upper-case names, which plain byte order
// would not do, since "b" sorts after "B".
TEST_F(ScriptFolder, LoadsOnlyUpgradeScriptsInNameOrderWithTheirText) {
    Write("B12_35_36.sql", "-- c");
    // The text starts with the UTF-8 byte order mark, which the loader has to drop: the text
    // compared below begins at SELECT.
    Write("b12_34_35.SQL", "\xEF\xBB\xBFSELECT 1 FROM RDB$DATABASE;");
    Write("B12_33_34.sql", "-- a");
    Write("X12_34_35.sql", "-- skipped");
    Write("B12_36_37.txt", "-- not a script");
    Write("Utworz_baze.sql", "-- creation step");
    fs::create_directories(dir / "B12_40_41.sql");
    const auto list = qel::LoadScriptsFromFolder(dir.string());
    ASSERT_EQ(Names(list), (std::vector<std::string>{"B12_33_34.sql", "b12_34_35.SQL", "B12_35_36.sql"}));
    EXPECT_EQ(list[1].SQL, "SELECT 1 FROM RDB$DATABASE;");
    EXPECT_EQ(qel::FormatVersion(list[1].Ver_pocz), "12.34");
    EXPECT_EQ(qel::FormatVersion(list[1].Ver_kon), "12.35");
}

TEST_F(ScriptFolder, MissingFolderGivesEmptyList) {
    EXPECT_TRUE(qel::LoadScriptsFromFolder((dir / "none").string()).empty());
    EXPECT_TRUE(qel::LoadScriptsFromFolder("").empty());
}

// The scripts shipped with the program follow the rule and chain without gaps.
TEST(ShippedScripts, ChainFromTheBaseline) {
    for (const std::string& folder : {std::string(QEL_ODNOWCA_SCRIPT_DIR), qel::DocumentsScriptFolder(QEL_ODNOWCA_SCRIPT_DIR)}) {
        SCOPED_TRACE(folder);
        const auto list = qel::LoadScriptsFromFolder(folder);
        // An empty list would pass the loop below without a single comparison.
        ASSERT_FALSE(list.empty());
        for (size_t i = 1; i < list.size(); ++i)
            EXPECT_EQ(qel::VersionHundredths(list[i].Ver_pocz), qel::VersionHundredths(list[i - 1].Ver_kon))
                << list[i].Skrypt;
    }
}

} // namespace
