/*
 * Checks how the configuration file is found, how database profiles and settings are read from it,
 * and how the last login is remembered. The path comes from the first program argument or the
 * program's folder; LoadSystemIni turns the file into a TQelParamList, which the profile and
 * setting functions then query. Missing, damaged or oversized files must still yield a usable
 * list, possibly an empty one. Some tests replace process-wide state, namely the user interaction
 * and environment variables, and put it back before they end.
 */
#include "QelSystemIni.h"
#include "QelUserInteraction.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

using namespace qel;

TEST(SystemIni, PathFromFirstArgumentOrProgramFolder)
{
    struct Case { std::vector<std::string> args; const char* folder; const char* expected; };
    // The first argument wins as it stands and later ones are ignored. An empty argument counts as
    // none, and a folder given without its final slash gets one.
    const Case cases[] = {
        {{}, "/opt/qel/bin/", "/opt/qel/bin/system.ini"},
        {{}, "/opt/qel/bin", "/opt/qel/bin/system.ini"},
        {{"/etc/qel/kliniki.ini"}, "/opt/qel/bin/", "/etc/qel/kliniki.ini"},
        {{"inny.ini", "drugi"}, "/opt/", "inny.ini"},
        {{""}, "/opt/", "/opt/system.ini"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemIniPath(c.args, c.folder), c.expected);

    const char* argv[] = {"prog", "/tmp/x.ini"};
    // This overload skips argv[0], the program's own name. With a count of 1 below, the same array
    // yields no argument and the program folder is used.
    EXPECT_EQ(SystemIniPath(2, argv), "/tmp/x.ini");
    const std::string folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    // The trailing slash is part of the contract: callers append a file name directly.
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(SystemIniPath(1, argv), folder + "system.ini");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(SystemIni, ProfilesInFileOrderAndSettings)
{
    const TQelParamList ini("[PROGRAM]\r\n"
                            "LOG = /var/log/qel.log \r\n"
                            "KatalogRoboczy=/home/qel/tmp\r\n"
                            "[Produkcja]\r\n"
                            "SERVER NAME=serwer:/bazy/klinika.fdb\r\n"
                            "[OSOBA]\r\n"
                            "UZYTKOWNIK=KOWALSKI\r\n"
                            "[Test]\r\n"
                            "server name = localhost:/bazy/test.fdb\r\n"
                            "[Archiwum]\r\n"
                            "SERVERNAME=bez spacji, to nie profil\r\n"
                            "[Lokalna]\r\n"
                            "SERVER NAME=/bazy/lokalna.fdb\r\n");
    const std::vector<DatabaseProfile> profiles = DatabaseProfiles(ini);
    // A section is a profile only if it has the key SERVER NAME, with the space and in any letter
    // case. [PROGRAM] and [OSOBA] lack it, and SERVERNAME in [Archiwum] is a different key, so
    // three sections remain.
    ASSERT_EQ(profiles.size(), 3u);
    EXPECT_EQ(profiles[0].name, "Produkcja");
    EXPECT_EQ(profiles[0].database, "serwer:/bazy/klinika.fdb");
    EXPECT_EQ(profiles[1].name, "Test");
    EXPECT_EQ(profiles[1].database, "localhost:/bazy/test.fdb");
    EXPECT_EQ(profiles[2].name, "Lokalna");
    // Blanks around the equals sign and at the end of the line are not part of the value.
    EXPECT_EQ(LogFileSetting(ini), "/var/log/qel.log");
    EXPECT_EQ(WorkingFolderSetting(ini), "/home/qel/tmp");

    struct FolderCase { const char* text; const char* expected; };
    // [PROGRAM] is asked first and [OSOBA] second; other sections are not consulted. An empty
    // value counts as not set, so the third case falls through to /b.
    const FolderCase folders[] = {
        {"[OSOBA]\r\nKatalogRoboczy=/home/jan/tmp\r\n", "/home/jan/tmp"},
        {"[PROGRAM]\r\nKATALOGROBOCZY=/a\r\n[OSOBA]\r\nKatalogRoboczy=/b\r\n", "/a"},
        {"[PROGRAM]\r\nKatalogRoboczy=\r\n[OSOBA]\r\nKatalogRoboczy=/b\r\n", "/b"},
        {"[Inna]\r\nKatalogRoboczy=/c\r\n", ""},
        {"", ""},
    };
    for (const auto& c : folders)
        EXPECT_EQ(WorkingFolderSetting(TQelParamList(c.text)), c.expected) << c.text;
    EXPECT_TRUE(DatabaseProfiles(TQelParamList()).empty());
    EXPECT_EQ(LogFileSetting(TQelParamList()), "");
}

TEST(SystemIni, DamagedFilesGiveWhatCouldBeRead)
{
    char pattern[] = "/tmp/qel_ini_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    struct Case { const char* name; std::string bytes; std::size_t profiles; };
    // A section cut off before its SERVER NAME is complete does not count, but the sections before
    // it do. The binary case passes its length explicitly because the data contains zero bytes,
    // and its literal is split so that the E of ELF is not read as part of the hex escape. The
    // byte order mark must not hide the first section header.
    const Case cases[] = {
        {"ok.ini", "[A]\nSERVER NAME=a.fdb\n[B]\nSERVER NAME=b.fdb\n", 2},
        {"truncated.ini", "[A]\nSERVER NAME=a.fdb\n[B]\nSERV", 1},
        {"cut_header.ini", "[A]\nSERVER NAME=a.fdb\n[B", 1},
        {"binary.ini", std::string("\x7f" "ELF\x02\x01\x01\0\0\0[A]\nSERVER NAME=a.fdb\n", 31), 0},
        {"bom_crlf.ini", "\xEF\xBB\xBF[A]\r\nSERVER NAME=a.fdb\r\n", 1},
    };
    for (const auto& c : cases) {
        const std::string path = dir + "/" + c.name;
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // LoadSystemIni opens the file.
        std::ofstream(path, std::ios::binary) << c.bytes;
        EXPECT_EQ(DatabaseProfiles(LoadSystemIni(path)).size(), c.profiles) << c.name;
    }
    // A missing file and a path that is really a folder both give an empty list instead of an
    // exception.
    EXPECT_EQ(LoadSystemIni(dir + "/brak.ini").Count(), 0);
    EXPECT_EQ(LoadSystemIni(dir).Count(), 0);

    // Far larger than any configuration: not read, and the user is told why.
    const std::string big = dir + "/big.ini";
    {
        std::ofstream out(big, std::ios::binary);
        // The 22 bytes of settings come on top of kMaxSystemIniBytes line feeds, so the file is 22
        // bytes too long.
        out << "[A]\nSERVER NAME=a.fdb\n" << std::string(kMaxSystemIniBytes, '\n');
    }
    // ScriptedInteraction collects the error messages instead of showing them. The previous
    // handler is put back before the checks, so a failing ASSERT cannot leave the scripted one
    // installed for later tests.
    auto answers = std::make_shared<ScriptedInteraction>();
    auto previous = SetUserInteraction(answers);
    const TQelParamList loaded = LoadSystemIni(big);
    SetUserInteraction(previous);
    EXPECT_EQ(loaded.Count(), 0);
    ASSERT_EQ(answers->errors.size(), 1u);
    // The message states the actual size, so this must run before the file is cut down below.
    EXPECT_EQ(answers->errors[0], "Plik konfiguracji " + big + " jest za duży (" +
                                      std::to_string(std::filesystem::file_size(big)) +
                                      " bajtów, dopuszczalne 1 MB) - program pracuje bez ustawień z tego pliku");
    // Cutting the file to exactly the limit removes only line feeds from its end; the section at
    // the start survives and is read.
    std::filesystem::resize_file(big, kMaxSystemIniBytes);
    EXPECT_EQ(DatabaseProfiles(LoadSystemIni(big)).size(), 1u) << "up to the limit it is read";
    std::filesystem::remove_all(dir);
}

// Who last logged in is kept in the workstation user's own settings folder;
// without an absolute XDG_CONFIG_HOME or HOME nothing is kept.
TEST(SystemIni, LastLoginFileFollowsTheUsersConfigFolder)
{
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // A relative XDG_CONFIG_HOME is ignored and HOME/.config takes its place. Empty variables
    // count as unset, and with neither usable the result is an empty path.
    const Case cases[] = {
        {"/cfg", "/home/ewa", "/cfg/starvel/logowanie.ini"},
        {nullptr, "/home/ewa", "/home/ewa/.config/starvel/logowanie.ini"},
        {"wzgledny", "/home/ewa", "/home/ewa/.config/starvel/logowanie.ini"},
        {nullptr, nullptr, ""},
        {"", "", ""},
    };
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    const char* savedHome = std::getenv("HOME");
    // The values are copied because later setenv calls may invalidate the pointers from getenv.
    // The two flags below remember whether a variable was unset or merely empty, which the copies
    // cannot tell.
    const std::string xdgBefore = savedXdg ? savedXdg : "", homeBefore = savedHome ? savedHome : "";
    const bool hadXdg = savedXdg != nullptr, hadHome = savedHome != nullptr;
    for (const Case& c : cases) {
        c.xdg ? setenv("XDG_CONFIG_HOME", c.xdg, 1) : unsetenv("XDG_CONFIG_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        // EXPECT and not ASSERT: a failure must not leave the test before the environment is
        // restored.
        EXPECT_EQ(qel::LastLoginFile(), c.expected) << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
    }
    hadXdg ? setenv("XDG_CONFIG_HOME", xdgBefore.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    hadHome ? setenv("HOME", homeBefore.c_str(), 1) : unsetenv("HOME");
}

// Each program keeps its own last user; a missing file or an unknown program
// reads as nobody, names are trimmed, an empty store name keeps nothing.
TEST(SystemIni, LastLoginPerProgram)
{
    // The process id keeps test runs going on side by side apart. The folder is then cleared, as
    // an earlier process may have had the same id.
    const std::string folder = ::testing::TempDir() + "last_login_" + std::to_string(::getpid());
    const std::string file = folder + "/starvel/logowanie.ini";
    std::filesystem::remove_all(folder);
    EXPECT_EQ(qel::ReadLastLogin(file, "DOZODOR").login, "");
    // Neither the folder nor its subfolder exists yet, so the write has to create them.
    ASSERT_TRUE(qel::WriteLastLogin(file, "DOZODOR", {" LEKARZ ", "Demo"}));
    ASSERT_TRUE(qel::WriteLastLogin(file, "VOVAREVARED", {"REJESTRACJA", "Demo"}));
    ASSERT_TRUE(qel::WriteLastLogin(file, "DOZODOR", {"PIELEGNIARKA", "Demo"}));
    // The third write replaced the first entry for DOZODOR and left the one for VOVAREVARED alone,
    // so a write must keep the other programs' entries in the file.
    const qel::LastLogin office = qel::ReadLastLogin(file, "DOZODOR");
    const qel::LastLogin desk = qel::ReadLastLogin(file, "VOVAREVARED");
    EXPECT_EQ(office.login + "/" + office.profile, "PIELEGNIARKA/Demo");
    EXPECT_EQ(desk.login + "/" + desk.profile, "REJESTRACJA/Demo");
    EXPECT_EQ(qel::ReadLastLogin(file, "ZUZUZED").login, "");
    // LastLoginFile returns an empty path when there is no settings folder. Writing to it reports
    // false and reading gives an empty login, so callers need no check of their own.
    EXPECT_FALSE(qel::WriteLastLogin("", "DOZODOR", {"LEKARZ", "Demo"}));
    EXPECT_EQ(qel::ReadLastLogin("", "DOZODOR").login, "");
    std::filesystem::remove_all(folder);
}
