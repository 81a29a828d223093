#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelUserInteraction.h"
#include "TfrmAktualizator.h"
#include "UpdaterPresenter.h"
#include "support/QtTestApp.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Scripts that move the version row on, one step each.
std::string Step(const std::string& to, const std::string& extra = {}) {
    // The extra text comes before the version update: Step("12.35") gives "UPDATE BAZA SET WERSJA
    // = 12.35;" and a COMMIT, each on its own line.
    return extra + "UPDATE BAZA SET WERSJA = " + to + ";\nCOMMIT;\n";
}

// Owns the folder, the recorded interaction and the window of one test. References returned by
// Open and LoggedIn point into `window`, so they die with the next Open or reset.
class UpdaterWindow : public testing::Test {
protected:
    void SetUp() override {
        // The clock count in the name gives each test its own folder, so scripts or a database
        // left by another run are not picked up.
        dir = fs::temp_directory_path() /
              ("odnowca_win_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        scripts = dir / "skrypty";
        fs::create_directories(scripts);
        ui = std::make_shared<qel::ScriptedInteraction>();
        // The interaction is global. The one it replaces is kept so that TearDown can put it back
        // for tests outside this fixture.
        previous = qel::SetUserInteraction(ui);
    }
    void TearDown() override {
        // The window goes first: it may still hold a connection to the database file in the folder
        // that is deleted below, and it should not outlive the interaction it reports to.
        window.reset();
        qel::SetUserInteraction(previous);
        std::error_code ec;
        // With an error code, a file that cannot be deleted does not throw out of TearDown.
        fs::remove_all(dir, ec);
    }

    void Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        // Binary mode keeps line ends and zero bytes exactly as given. The temporary stream closes
        // at the end of the statement, so the content is on file before a window reads it.
        std::ofstream(path, std::ios::binary) << text;
    }
    // Installs a new recorder, so errors, questions and infos collected so far are dropped. Call
    // it after logging in and before the run whose messages are checked.
    void Answers(std::vector<bool> answers) {
        ui = std::make_shared<qel::ScriptedInteraction>(std::move(answers));
        qel::SetUserInteraction(ui);
    }

    // A database with only the tables the updater reads: the version row and
    // the sessions.
    fs::path MakeDatabase(const std::string& wersja, int sessions = 0) {
        // The name is fixed, so a test that wants a second database has to remove the first file
        // beforehand.
        const fs::path file = dir / "baza.fdb";
        qel::ConnectionOptions options;
        options.database = file.string();
        qel::Connection c(options);
        qel::CreateDatabaseOptions create;
        // Without forced writes Firebird leaves flushing to the operating system, which is quicker
        // and enough for a file that lives for one test.
        create.forcedWrites = false;
        c.CreateDatabase(create);
        c.ExecuteImmediate("CREATE TABLE BAZA (RODZAJ VARCHAR(15) NOT NULL PRIMARY KEY, WERSJA DOUBLE PRECISION, "
                           "ODSWIEZONO TIMESTAMP, PROGRAMY DOUBLE PRECISION, KODOWANIE VARCHAR(3))");
        c.ExecuteImmediate("CREATE TABLE PRACUJACY (IDPOLACZENIA INTEGER NOT NULL PRIMARY KEY)");
        // Begins after the tables are created, because Firebird does not let a statement use a
        // table whose creation is not yet committed.
        qel::Transaction tr(c);
        // The version is pasted in as SQL text, so it has to be a plain numeral such as 12.34. The
        // 17.62 beside it is what the programs display shows after login.
        qel::ExecuteSql(tr, "INSERT INTO BAZA (RODZAJ, WERSJA, PROGRAMY, KODOWANIE) VALUES ('GLOWNA', " + wersja +
                                ", 17.62, 'UTF')");
        // One row stands for one logged-in user: sessions = 2 inserts ids 1 and 2 and leads to the
        // "(2)" in the warning.
        for (int i = 1; i <= sessions; ++i)
            qel::ExecuteSql(tr, "INSERT INTO PRACUJACY (IDPOLACZENIA) VALUES (?)", {qel::Variant(i)});
        // The window reads through its own connection, which sees these rows only once they are
        // committed.
        tr.Commit();
        return file;
    }
    void WriteIni(const fs::path& database) {
        // Only a section with a SERVER NAME becomes a profile, so [PROGRAM] adds nothing to the
        // list and [Glowna] is its single entry.
        Write(dir / "system.ini", "[PROGRAM]\r\nLOG=x.log\r\n[Glowna]\r\nSERVER NAME=" + database.string() + "\r\n");
    }
    qel::TfrmAktualizator& Open() {
        // The new window is fully built before the assignment destroys the old one, so for a
        // moment both exist when a test opens windows in a loop.
        window = std::make_unique<qel::TfrmAktualizator>((dir / "system.ini").string(), scripts.string());
        window->show();
        return *window;
    }
    void TypeLogin(qel::TfrmAktualizator& w) {
        w.UserEdit()->setText("SYSDBA");
        w.PasswordEdit()->setText("haslo");
    }
    // Connected to a database at `wersja`, scripts already in the folder.
    qel::TfrmAktualizator& LoggedIn(const std::string& wersja, int sessions = 0) {
        // The database and the configuration come before Open, because the profile list is already
        // filled when Open returns.
        WriteIni(MakeDatabase(wersja, sessions));
        auto& w = Open();
        TypeLogin(w);
        w.Logowanie();
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value. The test goes on after a failed login, with the first recorded error in its
        // output.
        EXPECT_TRUE(w.Presenter().Connected()) << (ui->errors.empty() ? "" : ui->errors.front());
        return w;
    }
    // Reads the first column from top to bottom, so comparing the result checks the order of the
    // scripts as well as their names.
    static std::vector<std::string> Grid(const qel::TfrmAktualizator& w) {
        std::vector<std::string> names;
        for (int row = 0; row < w.ScriptGrid()->rowCount(); ++row)
            names.push_back(w.ScriptGrid()->item(row, 0)->text().toStdString());
        return names;
    }
    static std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

    fs::path dir;
    fs::path scripts;
    // Shared with the global interaction, so what the window reports can be read here afterwards.
    std::shared_ptr<qel::ScriptedInteraction> ui;
    std::shared_ptr<qel::UserInteraction> previous;
    std::unique_ptr<qel::TfrmAktualizator> window;
};

TEST_F(UpdaterWindow, ListsTheProfilesOfTheConfiguration) {
    Write(dir / "system.ini",
          "[PROGRAM]\r\nLOG=x.log\r\n[Glowna]\r\nSERVER NAME=serwer:/dane/glowna.fdb\r\n[OSOBA]\r\nUZYTKOWNIK=JAN\r\n"
          "[Archiwum]\r\nSERVER NAME=serwer:/dane/archiwum.fdb\r\n");
    auto& w = Open();
    // Four sections, two profiles: [PROGRAM] and [OSOBA] have no SERVER NAME and are left out.
    ASSERT_EQ(w.DatabaseList()->count(), 2);
    EXPECT_EQ(w.DatabaseList()->itemText(0).toStdString(), "Glowna");
    EXPECT_EQ(w.DatabaseList()->itemText(1).toStdString(), "Archiwum");
    EXPECT_EQ(w.DatabaseList()->currentIndex(), 0);
    EXPECT_EQ(w.PasswordEdit()->echoMode(), QLineEdit::Password);
    // Asks whether the button would show if the window did, so the answer does not depend on the
    // state of the window itself.
    EXPECT_FALSE(w.DoPlikuButton()->isVisibleTo(&w));
}

// Whatever is wrong with the configuration, the list stays empty and the
// login stays disabled, also with a user and a password typed.
TEST_F(UpdaterWindow, UnusableConfigurationLeavesNoProfiles) {
    struct Case {
        const char* name;
        bool write;
        std::string content;
    };
    // The garbage case needs the s suffix: it starts with a zero byte, and as a plain C string it
    // would be empty.
    const std::vector<Case> cases = {
        {"missing file", false, ""},
        {"binary garbage", true, "\x00\x01\xff[Glowna\x00SERVER NAME=x"s},
        {"no profile section", true, "[PROGRAM]\r\nLOG=x.log\r\nSERVER NAME\r\n"},
        {"unclosed section header", true, "[Glowna\r\nSERVER NAME=/dane/x.fdb\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Each case starts without the file of the one before. Removing a file that is not there
        // is no error.
        fs::remove(dir / "system.ini", ec);
        if (c.write) Write(dir / "system.ini", c.content);
        auto& w = Open();
        EXPECT_EQ(w.DatabaseList()->count(), 0);
        TypeLogin(w);
        // Called directly so that the test need not wait for the timer to refresh the buttons.
        w.UpdateButtons();
        EXPECT_FALSE(w.LogowanieButton()->isEnabled());
        EXPECT_TRUE(w.PobierzButton()->isEnabled());
        EXPECT_TRUE(w.KoniecButton()->isEnabled());
        // The recorder is not replaced between cases, so this covers the earlier ones too: a bad
        // configuration is passed over silently.
        EXPECT_TRUE(ui->errors.empty());
    }
}

TEST_F(UpdaterWindow, ShowsOnlyUpgradeScriptsWithTheirRangeAndText) {
    Write(scripts / "B12_34_35.sql", "-- pierwszy\n" + Step("12.35"));
    Write(scripts / "b12_35_36.sql", Step("12.36"));
    // A step across a major version: 12.99 is followed by 13.00, although the end number 00 is
    // smaller than the start 99.
    Write(scripts / "B12_99_00.sql", Step("13.00"));
    Write(scripts / "B12_35_34.sql", "-- target below the start\n");
    Write(scripts / "X12_34_35.sql", "-- other letter\n");
    Write(scripts / "B00_00_05.sql", "-- starts at 0\n");
    Write(scripts / "B1.sql", "-- too short: every number reads 0\n");
    Write(scripts / "Bxx_34_35.sql", "-- major not a number: 0.34 -> 0.35\n");
    Write(scripts / "B12_34_35.txt", "-- not a script file\n");
    auto& w = Open();
    // The lower-case b12_35_36.sql stands second, so the order ignores case; by byte value it
    // would come last.
    EXPECT_EQ(Grid(w), (std::vector<std::string>{"B12_34_35.sql", "b12_35_36.sql", "B12_99_00.sql", "Bxx_34_35.sql"}));
    // The range joins the start of the first row to the end of the last one, not the lowest and
    // highest versions. The last row is Bxx_34_35.sql, hence 0.35.
    EXPECT_EQ(Text(w.RangeDisplay()), "12.34 - 0.35");
    EXPECT_EQ(w.SqlView()->toPlainText().toStdString(), "-- pierwszy\n" + Step("12.35"));

    // Row 2 is B12_99_00.sql; moving the current cell is what changes the text shown.
    w.ScriptGrid()->setCurrentCell(2, 0);
    EXPECT_EQ(w.SqlView()->toPlainText().toStdString(), Step("13.00"));
    const auto& all = w.Presenter().AllScripts();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(qel::FormatVersion(all[2].Ver_pocz), "12.99");
    EXPECT_EQ(qel::FormatVersion(all[2].Ver_kon), "13.00");
    EXPECT_TRUE(ui->errors.empty());
}

TEST_F(UpdaterWindow, MissingScriptFolderGivesAnEmptyListAndNoRun) {
    WriteIni(MakeDatabase("12.34"));
    // Built by hand, because Open passes the script folder that SetUp has created.
    window = std::make_unique<qel::TfrmAktualizator>((dir / "system.ini").string(), (dir / "brak").string());
    window->show();
    EXPECT_TRUE(Grid(*window).empty());
    EXPECT_EQ(Text(window->RangeDisplay()), "");
    EXPECT_TRUE(window->SqlView()->toPlainText().isEmpty());
    TypeLogin(*window);
    window->Logowanie();
    ASSERT_TRUE(window->Presenter().Connected());
    window->UpdateButtons();
    // Being connected is not enough, there must also be a script to run.
    EXPECT_FALSE(window->WykonajButton()->isEnabled());
    EXPECT_TRUE(window->WylogowanieButton()->isEnabled());
    EXPECT_TRUE(ui->errors.empty());
}

TEST_F(UpdaterWindow, LoginNeedsProfileUserAndPassword) {
    struct Case {
        const char* name;
        bool profile;
        const char* user;
        const char* password;
    };
    for (const Case& c : {Case{"no profile", false, "SYSDBA", "haslo"}, Case{"no user", true, "", "haslo"},
                          Case{"no password", true, "SYSDBA", ""}}) {
        SCOPED_TRACE(c.name);
        // Clears the recorder, so each case has to produce exactly one error of its own.
        Answers({});
        if (c.profile)
            WriteIni(dir / "baza.fdb");
        else
            Write(dir / "system.ini", "[PROGRAM]\r\nLOG=x.log\r\n");
        auto& w = Open();
        w.UserEdit()->setText(c.user);
        w.PasswordEdit()->setText(c.password);
        w.UpdateButtons();
        EXPECT_FALSE(w.LogowanieButton()->isEnabled());
        // Called past the disabled button, to show that the login checks its input itself and does
        // not rely on the button state.
        w.Logowanie();
        EXPECT_EQ(ui->errors, (std::vector<std::string>{"Brak parametrów logowania"}));
        EXPECT_FALSE(w.Presenter().Connected());
    }
}

TEST_F(UpdaterWindow, RefusedLoginLeavesTheWindowDisconnected) {
    WriteIni(dir / "nie_ma_takiej.fdb");
    auto& w = Open();
    TypeLogin(w);
    w.Logowanie();
    // The text comes from the failed connection and is not fixed here, so only its presence is
    // checked.
    ASSERT_EQ(ui->errors.size(), 1u);
    EXPECT_FALSE(ui->errors.front().empty());
    EXPECT_FALSE(w.Presenter().Connected());
    EXPECT_EQ(Text(w.VersionDisplay()), "");
    w.UpdateButtons();
    EXPECT_FALSE(w.WylogowanieButton()->isEnabled());
    // User and password are still typed in, so another attempt is possible at once.
    EXPECT_TRUE(w.LogowanieButton()->isEnabled());
}

TEST_F(UpdaterWindow, ConnectedListIsFilteredByTheDatabaseVersion) {
    Write(scripts / "B12_33_34.sql", Step("12.34"));
    Write(scripts / "B12_34_35.sql", Step("12.35"));
    Write(scripts / "B12_35_36.sql", Step("12.36"));
    auto& w = LoggedIn("12.34");
    EXPECT_EQ(Text(w.VersionDisplay()), "12.34");
    EXPECT_EQ(Text(w.ProgramsDisplay()), "17.62");
    // B12_33_34.sql starts below 12.34 and drops out; a script that starts exactly at the database
    // version stays. The range below follows the filtered list.
    EXPECT_EQ(Grid(w), (std::vector<std::string>{"B12_34_35.sql", "B12_35_36.sql"}));
    EXPECT_EQ(Text(w.RangeDisplay()), "12.34 - 12.36");
    w.UpdateButtons();
    EXPECT_TRUE(w.WykonajButton()->isEnabled());

    // Logging in again while connected starts over with a fresh connection.
    const auto attachment = [&w] {
        qel::Transaction tr(*w.Presenter().CurrentConnection());
        // CURRENT_CONNECTION is Firebird's number for the attachment, and RDB$DATABASE is a system
        // table with a single row. A different number after the second login proves that the old
        // attachment was not reused.
        const auto id = qel::QueryValue(tr, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE").AsInteger();
        tr.Commit();
        return id;
    };
    const auto first = attachment();
    w.Logowanie();
    EXPECT_TRUE(ui->errors.empty());
    ASSERT_TRUE(w.Presenter().Connected());
    EXPECT_NE(attachment(), first);
    EXPECT_EQ(Grid(w).size(), 2u);

    w.Wylogowanie();
    EXPECT_FALSE(w.Presenter().Connected());
    // Logging out lifts the filter, so B12_33_34.sql is back.
    EXPECT_EQ(Grid(w).size(), 3u);
    EXPECT_EQ(Text(w.VersionDisplay()), "");
    w.UpdateButtons();
    EXPECT_FALSE(w.WykonajButton()->isEnabled());
    EXPECT_FALSE(w.WylogowanieButton()->isEnabled());
}

TEST_F(UpdaterWindow, TheTimerKeepsTheButtonsUpToDate) {
    Write(scripts / "B12_34_35.sql", Step("12.35"));
    WriteIni(MakeDatabase("12.34"));
    auto& w = Open();
    EXPECT_EQ(w.ButtonTimer()->interval(), 300);
    EXPECT_TRUE(w.ButtonTimer()->isActive());
    TypeLogin(w);
    // Longer than two intervals of 300 ms, so the timer gets to fire at least once.
    QTest::qWait(700);
    EXPECT_TRUE(w.LogowanieButton()->isEnabled());
    EXPECT_FALSE(w.WykonajButton()->isEnabled());

    // Logs in through the presenter and not through the window's Logowanie. The test never calls
    // UpdateButtons, so the buttons have to follow without its help.
    w.Presenter().Login();
    QTest::qWait(700);
    EXPECT_TRUE(w.WykonajButton()->isEnabled());
    EXPECT_TRUE(w.WylogowanieButton()->isEnabled());
}

TEST_F(UpdaterWindow, RunsTheShownScriptsInNameOrder) {
    Write(scripts / "B12_33_34.sql", "INSERT INTO NIE_MA (X) VALUES (1);\n");  // below the version: never run
    Write(scripts / "B12_34_35.sql",
          "CREATE TABLE SLAD_TESTU (N INTEGER);\nINSERT INTO SLAD_TESTU VALUES (1);\n" + Step("12.35"));
    Write(scripts / "B12_35_36.sql", "INSERT INTO SLAD_TESTU VALUES (2);\n" + Step("12.36"));
    auto& w = LoggedIn("12.34");
    Answers({true});
    // While the run reports its lines the buttons are off and the window stays open.
    std::vector<std::string> lines;
    bool closedDuringRun = true;
    // The window's own handler is wrapped, not replaced: it has to run first, or the status line
    // read below would not hold the new text.
    const auto shown = w.Presenter().onStatus;
    w.Presenter().onStatus = [&](const std::string& line) {
        shown(line);
        lines.push_back(w.StatusLine()->text().toStdString());
        EXPECT_FALSE(w.WykonajButton()->isEnabled());
        EXPECT_FALSE(w.LogowanieButton()->isEnabled());
        EXPECT_FALSE(w.KoniecButton()->isEnabled());
        // close() returns false when the window refuses. The flag starts as true, so a run that
        // reports no line at all also fails the check after it.
        closedDuringRun = closedDuringRun && w.close();
    };
    w.WykonajSkrypty();
    EXPECT_FALSE(closedDuringRun);
    EXPECT_TRUE(w.isVisible());
    ASSERT_GE(lines.size(), 3u);
    // The first line reported quotes the first statement of the first script, the CREATE TABLE.
    EXPECT_NE(lines.front().find("SLAD_TESTU"), std::string::npos) << lines.front();
    EXPECT_EQ(lines.back(), "");  // cleared at the end

    EXPECT_TRUE(ui->errors.empty()) << ui->errors.front();
    EXPECT_EQ(ui->questions, (std::vector<std::string>{"Czy rozpocząć wykonywanie skryptów ?"}));
    EXPECT_EQ(ui->infos, (std::vector<std::string>{"Koniec"}));
    EXPECT_EQ(Text(w.VersionDisplay()), "12.36");
    // The database is now at 12.36 and no script starts there or above, so nothing is left to
    // list.
    EXPECT_TRUE(Grid(w).empty());
    EXPECT_TRUE(w.StatusLine()->text().isEmpty());
    EXPECT_FALSE(w.Presenter().Running());
    w.UpdateButtons();
    EXPECT_FALSE(w.WykonajButton()->isEnabled());

    qel::Transaction tr(*w.Presenter().CurrentConnection());
    // "1,2" means that each script ran exactly once. The second inserts into the table that the
    // first one creates, so the reverse order would have failed.
    EXPECT_EQ(qel::QueryValue(tr, "SELECT LIST(N, ',') FROM (SELECT N FROM SLAD_TESTU ORDER BY N)").AsString(), "1,2");
    tr.Commit();
}

// The first question, then the one about logged-in users when there are any.
TEST_F(UpdaterWindow, QuestionsDecideWhetherAnythingRuns) {
    struct Case {
        const char* name;
        int sessions;
        std::vector<bool> answers;
        std::vector<std::string> questions;
        bool runs;
    };
    // The count in the text matches the two sessions that the cases with users create.
    const std::string warning = std::string("UWAGA") + qel::kMessageLineBreak +
                                "Do bazy są zalogowani użytkownicy (2)" + qel::kMessageLineBreak +
                                "Czy na pewno wykonywać skrypty ?";
    const std::string start = "Czy rozpocząć wykonywanie skryptów ?";
    // Answers are used up in the order of the questions. When the first is refused the second must
    // not be asked, even with users logged in.
    const std::vector<Case> cases = {
        {"start refused", 0, {false}, {start}, false},
        {"start refused with users", 2, {false}, {start}, false},
        {"users warning refused", 2, {true, false}, {start, warning}, false},
        {"users warning accepted", 2, {true, true}, {start, warning}, true},
        {"nobody logged in", 0, {true}, {start}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window of the previous case has to let go of the database before the file is removed
        // and created anew under the same name.
        window.reset();
        std::error_code ec;
        fs::remove(dir / "baza.fdb", ec);
        Write(scripts / "B12_34_35.sql", Step("12.35"));
        auto& w = LoggedIn("12.34", c.sessions);
        // Set after the login, so the recorded questions are those of the run alone.
        Answers(c.answers);
        w.WykonajSkrypty();
        EXPECT_EQ(ui->questions, c.questions);
        EXPECT_TRUE(ui->errors.empty());
        EXPECT_EQ(Text(w.VersionDisplay()), c.runs ? "12.35" : "12.34");
        EXPECT_EQ(ui->infos, c.runs ? std::vector<std::string>{"Koniec"} : std::vector<std::string>{});
        window.reset();
    }
}

TEST_F(UpdaterWindow, RefusesScriptsThatDoNotStartAtTheDatabaseVersion) {
    // Listed because it starts above 12.34, but the step from 12.34 to 12.35 is missing, so
    // running it would skip a version.
    Write(scripts / "B12_35_36.sql", "CREATE TABLE NIE_POWINNO (N INTEGER);\n" + Step("12.36"));
    auto& w = LoggedIn("12.34");
    EXPECT_EQ(Grid(w), (std::vector<std::string>{"B12_35_36.sql"}));
    Answers({true, true});
    w.WykonajSkrypty();
    EXPECT_EQ(ui->errors, (std::vector<std::string>{"Niezgodność między wersją bazy a skryptami"}));
    EXPECT_TRUE(ui->infos.empty());
    EXPECT_EQ(Text(w.VersionDisplay()), "12.34");
    qel::Transaction tr(*w.Presenter().CurrentConnection());
    // Firebird stores unquoted names in upper case in its system tables. A count of 0 shows that
    // not even the first statement of the script was executed.
    EXPECT_EQ(qel::QueryValue(tr, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'NIE_POWINNO'")
                  .AsInteger(),
              0);
    tr.Commit();
}

TEST_F(UpdaterWindow, FailingStatementStopsTheRunWithItsScriptNamed) {
    Write(scripts / "B12_34_35.sql", Step("12.35"));
    // Fails before its own version update, so the database stays at 12.35, where the first script
    // left it.
    Write(scripts / "B12_35_36.sql", "INSERT INTO NIE_MA_TABELI (X) VALUES (1);\n" + Step("12.36"));
    Write(scripts / "B12_36_37.sql", Step("12.37"));
    auto& w = LoggedIn("12.34");
    Answers({true});
    w.WykonajSkrypty();
    ASSERT_EQ(ui->errors.size(), 1u);
    const std::string prefix = std::string("Błąd wykonania : B12_35_36.sql") + qel::kMessageLineBreak;
    // rfind with position 0 tests only the start of the text: the message must begin with the
    // script name, and the database's own message follows.
    EXPECT_EQ(ui->errors.front().rfind(prefix, 0), 0u) << ui->errors.front();
    EXPECT_NE(ui->errors.front().find("NIE_MA_TABELI"), std::string::npos) << ui->errors.front();
    EXPECT_TRUE(ui->infos.empty());
    // The first script stays applied and the version shown is read again.
    EXPECT_EQ(Text(w.VersionDisplay()), "12.35");
    // The failed script and the one after it remain listed, so the run can be resumed from there.
    EXPECT_EQ(Grid(w), (std::vector<std::string>{"B12_35_36.sql", "B12_36_37.sql"}));
    EXPECT_TRUE(w.StatusLine()->text().isEmpty());
    w.UpdateButtons();
    EXPECT_TRUE(w.WykonajButton()->isEnabled());
}

TEST_F(UpdaterWindow, ScriptThatDoesNotParseIsNotRun) {
    // The quote before ABC is never closed, so the literal swallows the rest of the script,
    // including the version update and the COMMIT.
    Write(scripts / "B12_34_35.sql", "UPDATE BAZA SET KODOWANIE = 'ABC;\n" + Step("12.35"));
    auto& w = LoggedIn("12.34");
    Answers({true});
    w.WykonajSkrypty();
    ASSERT_EQ(ui->errors.size(), 1u);
    EXPECT_EQ(ui->errors.front().rfind("Błąd w skrypcie", 0), 0u) << ui->errors.front();
    EXPECT_EQ(Text(w.VersionDisplay()), "12.34");
}

TEST_F(UpdaterWindow, ChosenFileLoadsItsWholeFolder) {
    const fs::path other = dir / "inne";
    Write(other / "B13_00_01.sql", Step("13.01"));
    Write(other / "B13_01_02.sql", Step("13.02"));
    Write(scripts / "B12_34_35.sql", Step("12.35"));
    auto& w = Open();
    EXPECT_EQ(Grid(w), (std::vector<std::string>{"B12_34_35.sql"}));
    // Only the second file is named, yet both scripts of its folder appear and the earlier list is
    // replaced.
    w.PobierzSkrypty((other / "B13_01_02.sql").string());
    EXPECT_EQ(Grid(w), (std::vector<std::string>{"B13_00_01.sql", "B13_01_02.sql"}));
    EXPECT_EQ(Text(w.RangeDisplay()), "13.00 - 13.02");
}

TEST_F(UpdaterWindow, ScriptListGoesToAFileAndBack) {
    Write(scripts / "B12_34_35.sql", "-- zażółć gęślą jaźń\n" + Step("12.35"));
    // Not valid SQL, but it is never run. The zero byte and the line end show that the text is
    // stored byte for byte.
    Write(scripts / "B12_99_00.sql", "\0binary\r\n"s);
    auto& w = Open();
    const std::string file = (dir / "skrypty.xml").string();
    w.SkryptyDoPliku(file);
    ASSERT_TRUE(ui->errors.empty());
    const auto back = qel::LoadScriptPacket(file);
    const auto& all = w.Presenter().AllScripts();
    // Fatal, because the loop below indexes both lists by the same position.
    ASSERT_EQ(back.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(back[i].Skrypt, all[i].Skrypt);
        EXPECT_EQ(back[i].Ver_pocz, all[i].Ver_pocz);
        EXPECT_EQ(back[i].Ver_kon, all[i].Ver_kon);
        EXPECT_EQ(back[i].SQL, all[i].SQL);
    }
    // Not XML: the packet is binary.
    std::ifstream in(file, std::ios::binary);
    std::string head(8, '\0');
    in.read(head.data(), 8);
    EXPECT_EQ(head, "QELSKR01");

    // The folder does not exist, so the file cannot be written. The failure arrives as a recorded
    // error and not as an exception.
    w.SkryptyDoPliku((dir / "brak" / "katalogu" / "x.xml").string());
    EXPECT_EQ(ui->errors.size(), 1u);
}

TEST(ScriptPacket, RefusesWhatIsNotAWholePacket) {
    const fs::path file = fs::temp_directory_path() / "odnowca_packet_test.bin";
    // A good packet is written first, so that the damaged ones can be cut from real content.
    qel::SaveScriptPacket(file.string(), {{"B12_34_35.sql", 12.34, 12.35, "SELECT 1 FROM RDB$DATABASE;"}});
    std::string whole;
    {
        // The inner block closes the reader before the same file is overwritten below.
        std::ifstream in(file, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // In order: empty, another format, one byte short, one byte too long, and the right signature
    // followed by four bytes and nothing else. The longer one shows that trailing data is refused
    // as well.
    for (const std::string& bad : {std::string(), std::string("<?xml version=\"1.0\"?>"), whole.substr(0, whole.size() - 1),
                                   whole + "x", "QELSKR01\xff\xff\xff\x7f"s}) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bad;
        EXPECT_THROW(qel::LoadScriptPacket(file.string()), qel::Error);
    }
    EXPECT_THROW(qel::LoadScriptPacket((file.string() + ".brak")), qel::Error);
    std::error_code ec;
    fs::remove(file, ec);
}

// The window as the user sees it after logging in to a fresh database with
// the shipped scripts; kept as an image for the documentation.
TEST_F(UpdaterWindow, Screenshot) {
    const fs::path database = dir / "glowna.fdb";
    {
        qel::ConnectionOptions options;
        options.database = database.string();
        // The connection ends with this block, before the window opens its own to the same file.
        qel::Connection c(options);
        // The same folder supplies the script that builds the database and the upgrade scripts
        // that the window lists.
        qel::CreateDatabaseWithScript(c, QEL_ODNOWCA_SCRIPT_DIR, false);
    }
    Write(dir / "system.ini", "[Przychodnia]\r\nSERVER NAME=" + database.string() +
                                  "\r\n[Archiwum]\r\nSERVER NAME=serwer:/dane/archiwum.fdb\r\n");
    window = std::make_unique<qel::TfrmAktualizator>((dir / "system.ini").string(), QEL_ODNOWCA_SCRIPT_DIR);
    auto& w = *window;
    w.show();
    TypeLogin(w);
    w.Logowanie();
    ASSERT_TRUE(w.Presenter().Connected());
    EXPECT_EQ(Text(w.VersionDisplay()), "17.00");
    // Fatal, because row 1 is selected below.
    ASSERT_GE(Grid(w).size(), 2u);
    EXPECT_EQ(Grid(w).front(), "B17_00_01.sql");
    w.ScriptGrid()->setCurrentCell(1, 0);
    // Set by hand for the picture; no script is run here.
    w.StatusLine()->setText("Gotowe do wykonania skryptów");
    w.UpdateButtons();
    // Lets pending events, painting among them, be handled before the picture is taken.
    QTest::qWait(50);

    const char* env = std::getenv("QEL_SCREENSHOT_DIR");
    // The environment variable wins over the folder fixed at build time; set but empty, it counts
    // as not set.
    const QString folder = QString::fromStdString(env && *env ? env : QEL_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + "/odnowca.png";
    ASSERT_TRUE(w.grab().save(file, "PNG"));
    // Loading the file again shows that a readable image was written.
    EXPECT_FALSE(QPixmap(file).isNull());
}

} // namespace
