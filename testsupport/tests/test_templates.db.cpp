// The build's template databases: named by what they are made of, so a
// changed script gives a new one, and made once however many test programs
// ask for a missing one at the same moment.
#include "UpdaterCore.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using qel::test::DbSchema;

namespace {

// A missing or empty file reads as an empty string. Binary mode keeps line endings as they are, so
// a script written back differs only where the test changed it.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, closed at the end of the statement, so the added text is on disk
// before the next call reads the script.
void Append(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

// A private copy of the build's main scripts, to change at will.
fs::path CopyOfMainScripts(const std::string& name)
{
    // Each caller needs a name of its own: copy_file throws when the target already exists.
    const fs::path copy = fs::path(qel::test::PrivateTempDir()) / name;
    fs::create_directories(copy);
    for (const auto& entry : fs::directory_iterator(qel::MainScriptFolder(qel::test::UpdaterScriptFolder())))
        if (entry.is_regular_file() && entry.path().extension() == ".sql")
            fs::copy_file(entry.path(), copy / entry.path().filename());
    return copy;
}

// Takes the last script in the loader's order and returns its file name without the folder. The
// folder must hold at least one script, since back() on an empty list is undefined.
std::string NewestScriptOf(const fs::path& folder)
{
    return qel::LoadScriptsFromFolder(folder.string()).back().Skrypt;
}

// The version a template reached, read from the file.
std::string VersionOf(const std::string& path)
{
    qel::ConnectionOptions o;
    o.database = path;
    qel::Connection c(o);
    c.Connect();
    return qel::FormatVersion(qel::ReadDatabaseVersion(c).wersja);
}

// Lists everything in the folder, lock files and leftovers included, so comparing with the whole
// list also shows stray files. Sorted, because directory order is not fixed.
std::vector<std::string> FilesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The name serves as both a folder name and part of the test's name, so it must be unique and made
// of letters and digits only.
struct NameCase {
    const char* name;
    std::function<void(const fs::path& scripts)> change;
    bool newName;
};

// gtest finds this by argument-dependent lookup, so it has to stay in NameCase's namespace.
// Without it a failure would show the parameter as raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class TemplateNameOf : public ::testing::TestWithParam<NameCase> {};

// Held constant while the scripts change, so that a different name can only come from the scripts.
const char* const kRecipe = "main: the creation step, then every upgrade";

} // namespace

TEST_P(TemplateNameOf, ChangesExactlyWhenTheScriptsChange)
{
    const NameCase& c = GetParam();
    // Both names are taken from the same folder, before and after the change, so the folder's path
    // cannot account for a difference.
    const fs::path scripts = CopyOfMainScripts(std::string("name-") + c.name);
    const std::string before = qel::test::TemplateName("main", kRecipe, scripts.string());
    // rfind with position 0 tests for a prefix: the name has to begin with its kind and a dash.
    EXPECT_EQ(before.rfind("main-", 0), 0u) << before;
    EXPECT_EQ(fs::path(before).extension(), ".fdb");
    c.change(scripts);
    const std::string after = qel::test::TemplateName("main", kRecipe, scripts.string());
    if (c.newName)
        EXPECT_NE(after, before);
    else
        EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateNameOf,
    ::testing::Values(
        NameCase{"Unchanged", [](const fs::path&) {}, false},
        NameCase{"OneCharacterOfTheNewestScript",
                 [](const fs::path& s) {
                     const fs::path file = s / NewestScriptOf(s);
                     std::string text = ReadAll(file);
                     // Replaces the middle character with 'x', or with 'y' if it already is 'x',
                     // so the text is sure to differ. The length stays the same, so a name built
                     // from file sizes alone would fail this case.
                     text[text.size() / 2] = text[text.size() / 2] == 'x' ? 'y' : 'x';
                     std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
                 },
                 true},
        NameCase{"TheCreationStep", [](const fs::path& s) { Append(s / qel::kCreateMainScript, "\n"); }, true},
        NameCase{"AScriptAdded",
                 [](const fs::path& s) {
                     // The scripts already there stay untouched; one more file has to be enough
                     // for a new name.
                     std::ofstream(s / "B17_98_99.sql") << "UPDATE BAZA SET WERSJA = 17.99 WHERE RODZAJ = 'GLOWNA';\n";
                 },
                 true},
        NameCase{"AScriptRemoved", [](const fs::path& s) { fs::remove(s / NewestScriptOf(s)); }, true},
        NameCase{"AScriptRenamed",
                 [](const fs::path& s) {
                     const std::string newest = NewestScriptOf(s);
                     // Only the first letter of the file name changes, so "B17_98_99.sql" would
                     // become "b17_98_99.sql". The contents stay the same, which shows that file
                     // names count too.
                     fs::rename(s / newest, s / ("b" + newest.substr(1)));
                 },
                 true},
        NameCase{"AFileThatIsNoScriptAdded", [](const fs::path& s) { std::ofstream(s / "uwagi.txt") << "notatka"; },
                 false}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST(TemplateName, DependsOnHowTheTemplateIsMade)
{
    const fs::path scripts = CopyOfMainScripts("recipe");
    // The same scripts made in another way must not share a template, or a test would get a
    // database built with other settings.
    EXPECT_NE(qel::test::TemplateName("main", kRecipe, scripts.string()),
              qel::test::TemplateName("main", std::string(kRecipe) + ", forced writes on", scripts.string()));
    // The kind alone, with recipe and scripts equal, has to separate the names.
    EXPECT_NE(qel::test::TemplateName("main", kRecipe, scripts.string()),
              qel::test::TemplateName("documents", kRecipe, scripts.string()));
}

// A changed script makes a new template at the next request; the one made
// from the old scripts is never handed out again and is removed.
TEST(SchemaTemplate, AChangedScriptMakesANewTemplate)
{
    const fs::path scripts = CopyOfMainScripts("changed");
    const fs::path folder = fs::path(qel::test::PrivateTempDir()) / "templates-changed";
    // The version the last script leads to; a template that reached it has been through the whole
    // chain of upgrades.
    const std::string shipped = qel::FormatVersion(qel::LoadScriptsFromFolder(scripts.string()).back().Ver_kon);

    const auto first = qel::test::PrepareSchemaTemplate(DbSchema::Main, folder.string(), scripts.string());
    EXPECT_TRUE(first.made);
    EXPECT_EQ(VersionOf(first.path), shipped);
    // Nothing changed between the two requests, so the second must find the first one's file and
    // make nothing.
    const auto again = qel::test::PrepareSchemaTemplate(DbSchema::Main, folder.string(), scripts.string());
    EXPECT_FALSE(again.made);
    EXPECT_EQ(again.path, first.path);

    // The newest script now also leaves a mark in the database.
    Append(scripts / NewestScriptOf(scripts), "\nCREATE TABLE ZNAK_ZMIANY (ID INTEGER);\nCOMMIT;\n");
    const auto changed = qel::test::PrepareSchemaTemplate(DbSchema::Main, folder.string(), scripts.string());
    EXPECT_TRUE(changed.made);
    EXPECT_NE(changed.path, first.path);
    // The first template is gone and only the new one and the lock file remain. "main-..." sorts
    // before "main.lock" because the dash comes before the dot in ASCII.
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{fs::path(changed.path).filename().string(), "main.lock"}));
    qel::ConnectionOptions o;
    o.database = changed.path;
    qel::Connection c(o);
    c.Connect();
    qel::Transaction tr(c);
    // RDB$RELATIONS is Firebird's own list of tables. A count of 1 proves that the changed script
    // really ran, and that the old database was not just given a new name.
    EXPECT_EQ(qel::QueryValue(tr, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ZNAK_ZMIANY'")
                  .AsInteger(),
              1);
    tr.Commit();
}

// A new template replaces the older ones of its kind only, even where
// another kind's name starts with it.
TEST(SchemaTemplate, ANewTemplateRemovesTheOlderOnesOfItsKindOnly)
{
    const fs::path folder = fs::path(qel::test::PrivateTempDir()) / "templates-kinds";
    // Returns a maker that writes the given text to whatever path it is handed. The text is
    // captured by value because the maker outlives the argument it came from.
    auto write = [](const std::string& text) {
        return [text](const std::string& path) { std::ofstream(path, std::ios::binary) << text; };
    };
    const std::string mainOld = qel::test::TemplateName("main", "old", "");
    // The hard case: a name of this kind also begins with "main-", so removing old files by that
    // prefix alone would delete it along with the old main template.
    const std::string mainNone = qel::test::TemplateName("main-none", "old", "");
    const std::string documents = qel::test::TemplateName("documents", "old", "");
    const std::string mainNew = qel::test::TemplateName("main", "new", "");
    EXPECT_TRUE(qel::test::PrepareTemplate(folder.string(), "main", mainOld, write("1")).made);
    EXPECT_TRUE(qel::test::PrepareTemplate(folder.string(), "main-none", mainNone, write("2")).made);
    EXPECT_TRUE(qel::test::PrepareTemplate(folder.string(), "documents", documents, write("3")).made);
    // The only request here that finds an older template of its own kind to replace.
    const auto renewed = qel::test::PrepareTemplate(folder.string(), "main", mainNew, write("4"));
    EXPECT_TRUE(renewed.made);
    EXPECT_EQ(renewed.path, (folder / mainNew).string());
    EXPECT_EQ(ReadAll(renewed.path), "4");
    // Only mainOld is missing from the list. Each kind has its own lock file, and these stay after
    // the work is done.
    std::vector<std::string> expected = {mainNew, mainNone, documents, "main.lock", "main-none.lock",
                                         "documents.lock"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesIn(folder), expected);
}

// A template whose making fails leaves nothing behind, and the next request
// makes it.
TEST(SchemaTemplate, AFailedMakingLeavesNothing)
{
    const fs::path folder = fs::path(qel::test::PrivateTempDir()) / "templates-failed";
    const std::string name = qel::test::TemplateName("main", "failing", "");
    // The maker writes part of a file and then throws. The exception has to reach the caller, and
    // the partial file must not pass for a template.
    EXPECT_THROW(qel::test::PrepareTemplate(folder.string(), "main", name,
                                            [](const std::string& path) {
                                                std::ofstream(path) << "half";
                                                throw std::runtime_error("the scripts failed");
                                            }),
                 std::runtime_error);
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"main.lock"});
    // The same name as in the failed request. Here "made" being true shows that the failure was
    // not taken for a finished template, and the content shows that the second maker's file is the
    // one kept.
    const auto made = qel::test::PrepareTemplate(folder.string(), "main", name,
                                                 [](const std::string& path) { std::ofstream(path) << "whole"; });
    EXPECT_TRUE(made.made);
    EXPECT_EQ(ReadAll(made.path), "whole");
}

// Two programs started together on a build without the template: one makes
// it, the other waits and takes it, and no half-made file is left.
TEST(SchemaTemplate, TwoProgramsAtOnceMakeItOnce)
{
    const fs::path folder = fs::path(qel::test::PrivateTempDir()) / "templates-at-once";
    const std::string scripts = qel::test::UpdaterScriptFolder();
    std::vector<pid_t> pids;
    std::vector<fs::path> outputs;
    // Starts both programs before waiting for either, so that they can overlap; waiting inside
    // this loop would run them one after the other.
    for (int i = 0; i < 2; ++i) {
        outputs.push_back(fs::path(qel::test::PrivateTempDir()) / ("at-once-" + std::to_string(i) + ".out"));
        std::vector<std::string> args = {QEL_TEST_TEMPLATES_PROGRAM, "--folder", folder.string(), "--scripts",
                                         scripts, "main"};
        std::vector<char*> argv;
        // The pointers lead into the strings of args, which must stay unchanged and alive until
        // posix_spawn has returned.
        for (std::string& a : args)
            argv.push_back(a.data());
        // The argument list has to end with a null pointer, as for any exec call.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Sends the child's standard output, descriptor 1, to a file of its own, so the two
        // answers cannot mix.
        posix_spawn_file_actions_addopen(&actions, 1, outputs.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        // posix_spawn returns the error number itself and does not report through errno; 0 means
        // the child was created.
        ASSERT_EQ(posix_spawn(&pid, QEL_TEST_TEMPLATES_PROGRAM, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        pids.push_back(pid);
    }
    for (const pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Checks for a normal exit first, because the exit code means nothing for a child ended by
        // a signal.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    // Each says whether it made the template or found it ready, and where.
    std::vector<std::string> words;
    std::vector<std::string> paths;
    for (const fs::path& output : outputs) {
        std::istringstream line(ReadAll(output));
        std::string word, named;
        line >> word >> named;
        words.push_back(word);
        paths.push_back(named);
    }
    // Either program may win the race, so the words are sorted: one "made" and one "ready",
    // whichever came first.
    std::sort(words.begin(), words.end());
    EXPECT_EQ(words, (std::vector<std::string>{"made", "ready"}));
    // Both must name the same file; the checks below then look at that one path.
    ASSERT_EQ(paths[0], paths[1]);
    const std::string path = paths[0];
    EXPECT_EQ(fs::path(path).parent_path(), folder);
    // One template and one lock file: neither program left a working file behind.
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{fs::path(path).filename().string(), "main.lock"}));
    // Reaching the last script's version shows that the template was finished, not merely present.
    EXPECT_EQ(VersionOf(path), qel::FormatVersion(qel::LoadScriptsFromFolder(scripts).back().Ver_kon));
}
