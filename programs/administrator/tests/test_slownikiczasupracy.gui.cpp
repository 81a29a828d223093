// "Czas pracy" of the administration program on a fresh copy of the demo:
// the working-time dictionaries' window from the menu, a kind of work added
// with its colour and payer and saved, a new row cancelled, and the holidays
// of a year generated after the question, a year already held refused; and
// the doctors' working time from the menu with the demo's schedules.
#include "QelFirebird.h"
#include "QelForms.h"
#include "QelPasswordHash.h"
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "QelWeekCalendarGrid.h"
#include "dlgGrafiki.h"
#include "fCzasPracyLekarzyPiel.h"
#include "fSlownikiCzasuPracy.h"
#include "prgAdministrator.h"
#include "support/DriverOkien.h"
#include "support/QelDemoDatabase.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QDate>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qeltest::DriverOkien;

namespace {

// The constant is there for its initialiser: the call runs while the program's globals are set up,
// before a test body can create a window. Nothing reads the value afterwards, hence maybe_unused.
[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

// GoogleTest runs a global environment's SetUp once, before the first fixture is set up, so the
// default schema is already Main when the demo copy is made.
class MainSchema : public ::testing::Environment {
public:
    void SetUp() override { test::SetDefaultSchema(test::DbSchema::Main); }
};
// GoogleTest takes ownership of the environment and deletes it itself, so the pointer must not be
// deleted here. Registering from a global initialiser gets it in before the tests start.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new MainSchema);

// Every test gets its own demo copy, main window and login. The tests talk to the windows through
// DriverOkien by caption, and read the database back through separate connections, so a check on
// stored data does not depend on what a window shows.
class SlownikiCzasuPracyTest : public ::testing::Test {
protected:
    // The order matters: the interaction is in place before the window is made, so messages from
    // its creation are recorded; the data modules exist before the window is shown; the password
    // is in the database before the login uses it.
    void SetUp() override
    {
        folder_ = test::PrivateTempDir() + "/demo-czaspracy";
        password_ = GenerateDemoPassword();
        // The result is compared with an empty string, so a failed copy prints its text in the
        // test's output. A fatal failure here skips the test body, but TearDown still runs, on
        // members that may not be filled yet.
        ASSERT_EQ(test::MakeDemoCopy(folder_, password_), "");
        interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
        previous_ = SetUserInteraction(interaction);
        window = std::make_unique<TprgAdministrator>();
        // The window is shown before AskLogin is replaced below, so the login at the first show is
        // turned off and started later through actLogin.
        window->LoginOnFirstShow = false;
        window->FormCreate({folder_ + "/system.ini"});
        dataBase_ = std::make_unique<TdmDataBase>();
        system_ = std::make_unique<TdmSystem>(*dataBase_);
        // Only a raw pointer is handed over; system_ stays the owner. That is why TearDown clears
        // the pointer before it destroys the object.
        SetDmSystem(system_.get());
        window->show();
        QApplication::processEvents();
        // The row receives the hash of the same generated password that the login hook below gives
        // as plain text; the two must come from password_ or the login fails.
        Exec("UPDATE OSOBY SET HASLO = ? WHERE KLUCZ = 1", {Variant(HashPassword(password_))});
        // Stands in for the user's entry: the login, password and profile are returned through the
        // references and true accepts them. The list of offered profiles is ignored.
        window->AskLogin = [this](const std::vector<DatabaseProfile>&, std::string& l, std::string& p,
                                  std::string& profile) {
            l = "SYSDBA";
            p = password_;
            profile = kDemoProfile;
            return true;
        };
        window->actLogin->trigger();
        ASSERT_TRUE(window->FConnected) << Messages();
    }
    void TearDown() override
    {
        // Both kinds of window are top-level widgets, so they are sought in the whole application.
        // They are closed, and the resulting events handled, while the main window and the data
        // modules still exist.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmSlownikiCzasuPracy*>(w) || qobject_cast<TfrmCzasPracyLekarzyPiel*>(w))
                w->close();
        QApplication::processEvents();
        window.reset();
        // The reverse of SetUp: the shared pointer is cleared first, then system_ goes, and
        // dataBase_ last, because system_ was built on a reference to it.
        SetDmSystem(nullptr);
        system_.reset();
        dataBase_.reset();
        // previous_ is empty when SetUp stopped before it replaced the interaction, for instance
        // on a failed demo copy; then there is nothing to put back.
        if (previous_)
            SetUserInteraction(previous_);
    }
    // Errors come first and then infos, one per line with a prefix, so the order between an error
    // and an info is lost. Questions are not included. No messages give an empty string, which
    // tests compare with directly.
    std::string Messages() const
    {
        std::string out;
        for (const auto& e : interaction->errors)
            out += "error: " + e + "\n";
        for (const auto& i : interaction->infos)
            out += "info: " + i + "\n";
        return out;
    }
    ConnectionOptions DemoOptions() const
    {
        ConnectionOptions o;
        o.database = folder_ + "/" + kDemoMainFile;
        return o;
    }
    // Works on a connection of its own and commits before returning, so the program's later
    // transactions can see the change. The parameters fill the question marks in order.
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Connection c(DemoOptions());
        c.Connect();
        Transaction tr(c);
        ExecuteSql(tr, sql, params);
        tr.Commit();
    }
    // Reads through a new connection and a new transaction, so it sees only what the program has
    // committed; a change still pending in a window does not show. Numbers come back as text too,
    // so a count of none is "0".
    std::string Text(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Connection c(DemoOptions());
        c.Connect();
        Transaction tr(c, TransactionOptions{TransactionMode::ReadOnly});
        const std::string v = QueryValue(tr, sql, params).AsString();
        tr.Commit();
        return v;
    }
    // Returns nullptr when no visible window is found. The menu step is an EXPECT because a fatal
    // assertion cannot be used in a function that returns a value; callers assert the pointer
    // instead.
    TfrmSlownikiCzasuPracy* Otworz()
    {
        DriverOkien d;
        EXPECT_TRUE(d.Menu({"Słowniki", "Czas pracy"})) << Messages();
        QApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TfrmSlownikiCzasuPracy*>(w); f && f->isVisible())
                return f;
        return nullptr;
    }

    std::unique_ptr<TprgAdministrator> window;
    // This must be the same object that SetUserInteraction was given, or Messages() reads an
    // interaction that no longer receives anything. A test that installs another one assigns it
    // here as well.
    std::shared_ptr<ScriptedInteraction> interaction;
    std::string folder_, password_;

private:
    std::shared_ptr<UserInteraction> previous_;
    // Declared before system_, so that even without TearDown's explicit resets system_ would be
    // destroyed first.
    std::unique_ptr<TdmDataBase> dataBase_;
    std::unique_ptr<TdmSystem> system_;
};

// Folds all kinds of work into one string, for example "BAD Badanie E N 8445695" for identifier,
// name, work code, payer and colour. A NULL payer becomes '-' and a NULL colour -1, because
// joining with NULL gives NULL and LIST would then drop the whole row. The inner ORDER BY keeps
// the result comparable, and the CAST turns LIST's blob into plain text.
const char* const kRodzajePracy =
    "SELECT CAST(LIST(W, '|') AS VARCHAR(4000)) FROM (SELECT TRIM(IDENT) || ' ' || TRIM(NAZWA) || ' ' || TRIM(INNY) "
    "|| ' ' || COALESCE(TRIM(PLATNIK), '-') || ' ' || COALESCE(KOLOR, -1) AS W FROM SLOWNIKI_PLACOWE "
    "WHERE TYP = 'TDZ' ORDER BY IDENT)";

} // namespace

TEST_F(SlownikiCzasuPracyTest, AKindOfWorkIsAddedWithItsColourAndPayerAndANewRowCancelled)
{
    TfrmSlownikiCzasuPracy* f = Otworz();
    ASSERT_NE(f, nullptr) << Messages();
    EXPECT_EQ(f->windowTitle().toStdString(), "Słowniki czasu pracy");
    EXPECT_EQ(qeltest::OffScreen(f), QStringList());
    EXPECT_TRUE(qeltest::SaveScreenshot(f, "frmSlownikiCzasuPracy.png"));
    // Fixes the starting rows in full, so the later comparisons show exactly one added row and the
    // two old ones unchanged.
    const std::string przed = Text(kRodzajePracy);
    ASSERT_EQ(przed, "BAD Badanie E N 8445695|POR Porada E N 12648384");

    DriverOkien d(f);
    ASSERT_TRUE(d.Click("Rodzaje pracy"));
    ASSERT_TRUE(d.Click("Nowa"));
    ASSERT_TRUE(d.Type("Identyfikator", "USG"));
    ASSERT_TRUE(d.Type("Nazwa", "Badanie USG"));
    // The work code of a new row is "E", shown by its name from the program's
    // dictionary.
    EXPECT_EQ(d.Text("Typ pracy").toStdString(), "Praca etatowa");
    // The choice is stored as the code P in PLATNIK, while both demo rows hold N; the check after
    // the save therefore proves that the choice was written.
    ASSERT_TRUE(d.Choose("Płatność", "Pełnopłatne"));
    QColor pokazany;
    // Replaces the colour dialog. pokazany starts as an invalid QColor, so the isValid check below
    // passes only if the double click called this hook with a real colour.
    f->WybierzKolor = [&pokazany](const QColor& c) -> std::optional<QColor> {
        pokazany = c;
        // Blue takes the highest of the three colour bytes: 255 * 65536 = 16711680, the number
        // expected at the end of the USG row.
        return QColor(0, 0, 255);
    };
    ASSERT_TRUE(d.DoubleClick("Kolor w grafiku"));
    EXPECT_TRUE(pokazany.isValid());
    EXPECT_TRUE(qeltest::SaveScreenshot(f, "frmSlownikiCzasuPracy-rodzajepracy.png"));
    ASSERT_TRUE(d.Click("Zapisz")) << Messages();
    EXPECT_EQ(Messages(), "");
    // Blue is 0x00FF0000 as stored.
    EXPECT_EQ(Text(kRodzajePracy), "BAD Badanie E N 8445695|POR Porada E N 12648384|USG Badanie USG E P 16711680");
    // The list names the work code.
    EXPECT_TRUE(d.ClickCell("Typ pracy", "Praca etatowa"));

    // A new row left with "Anuluj" stores nothing.
    ASSERT_TRUE(d.Click("Nowa"));
    ASSERT_TRUE(d.Type("Identyfikator", "XYZ"));
    ASSERT_TRUE(d.Type("Nazwa", "Nie zapisywać"));
    ASSERT_TRUE(d.Click("Anuluj"));
    EXPECT_EQ(Text(kRodzajePracy), "BAD Badanie E N 8445695|POR Porada E N 12648384|USG Badanie USG E P 16711680");
    // The identifier with a Polish letter is refused and stays typed.
    ASSERT_TRUE(d.Click("Nowa"));
    // The name typed next has Polish letters as well, yet the message speaks of the identifier
    // alone: the rule does not cover the name.
    ASSERT_TRUE(d.Type("Identyfikator", "ŁÓD"));
    ASSERT_TRUE(d.Type("Nazwa", "Łódź"));
    ASSERT_TRUE(d.Click("Zapisz"));
    // The whole list is compared, so this is also the only error since the login. The click on
    // "Zapisz" itself succeeds; the refusal shows only in the message.
    EXPECT_EQ(interaction->errors,
              std::vector<std::string>{"Identyfikator rodzaju pracy nie może zawierać polskich znaków"});
    EXPECT_EQ(d.Text("Nazwa"), QStringLiteral("Łódź"));
    ASSERT_TRUE(d.Click("Anuluj"));
}

// Years are counted from today's date, as the demo's holidays are. The test goes through a held
// year (rok + 1), a free year declined and then the same year accepted (rok + 2), and ends with
// rok + 3 offered.
TEST_F(SlownikiCzasuPracyTest, TheHolidaysOfAYearAreGeneratedAfterTheQuestion)
{
    TfrmSlownikiCzasuPracy* f = Otworz();
    ASSERT_NE(f, nullptr) << Messages();
    const int rok = QDate::currentDate().year();
    DriverOkien d(f);
    // The demo holds this year's and the next year's holidays: the next is
    // offered, and refused before any question.
    EXPECT_EQ(d.Text("Rok"), QString::number(rok + 1));
    // The answers are used in order: false for the first question, true for the second. The
    // refused year must not ask anything, or it would use up the "Nie" and shift the later
    // answers.
    auto odpowiedzi = std::make_shared<ScriptedInteraction>(std::vector<bool>{false, true}, false);
    // The return value is dropped on purpose of TearDown: previous_ still holds the interaction
    // from before SetUp, and that one is put back.
    SetUserInteraction(odpowiedzi);
    interaction = odpowiedzi;
    ASSERT_TRUE(d.Click("Generuj za"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"W podanym roku święta są już zdefiniowane"});
    EXPECT_EQ(interaction->questions, std::vector<std::string>{});
    interaction->errors.clear();

    const std::string wolny = std::to_string(rok + 2);
    const std::string ile = "SELECT COUNT(*) FROM SWIETA WHERE EXTRACT(YEAR FROM DATA) = ?";
    // The next year of the drop-down.
    ASSERT_TRUE(d.Choose("Rok", QString::fromStdString(wolny)));
    // "Nie": nothing is written.
    ASSERT_TRUE(d.Click("Generuj za"));
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy generować dane o świętach za wskazany rok ?"});
    EXPECT_EQ(Text(ile, {Variant(rok + 2)}), "0");
    // "Tak": the year's holidays, the message, and the next year offered.
    interaction->questions.clear();
    ASSERT_TRUE(d.Click("Generuj za"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy generować dane o świętach za wskazany rok ?"});
    EXPECT_EQ(interaction->infos, std::vector<std::string>{"Święta wygenerowano"});
    // The three feasts that move with Easter are left out by name, since their dates differ from
    // year to year. The ten fixed ones remain as month-day without leading zeros, in date order.
    EXPECT_EQ(Text("SELECT CAST(LIST(W, '|') AS VARCHAR(4000)) FROM (SELECT EXTRACT(MONTH FROM DATA) || '-' || "
                   "EXTRACT(DAY FROM DATA) AS W FROM SWIETA WHERE EXTRACT(YEAR FROM DATA) = ? AND "
                   "NAZWA NOT IN ('Wielkanoc', 'Poniedziałek Wielkanocny', 'Boże Ciało') ORDER BY DATA)",
                   {Variant(rok + 2)}),
              "1-1|1-6|5-1|5-3|8-15|11-1|11-11|12-24|12-25|12-26");
    // The 10 fixed dates above and the 3 movable feasts make 13, so this count proves the movable
    // ones were written too.
    EXPECT_EQ(Text(ile, {Variant(rok + 2)}), "13");
    EXPECT_EQ(d.Text("Rok"), QString::number(rok + 3));
}

TEST_F(SlownikiCzasuPracyTest, TheDemoDoctorsSharedScheduleAndTheInternistsOwnOneAreShown)
{
    DriverOkien menu;
    ASSERT_TRUE(menu.Menu({"Słowniki", "Czas pracy lekarzy i pielęgniarek"})) << Messages();
    QApplication::processEvents();
    TfrmCzasPracyLekarzyPiel* f = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<TfrmCzasPracyLekarzyPiel*>(w); c && c->isVisible())
            f = c;
    ASSERT_NE(f, nullptr) << Messages();
    EXPECT_EQ(qeltest::OffScreen(f), QStringList());
    DriverOkien d(f);
    ASSERT_TRUE(d.Click("Grafik pracy"));
    // Chooses a person as the "..." button would, with the key looked up by surname and first
    // name. The assertion inside leaves only this lambda; the test goes on after a failure.
    auto osoba = [&](const char* nazwisko, const char* imie) {
        const std::int64_t klucz =
            std::stoll(Text("SELECT KLUCZ FROM OSOBY WHERE NAZWISKO = ? AND IMIE = ?",
                            {Variant(std::string(nazwisko)), Variant(std::string(imie))}));
        const std::string nazwa = std::string(nazwisko) + " " + imie;
        // klucz and nazwa are captured by value because the hook stays set on the window after
        // osoba has returned.
        f->WybierzOsobe = [klucz, nazwa](std::int64_t& k, std::string& n) {
            k = klucz;
            n = nazwa;
            return true;
        };
        ASSERT_TRUE(d.ClickBeside("Lekarz / pielęgniarka", "..."));
    };
    auto* kalendarz = f->findChild<TQelWeekCalendarGrid*>("Calendar");
    ASSERT_NE(kalendarz, nullptr);
    // Reads the calendar's list afresh at each call and keeps its order, so a comparison also
    // fails on a duty too many or in another place.
    auto godziny = [&] {
        std::vector<std::string> w;
        for (int i = 0; i < kalendarz->Calendar().DayDutiesList.Count(); ++i)
            w.push_back(kalendarz->Calendar().DayDutiesList.Duty(i)->FsDisplayDescription);
        return w;
    };
    // Builds the expected week, Monday to Friday, one line per day, such as " Wtorek, Poradnia
    // internistyczna : 13:00 - 17:00 (Porada)". The leading space belongs to the text.
    auto tydzien = [](const char* od, const char* doGodz, const char* miejsce) {
        std::vector<std::string> w;
        for (const char* dzien : {"Poniedziałek", "Wtorek", "Środa", "Czwartek", "Piątek"})
            w.push_back(std::string(" ") + dzien + ", " + miejsce + " : " + od + " - " + doGodz + " (Porada)");
        return w;
    };

    // The demo doctor's shared schedule: shown, not changed here.
    osoba("Kowalska", "Anna");
    EXPECT_EQ(d.Text("Nazwa grafiku").toStdString(), "Poradnia - tydzień standardowy");
    EXPECT_EQ(godziny(), tydzien("08:00", "12:00", "Gabinet lekarza rodzinnego"));
    EXPECT_TRUE(kalendarz->ReadOnly());

    // The internist's own schedule: the standard week and the odd weeks'
    // afternoons.
    osoba("Nowak", "Piotr");
    EXPECT_EQ(d.Text("Nazwa grafiku").toStdString(), "Nowak Piotr");
    EXPECT_EQ(godziny(), tydzien("08:00", "12:00", "Poradnia internistyczna"));
    EXPECT_FALSE(kalendarz->ReadOnly());
    // Selecting the week's row switches the calendar: the days and the place stay, the hours go
    // from 08:00 - 12:00 to 13:00 - 17:00.
    ASSERT_TRUE(d.ClickCell("Nazwa tygodnia", "Tydzień nieparzysty"));
    EXPECT_EQ(godziny(), tydzien("13:00", "17:00", "Poradnia internistyczna"));

    // A duty of the list in its dialog, left unchanged.
    ASSERT_TRUE(d.Click("Wykaz godzin pracy w tygodniu"));
    ASSERT_TRUE(d.ClickCell("Dzień tygodnia", "Poniedziałek"));
    std::string pokazane;
    // Must be arranged before the menu entry is chosen, because the modal dialog holds up that
    // call until it is closed. If the dialog never opens, pokazane stays empty and the comparison
    // below fails.
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien dd(w);
        pokazane = w->windowTitle().toStdString() + "|" + dd.Text("Dzień tygodnia").toStdString() + "|" +
                   dd.Text("od godz").toStdString() + "|" + dd.Text("do godz").toStdString() + "|" +
                   dd.Text("Rodzaj pracy").toStdString() + "|" + dd.Text("Jednostka").toStdString();
        EXPECT_TRUE(dd.Click("Anuluj"));
    });
    ASSERT_TRUE(d.ContextMenu("Dzień tygodnia", "Edycja dyżuru"));
    EXPECT_EQ(pokazane, "Opis dnia pracy|Poniedziałek|13:00|17:00|Porada|Poradnia internistyczna");
    // The demo names a booking portal at an address where nothing answers:
    // the doctor's page of the portal says so once, when a doctor is chosen.
    EXPECT_EQ(Messages(), "info: Brak dostępu do serwisu Znanego Lekarza\n");
}
