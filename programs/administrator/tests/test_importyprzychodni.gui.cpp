// The visits import of the administration program on a fresh copy of the
// demo, from the "System" menu: a CSV file opened, its schema made, the run
// refused without an office ("Brak dozodoru"), then with the office chosen
// each good record a stay and its visit numbered in the office's book, a
// record of an unknown patient or of 1999 one remark, and the same file
// again adding nothing. Then the procedures of those visits, on the
// patient's first visit of the day. Orders: the office's duty types offered,
// a current order booked on the duty, yesterday's skipped and counted, a day
// without a duty one remark, and a rerun booking nothing. A schema without
// the admission date or the doctor names both and keeps the run disabled.
// The golden files of the three importers, read in their code page and as
// UTF-8, and "Przerwij" clicked during each importer's run.
#include "QelFirebird.h"
#include "QelForms.h"
#include "QelPasswordHash.h"
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "UpdaterDemoAdministrator.h"
#include "QelOpenData.h"
#include "QelDates.h"
#include "dDataBase.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "tmpQelImportForm.h"
#include "prgAdministrator.h"
#include "support/DriverOkien.h"
#include "support/KliknijGdyWidac.h"
#include "support/QelDemoDatabase.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"
#include "support/WindowTestHelpers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qeltest::DriverOkien;

namespace {

// The call is made while statics are initialised, before any test starts; the constant itself is
// not read, hence maybe_unused.
[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

// Google Test runs the set-up of a global environment before the first test, so the schema is
// selected before any fixture makes its demo copy.
class MainSchema : public ::testing::Environment {
public:
    void SetUp() override { test::SetDefaultSchema(test::DbSchema::Main); }
};
// Google Test takes ownership of the object, so it must not be deleted here. Registration has to
// come before the tests are run, which static initialisation ensures.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new MainSchema);

// Drives a real administrator window over a private copy of the demo database. The fixture's
// helpers reach the same database file through connections of their own, so a test prepares rows
// with Exec, lets the window import, and reads with Text what was really committed. Messages shown
// by the program are collected in interaction, and the file dialog is replaced by one that returns
// chosen_.
class ImportPrzychodniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = test::PrivateTempDir() + "/demo-wizyty";
        password_ = GenerateDemoPassword();
        // An empty result means that the copy was made. A failure here ends SetUp and skips the
        // test body, but TearDown still runs and meets empty pointers.
        ASSERT_EQ(test::MakeDemoCopy(folder_, password_), "");
        interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
        previous_ = SetUserInteraction(interaction);
        window = std::make_unique<TprgAdministrator>();
        // Has to be set before show(), so that the login takes place when a test calls Login and
        // with the answers given there.
        window->LoginOnFirstShow = false;
        window->FormCreate({folder_ + "/system.ini"});
        dataBase_ = std::make_unique<TdmDataBase>();
        // system_ is built on *dataBase_, so dataBase_ has to be created first and released last.
        system_ = std::make_unique<TdmSystem>(*dataBase_);
        SetDmSystem(system_.get());
        window->show();
        QApplication::processEvents();
        // Stores the hash of the same generated password that Login later types in.
        Exec("UPDATE OSOBY SET HASLO = ? WHERE KLUCZ = 1", {Variant(HashPassword(password_))});
        // With no saved schema the field "Schemat" is empty at the first opening of each importer,
        // and the tests take that as the sign to create one.
        Exec("DELETE FROM SCHEMATYIMPORTU");
        // The fixture's own rows have keys from 9100 up, so queries can pick them out of the demo
        // data: 9500 is the office that the tests choose.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) VALUES (9500, 'Dozodor importu', "
             "'P', 'T', 'T')");
        // This patient can be found by PESEL; the next one has a NUMER and no PESEL, so the two
        // ways of finding a patient are both exercised.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, NUMER) VALUES (9101, 'Importowy', 'Jan', "
             "'85010112345', 'IMPW000001')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, NUMER) VALUES (9102, 'Importowa', 'Ewa', 'IMPW-7')");
        // The files name the doctor by NUMER, IMP-L1, while the imported rows hold the key, 9120.
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, NUMER) VALUES (9120, 'Lekarz', 'Importu', 'IMP-L1')");
        previousChooser_ = TqelImportForm::WybierzPlik();
        // chosen_ is read when the dialog would open, so assigning it just before "Plik z danymi"
        // is enough.
        TqelImportForm::WybierzPlik() = [this](const std::string&, const std::string&) { return chosen_; };
    }
    void TearDown() override
    {
        // The replacement holds a pointer to this fixture, which is destroyed after the test, so
        // the earlier chooser goes back.
        TqelImportForm::WybierzPlik() = previousChooser_;
        // The window goes first, while the data modules still exist. The global pointer is then
        // cleared before system_ is destroyed, so it is not left dangling, and dataBase_ follows
        // because system_ refers to it.
        window.reset();
        SetDmSystem(nullptr);
        system_.reset();
        dataBase_.reset();
        // Null when SetUp stopped before the interaction was replaced.
        if (previous_)
            SetUserInteraction(previous_);
    }
    void Login(const std::string& login)
    {
        // The answers go back through the reference parameters, and true stands for a confirmed
        // dialog. login is captured by value because the function stays in the window after this
        // method has returned.
        window->AskLogin = [this, login](const std::vector<DatabaseProfile>&, std::string& l, std::string& p,
                                         std::string& profile) {
            l = login;
            p = password_;
            profile = kDemoProfile;
            return true;
        };
        window->actLogin->trigger();
        // The state is read straight after the trigger, so the login must be complete when
        // trigger() returns.
        ASSERT_TRUE(window->FConnected) << Messages();
    }
    std::string Messages() const
    {
        // Errors come first and then infos, one on a line; the text is streamed into failing
        // checks to show what the program said.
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
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        // A connection for this one call. The commit before returning makes the rows visible to
        // transactions that the window starts later.
        Connection c(DemoOptions());
        c.Connect();
        Transaction tr(c);
        ExecuteSql(tr, sql, params);
        tr.Commit();
    }
    std::string Text(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Connection c(DemoOptions());
        c.Connect();
        // A new transaction on a separate connection sees committed data only. That is what lets a
        // count of 0 after "Przerwij" prove that the import kept nothing.
        Transaction tr(c, TransactionOptions{TransactionMode::ReadOnly});
        const Variant v = QueryValue(tr, sql, params);
        tr.Commit();
        // NULL is turned into the empty string; LIST over no rows gives NULL, so an empty result
        // reads as "".
        return v.IsNull() ? std::string() : v.AsString();
    }
    std::string File(const std::string& name, const std::string& text)
    {
        const std::string path = test::PrivateTempDir() + "/" + name;
        // Replaces an earlier file of the same name, writes the bytes unchanged, and closes the
        // file at the end of the statement, before the import can read it.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The window opened from the menu; step drives it while it is open.
    void Open(const std::function<void(QWidget*, DriverOkien&)>& step,
              const QString& entry = "Import wizyt w dozodorach")
    {
        bool ran = false;
        // Set up ahead of the menu click, which returns only after the modal window is closed. A
        // failed ASSERT inside step ends step, not this function, so the clean-up and the close
        // below are still reached.
        qeltest::WhenModal([&](QWidget* w) {
            ran = true;
            DriverOkien d(w);
            step(w, d);
            // A step that failed half-way may leave a schema in edit.
            if (auto* anuluj = w->findChild<QAction*>("actAnuluj"); anuluj && anuluj->isEnabled())
                anuluj->trigger();
            w->close();
        });
        DriverOkien d;
        ASSERT_TRUE(d.Menu({"System", entry})) << Messages();
        // Without this a menu entry that opens nothing would let the test pass with no check made.
        ASSERT_TRUE(ran) << Messages();
    }
    // A new schema of the name on the page "Schemat importu", its sources
    // typed target by target, saved; the data page shown again.
    void Schema(DriverOkien& d, const QString& name, const std::vector<std::pair<const char*, const char*>>& links)
    {
        ASSERT_TRUE(d.Click("Schemat importu"));
        ASSERT_TRUE(d.Click("Nowy"));
        ASSERT_TRUE(d.Type("Nazwa schematu", name));
        // The sources count the file's columns from zero: with the header NAZWISKO;IMIE;PESEL the
        // target PC.PESEL takes "F2". A source in quotes, such as "'1'", is a constant given to
        // each record. Return ends the entry of one source before the next row is clicked.
        for (const auto& [target, source] : links) {
            ASSERT_TRUE(d.ClickCell("Pole docelowe", target)) << target;
            ASSERT_TRUE(d.Type("Źródło pola", source));
            ASSERT_TRUE(d.Key(Qt::Key_Return));
        }
        ASSERT_TRUE(d.Click("Zapisz")) << Messages();
        // The file, office and run controls used next are on this page, so the helper must not
        // leave the schema page in front.
        ASSERT_TRUE(d.Click("Dane"));
    }

    // A unit chosen through the look-up of the field `caption` ("..."
    // beside it): its name typed as the search, its row taken.
    ::testing::AssertionResult Wybierz(DriverOkien& d, const QString& caption, const QString& name)
    {
        ::testing::AssertionResult picked = ::testing::AssertionSuccess();
        bool opened = false;
        // The look-up is modal too, so its driver is registered before the "..." button is
        // clicked.
        qeltest::WhenModal([&](QWidget* w) {
            opened = true;
            DriverOkien l(w);
            if (w->windowTitle() != QStringLiteral("Wybór jednostki organizacyjnej"))
                picked = ::testing::AssertionFailure() << "look-up " << w->windowTitle().toStdString();
            // The steps stop at the first failure, and picked keeps its explanation. The look-up
            // is then closed by hand, or the click on "..." would not return; after a successful
            // "Pobierz" no close is needed.
            if (!picked || !(picked = l.Type("Nazwa (fragment) jednostki", name)) ||
                !(picked = l.Key(Qt::Key_Return)) || !(picked = l.ClickCell("Nazwa jednostki organizacyjnej", name)) ||
                !(picked = l.Click("Pobierz")))
                w->close();
        });
        // The click's own failure is reported ahead of the others, as the look-up could not have
        // opened without it.
        if (::testing::AssertionResult r = d.ClickBeside(caption, "..."); !r)
            return r;
        if (!opened)
            return ::testing::AssertionFailure() << "no look-up opened";
        if (!picked)
            return picked;
        // Taking a row in the look-up is not proof enough; the chosen name must also have reached
        // the field.
        if (d.Text(caption) != name)
            return ::testing::AssertionFailure() << "shown: " << d.Text(caption).toStdString();
        return ::testing::AssertionSuccess();
    }
    // A drop-down's choice; on a busy machine the popup can take the opening
    // click's release as a pick of the empty first item, so it is tried again.
    ::testing::AssertionResult Choose(DriverOkien& d, const QString& caption, const QString& value)
    {
        ::testing::AssertionResult result = d.Choose(caption, value);
        // At most four tries in all, the first included, with 200 ms before each repeat. The last
        // result is returned, so a lasting failure still reaches the caller.
        for (int attempt = 0; attempt < 3 && !result; ++attempt) {
            QTest::qWait(200);
            result = d.Choose(caption, value);
        }
        return result;
    }

    // Lets a test open a data module of its own on the fixture's database, as the golden test does
    // for the visit list.
    TdmSystem& System() { return *system_; }

    // One run of an importer from the menu over chosen_: the schema made
    // with these links when the kind has none yet, the fixture's office (and
    // for orders its duty type and registration unit) chosen, "Przerwij"
    // clicked once the counter shows `przerwijPrzy` (empty: never), the
    // remarks as expected and no error shown.
    void Importuj(const QString& entry, const std::vector<std::pair<const char*, const char*>>& links, bool orders,
                  const QString& kodowanie, const std::string& expected, const QString& przerwijPrzy = {})
    {
        Open(
            [&](QWidget* w, DriverOkien& d) {
                ASSERT_TRUE(d.Tick("Nazwy pól z pierwszego wiersza"));
                // Selected before the file is chosen, so the file is opened under the code page
                // that the test is about.
                ASSERT_TRUE(Choose(d, "Kodowanie", kodowanie));
                ASSERT_TRUE(d.Click("Plik z danymi"));
                // A schema is saved in the database, so a second run of the same importer finds it
                // filled in and links is not used again.
                if (d.Text("Schemat").isEmpty())
                    Schema(d, "Plik wzorcowy", links);
                ASSERT_TRUE(Wybierz(d, "Dozodor lekarski", "Dozodor importu"));
                if (orders) {
                    // Read after the office is chosen, because the duty types offered belong to
                    // that office. Nothing is picked here: the single type is expected to be
                    // selected already.
                    EXPECT_EQ(d.Text("Typ dyżuru"), QStringLiteral("Porady importu"));
                    ASSERT_TRUE(Wybierz(d, "Rejestracja", "Rejestracja importu"));
                }
                // The counter is shown while the run lets the window
                // repaint; "Przerwij" is clicked then, as a user would.
                qeltest::KliknijGdyWidac przerwanie(w, d, przerwijPrzy, "Przerwij");
                // The click lasts as long as the run, so the watcher has to exist before it and is
                // stopped straight after it.
                ASSERT_TRUE(d.Click("Wczytaj dane")) << Messages();
                przerwanie.Zatrzymaj();
                // Holds in both directions: a run meant to be interrupted must have been, and with
                // an empty text no click may have happened.
                EXPECT_EQ(przerwanie.Kliknieto(), !przerwijPrzy.isEmpty());
                auto* f = qobject_cast<TqelWorkForm*>(w);
                ASSERT_NE(f, nullptr);
                EXPECT_EQ(f->Uwagi(), QString::fromStdString(expected));
            },
            entry);
        // Checked once the window is closed. The list is not cleared between calls, so an error of
        // an earlier run in the same test would show here as well.
        EXPECT_EQ(interaction->errors, std::vector<std::string>{}) << Messages();
    }
    // The fixture's registration unit, duty type and doctor of group L.
    void Rejestracja()
    {
        // Puts the fixture's doctor in group L, for the duties that the tests give to person 9120.
        Exec("UPDATE OSOBY SET GRUPA = 'L' WHERE KLUCZ = 9120");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, AKTYWNY) VALUES (9510, 'Rejestracja importu', 'R', 'T')");
        // IDENT 'IMPT' is the value that the DYZUR rows carry in TYP_DYZURU, and NAZWA is what the
        // window shows for it.
        Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA) VALUES ('TDZ', 'IMPT', 'Porady importu')");
    }

    std::unique_ptr<TprgAdministrator> window;
    std::shared_ptr<ScriptedInteraction> interaction;
    // password_ is generated anew for each test; chosen_ is the path that the replaced file dialog
    // returns.
    std::string folder_, password_, chosen_;

private:
    std::shared_ptr<UserInteraction> previous_;
    std::unique_ptr<TdmDataBase> dataBase_;
    std::unique_ptr<TdmSystem> system_;
    std::function<std::string(const std::string&, const std::string&)> previousChooser_;
};

} // namespace

TEST_F(ImportPrzychodniTest, VisitsAndTheirProceduresGoToTheChosenOfficeOnce)
{
    Login("SYSDBA");
    // Records 1 and 4 are good, 2 names an unknown patient and 3 has a date in 1999. Record 4
    // writes the number as impw-7, while the patient is stored with IMPW-7: the match must ignore
    // case.
    chosen_ = File("wizyty.csv", "NAZWISKO;IMIE;PESEL;NUMER;DATA;LEKARZ\n"
                                 "Importowy;Jan;85010112345;;2026-12-21;IMP-L1\n"
                                 "Obcy;Adam;;BRAK-9;2026-12-21;IMP-L1\n"
                                 "Importowa;Ewa;;IMPW-7;1999-12-31;IMP-L1\n"
                                 "Importowa;Ewa;;impw-7;2026-12-22;IMP-L1\n");
    // One opening of the window with one run in it. Calling it again imports the same chosen_
    // file, with the schema left by the first call.
    auto run = [&](bool office, const QString& expected) {
        Open([&](QWidget* w, DriverOkien& d) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Import danych o wizytach w dozodorach"));
            EXPECT_TRUE(qeltest::OffScreen(w).isEmpty()) << qeltest::OffScreen(w).join("\n").toStdString();
            ASSERT_TRUE(d.Tick("Nazwy pól z pierwszego wiersza"));
            ASSERT_TRUE(d.Click("Plik z danymi"));
            if (d.Text("Schemat").isEmpty())
                Schema(d, "Wizyty z pliku",
                       {{"PC.NAZWISKO", "F0"}, {"PC.IMIE", "F1"}, {"PC.PESEL", "F2"}, {"PC.NUMER", "F3"},
                        {"RC.PRZ_DATA", "F4"}, {"RC.LEKARZ_ID", "F5"}, {"RC.TYPWIZYTY", "'1'"}});
            // The office is not remembered by the test from one opening to the next; leaving it
            // out is what provokes the refusal in the first call.
            if (office) {
                ASSERT_TRUE(Wybierz(d, "Dozodor lekarski", "Dozodor importu"));
            }
            qel::test::Picture(*w, "import-wizyt");
            // The result is not asserted; the remarks below and the collected messages tell how
            // the run ended.
            d.Click("Wczytaj dane");
            auto* f = qobject_cast<TqelWorkForm*>(w);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->Uwagi(), expected);
        });
    };
    run(false, QString());
    // The refusal is a message and not a remark, so the remarks stay empty while this list gets
    // one entry.
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak dozodoru"});
    // The list only grows, so it is emptied for the following check to speak of the second run
    // alone.
    interaction->errors.clear();

    // Records are counted without the header line, so the third line of the file is "Rekord 2".
    // These two have no PESEL, and the remark then identifies the patient by number.
    run(true, QStringLiteral("Rekord 2: Obcy Adam (Numer : BRAK-9) z dnia : 2026-12-21 --> Brak pacjenta w systemie\n"
                             "Rekord 3: Importowa Ewa (Numer : IMPW-7) z dnia : 1999-12-31 --> Brak lub błędna data "
                             "przyjęcia"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{}) << Messages();
    // Joins each visit to its stay, so a visit stored without one would be missing from the text.
    // The order by admission date keeps the comparison stable.
    const std::string visits =
        "SELECT CAST(LIST(W, '|') AS VARCHAR(4000)) FROM (SELECT R.PACJENT || ' ' || R.WIZYTA || ' ' || R.ROK || '/' "
        "|| R.NUMER || ' ' || R.PRZ_OSOBA || ' ' || CAST(R.PRZ_DATA AS DATE) || ' ' || R.TYPWIZYTY || ' stay ' || "
        "P.RODZAJ || ' ' || P.ZGL_ZAKLAD || ' ' || P.ZGL_OSOBA AS W FROM RUCHPRZYCHODNI R JOIN POBYTY P ON P.KLUCZ = "
        "R.POBYT WHERE R.ZAKLAD = 9500 ORDER BY R.PRZ_DATA)";
    // Read the first part as patient 9101, visit 1, book number 2026/1, doctor 9120, the day, type
    // 1 from the schema's constant, then the stay at office 9500. The second visit has number 2,
    // so the refused records used up no number.
    const std::string expected =
        "9101 1 2026/1 9120 2026-12-21 1 stay A 9500 9120|9102 1 2026/2 9120 2026-12-22 1 stay A 9500 9120";
    EXPECT_EQ(Text(visits), expected);

    // The same file again: nothing new.
    run(true, QStringLiteral("Rekord 1: Importowy Jan (Pesel : 85010112345) z dnia : 2026-12-21 --> Wizyta jest już "
                             "zapisana\n"
                             "Rekord 2: Obcy Adam (Numer : BRAK-9) z dnia : 2026-12-21 --> Brak pacjenta w systemie\n"
                             "Rekord 3: Importowa Ewa (Numer : IMPW-7) z dnia : 1999-12-31 --> Brak lub błędna data "
                             "przyjęcia\n"
                             "Rekord 4: Importowa Ewa (Numer : impw-7) z dnia : 2026-12-22 --> Wizyta jest już "
                             "zapisana"));
    EXPECT_EQ(Text(visits), expected);
    // The query above starts from the visits and would not show a stay left without one; this
    // count would.
    EXPECT_EQ(Text("SELECT COUNT(*) FROM POBYTY WHERE ZGL_ZAKLAD = 9500"), "2");

    // The procedures of those visits: a new one goes to the dictionary, one
    // on a day without a visit is refused and adds nothing to it.
    chosen_ = File("procedury.csv", "PESEL;NUMER;ICD9;SYMBOL;NAZWA;DATA;ILOSC\n"
                                    "85010112345;;89.991;;Porada z importu;2026-12-21;2\n"
                                    ";IMPW-7;89.992;x;Badanie z importu;2026-12-25;1\n");
    Open(
        [&](QWidget* w, DriverOkien& d) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Import danych o procedurach w dozodorach"));
            EXPECT_TRUE(qeltest::OffScreen(w).isEmpty()) << qeltest::OffScreen(w).join("\n").toStdString();
            ASSERT_TRUE(d.Tick("Nazwy pól z pierwszego wiersza"));
            ASSERT_TRUE(d.Click("Plik z danymi"));
            // No test of "Schemat" is needed: this importer is opened once here, after SetUp
            // removed the saved schemas.
            Schema(d, "Procedury z pliku",
                   {{"PC.PESEL", "F0"}, {"PC.NUMER", "F1"}, {"PR.ICD9", "F2"}, {"PR.SYMBOL", "F3"},
                    {"PR.NAZWA", "F4"}, {"PR.DATA", "F5"}, {"PR.ILOSC", "F6"}});
            ASSERT_TRUE(Wybierz(d, "Dozodor lekarski", "Dozodor importu"));
            ASSERT_TRUE(d.Click("Wczytaj dane")) << Messages();
            auto* f = qobject_cast<TqelWorkForm*>(w);
            ASSERT_NE(f, nullptr);
            // No name in the file: the label keeps its blank between the two.
            EXPECT_EQ(f->Uwagi(), QStringLiteral("Rekord 2:   (Numer : IMPW-7) z dnia : 2026-12-25 --> Brak wizyty w "
                                                 "gabinecie we wskazanym dniu"));
        },
        "Import procedur wykonanych w dozodorach");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{}) << Messages();
    // The file has no doctor column, yet OSOBA is 9120, the doctor of the visit. The stored symbol
    // is the ICD9 code, an underscore and the file's SYMBOL: "89.991" with an empty SYMBOL gives
    // "89.991_".
    EXPECT_EQ(Text("SELECT CAST(LIST(W, '|') AS VARCHAR(4000)) FROM (SELECT H.PACJENT || ' ' || H.WIZYTA || ' ' || "
                   "TRIM(P.SYMBOL) || ' ' || TRIM(P.NAZWA) || ' ' || H.OSOBA || ' ' || H.ILOSC || ' ' || "
                   "CAST(H.DATA AS DATE) AS W FROM HISTORIA H JOIN PROCEDURY P ON P.KLUCZ = H.PROCEDURA WHERE "
                   "H.ZAKLAD = 9500)"),
              "9101 1 89.991_ Porada z importu 9120 2 2026-12-21");
    // The prefix covers the codes of both records, so 1 means that the refused 89.992 did not
    // enter the dictionary.
    EXPECT_EQ(Text("SELECT COUNT(*) FROM PROCEDURY WHERE SYMBOL STARTING WITH '89.99'"), "1");
}

TEST_F(ImportPrzychodniTest, CurrentOrdersOfAFileAreBookedOnTheDutyOfTheChosenType)
{
    Exec("UPDATE OSOBY SET GRUPA = 'L' WHERE KLUCZ = 9120");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, AKTYWNY) VALUES (9510, 'Rejestracja importu', 'R', 'T')");
    Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA) VALUES ('TDZ', 'IMPT', 'Porady importu')");
    // The one duty starts at 8:00 tomorrow, counted from the database's own date; the order
    // expected to be booked is for 10:30 that day.
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ZAKLAD, TYP_DYZURU, DATA_OD) VALUES (9801, 9120, 9500, 'IMPT', "
         "DATEADD(8 HOUR TO CAST(CURRENT_DATE + 1 AS TIMESTAMP)))");
    // The three days come from the database, as the duty does, so that file and duty speak of the
    // same day. RDB$DATABASE is Firebird's table with a single row, used to select an expression.
    const std::string jutro = Text("SELECT CAST(CURRENT_DATE + 1 AS VARCHAR(10)) FROM RDB$DATABASE");
    const std::string wczoraj = Text("SELECT CAST(CURRENT_DATE - 1 AS VARCHAR(10)) FROM RDB$DATABASE");
    const std::string pojutrze = Text("SELECT CAST(CURRENT_DATE + 2 AS VARCHAR(10)) FROM RDB$DATABASE");
    Login("SYSDBA");
    // One record for each outcome: tomorrow has a duty, yesterday is out of date, and the day
    // after tomorrow has no duty.
    chosen_ = File("zlecenia.csv", "NAZWISKO;IMIE;PESEL;NUMER;DATA;NA_KIEDY;GODZ;LEKARZ\n"
                                   "Importowy;Jan;85010112345;;2026-12-20;" + jutro + ";10:30;IMP-L1\n"
                                   "Importowy;Jan;85010112345;;2026-12-20;" + wczoraj + ";10:30;IMP-L1\n"
                                   "Importowa;Ewa;;IMPW-7;2026-12-20;" + pojutrze + ";09:00;IMP-L1\n");
    auto run = [&](const QString& expected) {
        Open(
            [&](QWidget* w, DriverOkien& d) {
                EXPECT_EQ(w->windowTitle(), QStringLiteral("Import danych o zleceniach do dozodorów"));
                EXPECT_TRUE(qeltest::OffScreen(w).isEmpty()) << qeltest::OffScreen(w).join("\n").toStdString();
                ASSERT_TRUE(d.Tick("Nazwy pól z pierwszego wiersza"));
                ASSERT_TRUE(d.Click("Plik z danymi"));
                if (d.Text("Schemat").isEmpty())
                    Schema(d, "Zlecenia z pliku",
                           {{"PC.NAZWISKO", "F0"}, {"PC.IMIE", "F1"}, {"PC.PESEL", "F2"}, {"PC.NUMER", "F3"},
                            {"ZC.DATA", "F4"}, {"ZC.NA_KIEDY", "F5"}, {"ZC.NA_KIEDY_GODZ", "F6"},
                            {"ZC.LEKARZ_ID", "F7"}});
                ASSERT_TRUE(Wybierz(d, "Dozodor lekarski", "Dozodor importu"));
                // The office's duty types, the first chosen.
                EXPECT_EQ(d.Text("Typ dyżuru"), QStringLiteral("Porady importu"));
                ASSERT_TRUE(Wybierz(d, "Rejestracja", "Rejestracja importu"));
                ASSERT_TRUE(d.Click("Wczytaj dane")) << Messages();
                auto* f = qobject_cast<TqelWorkForm*>(w);
                ASSERT_NE(f, nullptr);
                EXPECT_EQ(f->Uwagi(), expected);
            },
            "Import zlecen do dozodorow");
    };
    // The text ends with a line break and the summary begins with another, which gives the blank
    // line between the remarks and the count of skipped orders.
    const QString rekord3 = QString::fromStdString("Rekord 3: Importowa Ewa (Numer : IMPW-7) na dzień : " + pojutrze +
                                                   " --> Brak dyżuru lekarskiego w podanym dniu\n");
    // Yesterday's order has no remark with its record number; it appears in the closing count
    // alone.
    run(rekord3 + QStringLiteral("\nPominięto nieaktualnych zleceń : 1"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{}) << Messages();
    const std::string orders =
        "SELECT CAST(LIST(W, '|') AS VARCHAR(4000)) FROM (SELECT Z.PACJENT || ' ' || Z.DYZUR || ' ' || Z.TYP || "
        "Z.RODZAJ || Z.STAN || ' ' || Z.ZAKLAD || ' ' || Z.WYK_ZAKLAD || ' ' || Z.DO_KOGO || ' ' || CAST(Z.DATA AS "
        "DATE) || ' ' || CAST(Z.NA_KIEDY AS TIME) || ' stay ' || P.RODZAJ || ' ' || P.ZGL_ZAKLAD AS W FROM ZLECENIA "
        "Z JOIN POBYTY P ON P.KLUCZ = Z.POBYT WHERE Z.WYK_ZAKLAD = 9500)";
    // The order is placed by the registration unit 9510 and carried out by office 9500, on duty
    // 9801 with doctor 9120. Its stay belongs to 9510, unlike that of an imported visit, which
    // belongs to the office.
    const std::string expected = "9101 9801 BJD 9510 9500 9120 2026-12-20 10:30:00.0000 stay A 9510";
    EXPECT_EQ(Text(orders), expected);

    // The same file again: the order is booked already.
    run(QString::fromStdString("Rekord 1: Importowy Jan (Pesel : 85010112345) na dzień : " + jutro +
                               " --> Zlecenie jest już zapisane\n") +
        rekord3 + QStringLiteral("\nPominięto nieaktualnych zleceń : 1"));
    // The rerun gave a remark in place of a second order; a duplicate would appear here as another
    // part after "|".
    EXPECT_EQ(Text(orders), expected);
}

TEST_F(ImportPrzychodniTest, ASchemaWithoutTheDateOrTheDoctorKeepsTheRunDisabled)
{
    Login("SYSDBA");
    chosen_ = File("wizyty.csv", "NAZWISKO;IMIE;PESEL;DATA;LEKARZ\nImportowy;Jan;85010112345;2026-12-21;IMP-L1\n");
    Open([&](QWidget* w, DriverOkien& d) {
        ASSERT_TRUE(d.Tick("Nazwy pól z pierwszego wiersza"));
        ASSERT_TRUE(d.Click("Plik z danymi"));
        // The file does have the date and the doctor, but the schema links neither; the check
        // concerns the schema and not the file.
        Schema(d, "Bez daty", {{"PC.NAZWISKO", "F0"}, {"PC.IMIE", "F1"}, {"PC.PESEL", "F2"}});
        auto* f = qobject_cast<TqelWorkForm*>(w);
        ASSERT_NE(f, nullptr);
        // Read before any attempt to run: the two gaps are named together, as soon as the schema
        // is in use.
        EXPECT_EQ(f->Uwagi(), QStringLiteral("W schemacie brak daty przyjęcia\nW schemacie brak identyfikatora lekarza"));
        // A click on a disabled button reports failure, which is the expected result here.
        EXPECT_FALSE(d.Click("Wczytaj dane"));
    });
    EXPECT_EQ(Text("SELECT COUNT(*) FROM RUCHPRZYCHODNI WHERE PACJENT = 9101"), "0");
}

// The golden file of each importer (Windows-1250 as the clinic's old system
// writes them, in the tests' data) over a fixture of patients, a doctor, an
// office, a registration unit and a duty: the stays, the visits with their
// book numbers, the orders and the medical-record rows are stored as
// expected and each bad row is one remark; the visits show in the office's
// visit list with their book numbers. The same files read as UTF-8: every
// record with Polish letters is refused naming its line, the others are
// refused as stored already (or as before), and nothing changes.
TEST_F(ImportPrzychodniTest, TheGoldenFilesAreStoredWholeAndAWrongCodePageChangesNothing)
{
    // The golden procedures give the number 1234567 and are stored for this patient, so a number
    // is also matched without its leading letters.
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, NUMER) VALUES (9103, 'Żółć', 'Łucja', 'ABC1234567')");
    Rejestracja();
    // The duty lies in 2099, so the fixed dates of the golden orders stay in the future and the
    // file needs no rewriting.
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ZAKLAD, TYP_DYZURU, DATA_OD) VALUES (9801, 9120, 9500, 'IMPT', "
         "'2099-01-05 08:00:00')");
    const std::string utf8 = " pliku zawiera znaki niezgodne z kodowaniem UTF-8";
    // A case is imported twice. query and rows serve both runs, because the second must leave the
    // table as the first made it; only the remarks differ.
    const struct {
        QString entry;
        const char* file;
        std::vector<std::pair<const char*, const char*>> links;
        bool orders;
        std::string remarks1250, query, rows, remarksUtf8;
    } cases[] = {
        {"Import wizyt w dozodorach", "wizyty.csv",
         {{"PC.NAZWISKO", "F0"}, {"PC.IMIE", "F1"}, {"PC.PESEL", "F2"}, {"PC.NUMER", "F3"}, {"RC.PRZ_DATA", "F4"},
          {"RC.LEKARZ_ID", "F5"}, {"RC.SKR_LEK_NI", "F6"}},
         false,
         "Rekord 3: Obcy Adam (Numer : BRAK-9) z dnia : 2026-12-21 --> Brak pacjenta w systemie\n"
         "Rekord 4: Importowa Ewa (Numer : IMPW-7) z dnia : 1999-12-31 --> Brak lub błędna data przyjęcia",
         "SELECT CAST(LIST(W, '|') AS VARCHAR(4000)) FROM (SELECT R.PACJENT || ' ' || R.WIZYTA || ' ' || R.ROK || "
         "'/' || R.NUMER || ' ' || R.PRZ_OSOBA || ' ' || CAST(R.PRZ_DATA AS DATE) || ' ' || "
         "COALESCE(NULLIF(TRIM(R.SKR_LEK_NI), ''), '-') || ' stay ' || P.RODZAJ || ' ' || P.ZGL_ZAKLAD || ' ' || "
         "P.ZGL_OSOBA || ' ' || P.ZGL_ROK || ' ' || CAST(P.ZGL_DATA AS DATE) AS W FROM RUCHPRZYCHODNI R JOIN "
         "POBYTY P ON P.KLUCZ = R.POBYT WHERE R.ZAKLAD = 9500 ORDER BY R.NUMER)",
         "9101 1 2026/1 9120 2026-12-21 Łukasz Wąs stay A 9500 9120 2026 2026-12-21|"
         "9103 1 2026/2 9120 2026-12-21 Zofia Śląska stay A 9500 9120 2026 2026-12-21|"
         "9102 1 2026/3 9120 2026-12-22 - stay A 9500 9120 2026 2026-12-22",
         "Rekord 1: Wiersz 2" + utf8 + "\nRekord 2: Wiersz 3" + utf8 +
             "\nRekord 3: Obcy Adam (Numer : BRAK-9) z dnia : 2026-12-21 --> Brak pacjenta w systemie\n"
             "Rekord 4: Importowa Ewa (Numer : IMPW-7) z dnia : 1999-12-31 --> Brak lub błędna data przyjęcia\n"
             "Rekord 5: Importowa Ewa (Numer : IMPW-7) z dnia : 2026-12-22 --> Wizyta jest już zapisana"},
        {"Import procedur wykonanych w dozodorach", "procedury.csv",
         {{"PC.PESEL", "F0"}, {"PC.NUMER", "F1"}, {"PR.ICD9", "F2"}, {"PR.SYMBOL", "F3"}, {"PR.NAZWA", "F4"},
          {"PR.DATA", "F5"}, {"PR.ILOSC", "F6"}, {"PR.UWAGI", "F7"}},
         false,
         "Rekord 4:   (Numer : IMPW-7) z dnia : 2026-12-25 --> Brak wizyty w gabinecie we wskazanym dniu",
         "SELECT CAST(LIST(W, '|') AS VARCHAR(4000)) FROM (SELECT H.PACJENT || ' ' || (SELECT R.ROK || '/' || "
         "R.NUMER FROM RUCHPRZYCHODNI R WHERE R.POBYT = H.POBYT AND R.WIZYTA = H.WIZYTA) || ' ' || TRIM(P.SYMBOL) "
         "|| ' ' || TRIM(P.NAZWA) || ' ' || H.OSOBA || ' ' || H.ILOSC || ' ' || CAST(H.DATA AS DATE) || ' ' || "
         "COALESCE(CAST(H.UWAGI AS VARCHAR(200)), '-') AS W FROM HISTORIA H JOIN PROCEDURY P ON P.KLUCZ = "
         "H.PROCEDURA WHERE H.ZAKLAD = 9500 ORDER BY H.KLUCZ)",
         "9101 2026/1 89.991_ Porada z importu 9120 2 2026-12-21 Badanie wstępne|"
         "9103 2026/2 89.992_USG Badanie usg jamy brzusznej 9120 1 2026-12-21 Wątroba bez zmian|"
         "9103 2026/2 89.991_ Porada z importu 9120 1 2026-12-21 Druga porada tego dnia",
         "Rekord 1: Wiersz 2" + utf8 + "\nRekord 2: Wiersz 3" + utf8 +
             "\nRekord 3:   (Numer : 1234567) z dnia : 2026-12-21 --> Procedura jest już zapisana\n"
             "Rekord 4:   (Numer : IMPW-7) z dnia : 2026-12-25 --> Brak wizyty w gabinecie we wskazanym dniu"},
        {"Import zlecen do dozodorow", "zlecenia.csv",
         {{"PC.NAZWISKO", "F0"}, {"PC.IMIE", "F1"}, {"PC.PESEL", "F2"}, {"PC.NUMER", "F3"}, {"ZC.DATA", "F4"},
          {"ZC.NA_KIEDY", "F5"}, {"ZC.NA_KIEDY_GODZ", "F6"}, {"ZC.LEKARZ_ID", "F7"}, {"ZC.UWAGI", "F8"}},
         true,
         "Rekord 4: Importowa Ewa (Numer : IMPW-7) na dzień : 2099-01-06 --> Brak dyżuru lekarskiego w podanym "
         "dniu\n\nPominięto nieaktualnych zleceń : 1",
         "SELECT CAST(LIST(W, '|') AS VARCHAR(4000)) FROM (SELECT Z.PACJENT || ' ' || Z.DYZUR || ' ' || Z.TYP || "
         "Z.RODZAJ || Z.STAN || ' ' || Z.ZAKLAD || ' ' || Z.WYK_ZAKLAD || ' ' || Z.DO_KOGO || ' ' || CAST(Z.DATA AS "
         "DATE) || ' ' || CAST(Z.NA_KIEDY AS VARCHAR(24)) || ' ' || COALESCE(CAST(Z.UWAGI AS VARCHAR(200)), '-') "
         "|| ' stay ' || P.RODZAJ || ' ' || P.ZGL_ZAKLAD || ' ' || CAST(P.ZGL_DATA AS DATE) AS W FROM ZLECENIA Z "
         "JOIN POBYTY P ON P.KLUCZ = Z.POBYT WHERE Z.WYK_ZAKLAD = 9500 ORDER BY Z.NA_KIEDY)",
         "9101 9801 BJD 9510 9500 9120 2026-12-20 2099-01-05 10:30:00.0000 Kontrola po zabiegu stay A 9510 "
         "2026-12-20|"
         "9103 9801 BJD 9510 9500 9120 2026-12-20 2099-01-05 11:00:00.0000 Skierowanie z poradni ogólnej stay A "
         "9510 2026-12-20",
         "Rekord 1: Importowy Jan (Pesel : 85010112345) na dzień : 2099-01-05 --> Zlecenie jest już zapisane\n"
         "Rekord 2: Wiersz 3" + utf8 +
             "\nRekord 4: Importowa Ewa (Numer : IMPW-7) na dzień : 2099-01-06 --> Brak dyżuru lekarskiego w "
             "podanym dniu\n\nPominięto nieaktualnych zleceń : 1"},
    };
    Login("SYSDBA");
    // The order of the cases matters: the procedures are attached to visits that the first case
    // has stored.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        chosen_ = std::string(QEL_TEST_DATA_DIR) + "/" + c.file;
        Importuj(c.entry, c.links, c.orders, "Windows-1250", c.remarks1250);
        // Polish letters in the expected rows prove the conversion from Windows-1250, not just
        // that the records arrived.
        EXPECT_EQ(Text(c.query), c.rows);
        // The records already stored are met again here. One that can be read gets an "already
        // stored" remark, while one with Polish letters is refused earlier, for its line.
        Importuj(c.entry, c.links, c.orders, "UTF-8", c.remarksUtf8);
        // Wrongly decoded text would show here, either as an extra row or as a changed one.
        EXPECT_EQ(Text(c.query), c.rows);
    }

    // The office's visit list shows the imported visits by their book numbers.
    TdmRuchPrzychodni lista(System());
    TQelOpenDataObject w;
    // The request for the list: a state, then the office and the year that limit it. All of it is
    // set before the list is opened with it.
    w.SetState("ZESTAWIENIADOZODORU");
    w.FieldByName("zaklad").SetAsInteger(9500);
    w.FieldByName("rok").SetAsInteger(2026);
    lista.WykazRuchuPrzychodniOtworz(w);
    std::string rows;
    // A reference to the data set inside lista, so lista must stay alive while the rows are read.
    TQelClientDataSet& ds = lista.WykazRuchuPrzychodni;
    for (ds.First(); !ds.Eof(); ds.Next())
        rows += (rows.empty() ? "" : "|") + ds.FieldByName("ROK").AsString() + "/" + ds.FieldByName("NUMER").AsString() +
                " " + ds.FieldByName("NazwImie").AsString() + " " +
                FormatDateTime("yyyy-mm-dd", ds.FieldByName("PRZ_DATA").AsDateTime()) + " " +
                ds.FieldByName("OSOBYNAZWISKO").AsString();
    // The numbers 1 to 3 follow each other although the file held five records; the refused
    // records 3 and 4 left no gap in the book.
    EXPECT_EQ(rows, "2026/1 Importowy Jan 2026-12-21 Lekarz|2026/2 Żółć Łucja 2026-12-21 Lekarz|"
                    "2026/3 Importowa Ewa 2026-12-22 Lekarz");
}

// "Przerwij" clicked in each clinic importer's window once ten records are
// stored: the run ends with its remark and nothing of it is kept; the same
// file run to its end stores every record. The procedures go on the visits
// the visits' run stored.
TEST_F(ImportPrzychodniTest, PrzerwijRollsTheWholeRunOfEachClinicImporterBack)
{
    Rejestracja();
    // Duties 9851 to 9875, one for each day from 1 to 25 February 2099, so that each of the 25
    // generated orders finds a duty on its day.
    for (int i = 1; i <= 25; ++i)
        Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ZAKLAD, TYP_DYZURU, DATA_OD) VALUES (?, 9120, 9500, 'IMPT', ?)",
             {Variant(std::int64_t(9850 + i)), Variant(FormatDateTime("yyyy-mm-dd", EncodeDate(2099, 2, i)) +
                                                        " 08:00:00")});
    // query returns two counts with a space between them: the imported rows, and the rows made
    // along with them (stays, or entries in the procedure dictionary). Both have to go back to 0
    // when the run is interrupted.
    const struct {
        QString entry;
        const char* header;
        const char* row;   // printf form of record i (the day of the month)
        std::vector<std::pair<const char*, const char*>> links;
        bool orders;
        std::string query;
    } cases[] = {
        {"Import wizyt w dozodorach", "NAZWISKO;IMIE;PESEL;DATA;LEKARZ", "Importowy;Jan;85010112345;2026-12-%02d;IMP-L1",
         {{"PC.NAZWISKO", "F0"}, {"PC.IMIE", "F1"}, {"PC.PESEL", "F2"}, {"RC.PRZ_DATA", "F3"}, {"RC.LEKARZ_ID", "F4"}},
         false,
         "SELECT COUNT(*) || ' ' || (SELECT COUNT(*) FROM POBYTY WHERE ZGL_ZAKLAD = 9500) FROM RUCHPRZYCHODNI "
         "WHERE ZAKLAD = 9500"},
        {"Import procedur wykonanych w dozodorach", "PESEL;ICD9;NAZWA;DATA", "85010112345;89.97;Porada;2026-12-%02d",
         {{"PC.PESEL", "F0"}, {"PR.ICD9", "F1"}, {"PR.NAZWA", "F2"}, {"PR.DATA", "F3"}},
         false,
         "SELECT COUNT(*) || ' ' || (SELECT COUNT(*) FROM PROCEDURY WHERE SYMBOL = '89.97_') FROM HISTORIA WHERE "
         "ZAKLAD = 9500"},
        {"Import zlecen do dozodorow", "NAZWISKO;IMIE;PESEL;DATA;NA_KIEDY;GODZ;LEKARZ",
         "Importowy;Jan;85010112345;2026-12-20;2099-02-%02d;10:00;IMP-L1",
         {{"PC.NAZWISKO", "F0"}, {"PC.IMIE", "F1"}, {"PC.PESEL", "F2"}, {"ZC.DATA", "F3"}, {"ZC.NA_KIEDY", "F4"},
          {"ZC.NA_KIEDY_GODZ", "F5"}, {"ZC.LEKARZ_ID", "F6"}},
         true,
         "SELECT COUNT(*) || ' ' || (SELECT COUNT(*) FROM POBYTY WHERE ZGL_ZAKLAD = 9510) FROM ZLECENIA WHERE "
         "WYK_ZAKLAD = 9500"},
    };
    Login("SYSDBA");
    // The visits come first, and their full run leaves one on each day from 1 to 25 December 2026.
    // The procedures of the second case need those visits.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        std::string text = std::string(c.header) + "\n";
        char row[96];
        for (int i = 1; i <= 25; ++i) {
            // c.row must hold exactly one integer placeholder. Day 3 becomes "03", which keeps the
            // dates valid, and the longest row has about 60 characters, well within the buffer; a
            // longer one would be cut short without an error.
            std::snprintf(row, sizeof row, c.row, i);
            text += std::string(row) + "\n";
        }
        chosen_ = File("przerwane.csv", text);
        // Shows that the counts start from nothing, so that the same "0 0" after the interruption
        // means a full rollback.
        EXPECT_EQ(Text(c.query), "0 0");
        // The click comes at 10 stored records out of 25, when there is already something to undo
        // and the run is still going.
        Importuj(c.entry, c.links, c.orders, "UTF-8", "Przerwanie użytkownika - zapisy anulowano", "Zapisano : 10");
        EXPECT_EQ(Text(c.query), "0 0");
        // The same file again, with no remarks expected. Had any of the first ten records been
        // kept, they would be reported as stored already.
        Importuj(c.entry, c.links, c.orders, "UTF-8", "");
        // The 25 procedures share one code and so one dictionary entry, "25 1"; visits and orders
        // make a stay for each record, "25 25". The table name inside the query tells the two
        // cases apart.
        EXPECT_EQ(Text(c.query), c.query.find("PROCEDURY") != std::string::npos ? "25 1" : "25 25");
    }
}
