// The register imports of the administration program on a fresh copy of the
// demo, from the "System" menu. City codes: a CSV file opened, a schema made
// on the page "Schemat importu" and saved, the run replacing the codes (a
// record without its code one remark), a file of which no record can be
// written leaving the old codes, and the schema actions under the right
// ADMINISTRACYJNE/SCHEMATYIMPORTU. Persons: a record without a usable
// identity refused, a rerun refused without "Nadpisywanie istniejących
// danych" and updating the same rows with it. Firms: the same, and no P1
// password or certificate offered as a target. Patients: the same rules by
// PESEL and number, with their phones and packages (a package of an
// unknown firm rejects its patient, one already held is left with a remark).
// Each of the four: "Przerwij" during the run keeps nothing of it.
#include "QelFirebird.h"
#include "QelForms.h"
#include "QelPasswordHash.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "UpdaterDemoAdministrator.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "iKodyMiast.h"
#include "tmpQelImportForm.h"
#include "prgAdministrator.h"
#include "support/DriverOkien.h"
#include "support/KliknijGdyWidac.h"
#include "support/QelDemoDatabase.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"
#include "support/WindowTestHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qeltest::DriverOkien;

namespace {

// Evaluated during static initialisation, so the screen settings are in place before main starts.
[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

// SetUp of an environment runs once before the first test, hence before the fixture makes its
// first copy of the demo.
class MainSchema : public ::testing::Environment {
public:
    void SetUp() override { test::SetDefaultSchema(test::DbSchema::Main); }
};
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new MainSchema);

// Gives a test its own demo copy, an open administrator window, a scripted user and a replaced
// file chooser. Tests act through the window and check the result through separate connections to
// the same database files.
class ImportyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = test::PrivateTempDir() + "/demo-kodymiast";
        password_ = GenerateDemoPassword();
        // A fatal failure in SetUp makes googletest skip the test body, though TearDown still
        // runs.
        ASSERT_EQ(test::MakeDemoCopy(folder_, password_), "");
        // The scripted interaction collects errors and infos instead of showing them. Tests
        // compare its errors list directly and use Messages to explain a failed step.
        interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
        previous_ = SetUserInteraction(interaction);
        window = std::make_unique<TprgAdministrator>();
        // Keeps show() further down from starting a login, because AskLogin gets its answer only
        // when a test calls Login.
        window->LoginOnFirstShow = false;
        window->FormCreate({folder_ + "/system.ini"});
        // The system module is built over the database module, so this order matters here and is
        // reversed in TearDown. SetDmSystem then publishes a plain pointer that has to be
        // withdrawn before the module is destroyed.
        dataBase_ = std::make_unique<TdmDataBase>();
        system_ = std::make_unique<TdmSystem>(*dataBase_);
        SetDmSystem(system_.get());
        window->show();
        QApplication::processEvents();
        // Person 1 gets the generated password, stored as a hash, so that Login can type password_
        // for that account too.
        Exec("UPDATE OSOBY SET HASLO = ? WHERE KLUCZ = 1", {Variant(HashPassword(password_))});
        // The table is cut down to the single city STARE. A test can then tell replaced codes from
        // kept ones by looking for that row.
        Exec("DELETE FROM KODY_MIAST");
        // Without stored schemas the "Schemat" field is empty on the first opening, and that is
        // the condition on which the tests create their own.
        Exec("DELETE FROM SCHEMATYIMPORTU");
        Exec("INSERT INTO KODY_MIAST (KOD_MIASTA, KOD_GMINY, MIASTO) VALUES ('0000001', '1465011', 'STARE')");
        previousChooser_ = TqelImportForm::WybierzPlik();
        // The chooser reads chosen_ when it is called, not when it is installed, so a test may
        // point chosen_ at another file between two runs. It captures this and therefore must not
        // outlive the fixture.
        TqelImportForm::WybierzPlik() = [this](const std::string&, const std::string&) { return chosen_; };
    }
    void TearDown() override
    {
        // The chooser goes back first because it refers to the fixture. The window is destroyed
        // while the modules still exist, the global pointer is cleared before system_ is freed,
        // and dataBase_ goes last because system_ was built over it.
        TqelImportForm::WybierzPlik() = previousChooser_;
        window.reset();
        SetDmSystem(nullptr);
        system_.reset();
        dataBase_.reset();
        if (previous_)
            SetUserInteraction(previous_);
    }
    void Login(const std::string& login)
    {
        // The answer is stored in the window and called later, from the action, so login is
        // captured by value. The final true means that the dialog was confirmed.
        window->AskLogin = [this, login](const std::vector<DatabaseProfile>&, std::string& l, std::string& p,
                                         std::string& profile) {
            l = login;
            p = password_;
            profile = kDemoProfile;
            return true;
        };
        window->actLogin->trigger();
        // The connection state is checked right after the action, so the login has to be complete
        // when trigger() returns. The collected messages show the reason if it is not.
        ASSERT_TRUE(window->FConnected) << Messages();
    }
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
    // Opens a connection of its own and commits before returning, so the change is visible to
    // transactions the program starts afterwards and no lock of the test remains.
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Connection c(DemoOptions());
        c.Connect();
        Transaction tr(c);
        ExecuteSql(tr, sql, params);
        tr.Commit();
    }
    // Firebird shows a transaction no uncommitted data of another one, so what is read here has
    // really been committed by the import. A null becomes an empty text, which is also what LIST
    // gives when there are no rows.
    std::string Text(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Connection c(DemoOptions());
        c.Connect();
        Transaction tr(c, TransactionOptions{TransactionMode::ReadOnly});
        const Variant v = QueryValue(tr, sql, params);
        tr.Commit();
        return v.IsNull() ? std::string() : v.AsString();
    }
    std::string Codes()
    {
        // LIST returns a blob, hence the cast to VARCHAR. TRIM removes padding and COALESCE turns
        // a null into "-", for otherwise one null would make the whole concatenation null. A city
        // without a commune code reads "0918124 - Wieliczka".
        return Text("SELECT CAST(LIST(W, '|') AS VARCHAR(4000)) FROM (SELECT TRIM(KOD_MIASTA) || ' ' || "
                    "COALESCE(TRIM(KOD_GMINY), '-') || ' ' || COALESCE(TRIM(MIASTO), '-') AS W FROM KODY_MIAST "
                    "ORDER BY KOD_MIASTA)");
    }
    // The contents of the documents database, one ZAWARTOSC each by key.
    std::string Contents()
    {
        ConnectionOptions o;
        o.database = folder_ + "/" + kDemoDocumentsFile;
        Connection c(o);
        c.Connect();
        Transaction tr(c, TransactionOptions{TransactionMode::ReadOnly});
        // A document whose content field is null shows as "-", while a table without documents
        // gives an empty text, so the two cases can be told apart.
        const Variant v = QueryValue(tr, "SELECT CAST(LIST(W, '|') AS VARCHAR(4000)) FROM (SELECT COALESCE(ZAWARTOSC, "
                                         "'-') AS W FROM DOKUMENTY_TECZKI ORDER BY KLUCZ)");
        tr.Commit();
        return v.IsNull() ? std::string() : v.AsString();
    }
    std::string File(const std::string& name, const std::string& text)
    {
        const std::string path = test::PrivateTempDir() + "/" + name;
        // Binary mode keeps the bytes as given, which the Windows-1250 test needs. The temporary
        // stream is closed at the end of the statement, before the path is handed to the import. A
        // name with a folder in it needs that folder to exist already, and an existing file is
        // overwritten.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The window opened from the menu; step drives it while it is open.
    void Open(const std::function<void(QWidget*, DriverOkien&)>& step, const QString& entry = "Import kodów miast")
    {
        // Without this flag a window that never opened would pass unnoticed, since the checks
        // inside step would simply not run.
        bool ran = false;
        // Installed before the menu is used, because the menu call does not return while the modal
        // window is open. The references captured here stay valid, as Open is still running then.
        qeltest::WhenModal([&](QWidget* w) {
            ran = true;
            DriverOkien d(w);
            step(w, d);
            // A step that failed half-way may leave a schema in edit.
            if (auto* anuluj = w->findChild<QAction*>("actAnuluj"); anuluj && anuluj->isEnabled())
                anuluj->trigger();
            // Closing the window ends its modal loop and lets the menu call below return. A failed
            // ASSERT in step leaves only step, so this line is reached in that case as well.
            w->close();
        });
        DriverOkien d;
        ASSERT_TRUE(d.Menu({"System", entry})) << Messages();
        ASSERT_TRUE(ran) << Messages();
    }
    void Grant(const std::string& login, const std::vector<std::pair<std::string, std::string>>& rights)
    {
        // The key is looked up by login. For an unknown login Text gives an empty string, and
        // stoll then throws, which fails the test instead of granting rights to nobody.
        const Variant who(std::int64_t(std::stoll(Text("SELECT KLUCZ FROM OSOBY WHERE NAZWA = ?", {Variant(login)}))));
        // The person's own rights are wiped first, so the list passed in is the complete set
        // afterwards and nothing is left from an earlier call.
        Exec("DELETE FROM PRAWA_UZYTKOWNIKOW WHERE OSOBA = ? AND KTO = 'O'", {who});
        for (const auto& [right, value] : rights)
            Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC) "
                 "VALUES (?, 'O', 'L', 0, 'ADMINISTRACYJNE', ?, ?)",
                 {who, Variant(right), Variant(value)});
    }

    // One run of an import from the menu over chosen_: the schema made with
    // these links when the kind has none yet, the remarks as expected.
    struct Przebieg {
        // Callers fill this by position: entry, links, header, kodowanie, overwrite. Leaving out
        // the last ones keeps the defaults, so {entry, links} means a file with a header line,
        // read as UTF-8, with overwriting on.
        QString entry;
        std::vector<std::pair<std::string, std::string>> links;   // target, source
        bool header = true;
        QString kodowanie = "UTF-8";
        bool overwrite = true;
    };
    // Opens the window, loads chosen_, makes a schema if needed, runs the import and compares all
    // remarks with expected. An empty expected text therefore demands a run without any remark.
    void Importuj(const Przebieg& p, const QString& expected)
    {
        Open(
            [&](QWidget* w, DriverOkien& d) {
                EXPECT_TRUE(qeltest::OffScreen(w).isEmpty()) << qeltest::OffScreen(w).join("\n").toStdString();
                // The header box and the code page are set ahead of the click that loads the file.
                ASSERT_TRUE(d.Tick("Nazwy pól z pierwszego wiersza", p.header));
                ASSERT_TRUE(d.Choose("Kodowanie", p.kodowanie));
                ASSERT_TRUE(d.Click("Plik z danymi"));
                // A schema already stored for this kind of import is shown at once and is used
                // again. In that case p.links is ignored, so a test that needs other links has to
                // delete the stored schemas first.
                if (d.Text("Schemat").isEmpty()) {
                    ASSERT_TRUE(d.Click("Schemat importu"));
                    ASSERT_TRUE(d.Click("Nowy"));
                    ASSERT_TRUE(d.Type("Nazwa schematu", "Z pliku"));
                    for (const auto& [target, source] : p.links) {
                        ASSERT_TRUE(d.ClickCell("Pole docelowe", QString::fromStdString(target))) << target;
                        ASSERT_TRUE(d.Type("Źródło pola", QString::fromStdString(source)));
                        // Return confirms the source typed for the selected target before the next
                        // cell is clicked.
                        ASSERT_TRUE(d.Key(Qt::Key_Return));
                    }
                    // The box is cleared so that the input survives the run. Several tests import
                    // the same file again, and the golden files are read straight from the test
                    // data folder.
                    ASSERT_TRUE(d.Tick("Usuwaj plik po odczycie", false));
                    ASSERT_TRUE(d.Click("Zapisz")) << Messages();
                }
                // Not every import window has this box. Where it is absent findChild returns null
                // and the step is left out.
                if (w->findChild<QCheckBox*>("Nadpisywanie")) {
                    ASSERT_TRUE(d.Tick("Nadpisywanie istniejących danych", p.overwrite));
                }
                // The counter is shown while the run lets the window
                // repaint; "Przerwij" is clicked then, as a user would.
                qeltest::KliknijGdyWidac przerwanie(w, d, przerwijPrzy, "Przerwij");
                // The click returns when the run has ended, so the helper that presses "Przerwij"
                // has to be set up before it.
                ASSERT_TRUE(d.Click("Wczytaj dane")) << Messages();
                przerwanie.Zatrzymaj();
                // The button must have been clicked exactly when a counter text was given. A run
                // that finished before reaching that text fails here instead of passing as an
                // interrupted one.
                EXPECT_EQ(przerwanie.Kliknieto(), !przerwijPrzy.isEmpty());
                auto* f = qobject_cast<TqelWorkForm*>(w);
                ASSERT_NE(f, nullptr);
                EXPECT_EQ(f->Uwagi(), expected);
            },
            p.entry);
    }

    std::unique_ptr<TprgAdministrator> window;
    std::shared_ptr<ScriptedInteraction> interaction;
    // chosen_ is the path the replaced chooser returns. password_ is generated anew for each test
    // and is used for all logins.
    std::string folder_, password_, chosen_;
    // The text of the counter "Zapisano" at which "Przerwij" is clicked
    // (none: the runs go to their end).
    QString przerwijPrzy;

private:
    // Kept only to put back in TearDown what SetUp replaced. It stays empty when SetUp stops
    // before the replacement, and TearDown tests for that.
    std::shared_ptr<UserInteraction> previous_;
    std::unique_ptr<TdmDataBase> dataBase_;
    std::unique_ptr<TdmSystem> system_;
    std::function<std::string(const std::string&, const std::string&)> previousChooser_;
};

} // namespace

TEST_F(ImportyTest, ASchemaIsMadeAndTheCodesOfTheFileReplaceTheOldOnes)
{
    Login("SYSDBA");
    // The three records are a complete one, one without a commune code, which may stay empty, and
    // one without its city code, which has to be refused.
    chosen_ = File("kody.csv", "KOD;GMINA;NAZWA\n0918123;1465011;Kraków\n0918124;;Wieliczka\n;1465011;Bez kodu\n");
    Open([&](QWidget* w, DriverOkien& d) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Import kodów miast"));
        EXPECT_TRUE(qeltest::OffScreen(w).isEmpty()) << qeltest::OffScreen(w).join("\n").toStdString();
        ASSERT_TRUE(d.Tick("Nazwy pól z pierwszego wiersza"));
        ASSERT_TRUE(d.Click("Plik z danymi"));
        EXPECT_EQ(w->findChild<QLineEdit*>("edPlik")->text(), QString::fromStdString(chosen_));
        // No schema yet: the run waits for one.
        EXPECT_FALSE(d.Click("Wczytaj dane"));
        ASSERT_TRUE(d.Click("Schemat importu"));
        ASSERT_TRUE(d.Click("Nowy"));
        ASSERT_TRUE(d.Type("Nazwa schematu", "Kody GUS"));
        // Sources name the columns of the file by position, counted from zero: F0 is KOD, F1
        // GMINA, F2 NAZWA. The lower-case "f1" checks that the letter's case does not matter.
        for (auto [target, source] : {std::pair{"KOD_MIASTA", "F0"}, std::pair{"KOD_GMINY", "f1"},
                                      std::pair{"MIASTO", "F2"}}) {
            ASSERT_TRUE(d.ClickCell("Pole docelowe", target));
            ASSERT_TRUE(d.Type("Źródło pola", source));
            ASSERT_TRUE(d.Key(Qt::Key_Return));
        }
        ASSERT_TRUE(d.Tick("Usuwaj plik po odczycie", false));
        ASSERT_TRUE(d.Click("Zapisz")) << Messages();
        EXPECT_EQ(d.Text("Schemat"), QStringLiteral("Kody GUS"));
        qel::test::Picture(*w, "import-kodow-miast-schemat");
        ASSERT_TRUE(d.Click("Dane"));
        // The file's captions beside the column names, the schema's columns marked.
        auto* grid = w->findChild<QTableView*>("grdPlik");
        ASSERT_NE(grid, nullptr);
        QStringList headers;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            headers << grid->model()->headerData(c, Qt::Horizontal).toString();
        // A header consists of the column's position, the caption from the first line in brackets
        // and a star for a column the schema uses. All three columns are linked, so all carry the
        // star.
        EXPECT_EQ(headers, QStringList({"F0 (KOD) *", "F1 (GMINA) *", "F2 (NAZWA) *"}));
        qel::test::Picture(*w, "import-kodow-miast");
        ASSERT_TRUE(d.Click("Wczytaj dane")) << Messages();
        // The modal widget may be the work form itself or may contain it, so both are tried before
        // the remarks are read.
        auto* f = qobject_cast<TqelWorkForm*>(w);
        if (!f)
            f = w->findChild<TqelWorkForm*>();
        ASSERT_NE(f, nullptr);
        // Records are counted without the header line, so the entry on the fourth line of the file
        // is record 3.
        EXPECT_EQ(f->Uwagi(), QStringLiteral("Rekord 3: Brak kodu miasta"));
        // The counter shows records read, the refused one included, so it says 3 although two
        // codes are stored.
        EXPECT_EQ(f->CounterLabel()->text(), QStringLiteral("Odczytano : 3"));
    });
    EXPECT_EQ(interaction->errors, std::vector<std::string>{}) << Messages();
    // The row STARE put in by SetUp is gone, which shows that the codes were replaced and not
    // added to.
    EXPECT_EQ(Codes(), "0918123 1465011 Kraków|0918124 - Wieliczka");
    EXPECT_EQ(Text("SELECT NAZWA || '|' || TYPSCHEMATU FROM SCHEMATYIMPORTU"), "Kody GUS|MIASTA");

    // A file none of whose records can be written: the codes stay.
    chosen_ = File("zle.csv", "KOD;GMINA;NAZWA\n;1465011;Bez kodu\n");
    // Cleared so that the comparison after the second run sees only the errors of that run.
    interaction->errors.clear();
    Open([&](QWidget*, DriverOkien& d) {
        ASSERT_TRUE(d.Tick("Nazwy pól z pierwszego wiersza"));
        ASSERT_TRUE(d.Click("Plik z danymi"));
        // The schema saved in the first opening is already selected, so this run needs no visit to
        // the schema page.
        EXPECT_EQ(d.Text("Schemat"), QStringLiteral("Kody GUS"));
        ASSERT_TRUE(d.Click("Wczytaj dane")) << Messages();
    });
    // With nothing to store, an error is shown and the old codes survive, though a successful run
    // would have replaced them.
    EXPECT_EQ(interaction->errors,
              std::vector<std::string>{"Nie zapisano żadnego kodu miasta - kody pozostawiono bez zmian"});
    EXPECT_EQ(Codes(), "0918123 1465011 Kraków|0918124 - Wieliczka");
}

TEST_F(ImportyTest, TheSchemaActionsFollowTheSchemaRight)
{
    Login(kDemoManagerLogin);
    window->actLogout->trigger();
    chosen_ = File("kody.csv", "0918123;1465011;Kraków\n");
    // The pass without the right comes first. Whatever schema exists at the end can then only come
    // from the second pass.
    for (const bool right : {false, true}) {
        SCOPED_TRACE(right);
        // IMPORTYROZNE is granted in both passes, so the schema right is the only thing that
        // differs between them.
        std::vector<std::pair<std::string, std::string>> rights{{"IMPORTYROZNE", "YES"}};
        if (right)
            rights.emplace_back("SCHEMATYIMPORTU", "YES");
        Grant(kDemoManagerLogin, rights);
        Login(kDemoManagerLogin);
        Open([&](QWidget* w, DriverOkien& d) {
            ASSERT_TRUE(d.Click("Plik z danymi"));
            auto* tabs = w->findChild<QTabWidget*>();
            ASSERT_NE(tabs, nullptr);
            QStringList shown;
            // A hidden page still counts as a tab of the widget, so visibility is asked for page
            // by page instead of relying on count().
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i))
                    shown << tabs->tabText(i);
            EXPECT_EQ(shown, right ? QStringList({"Dane", "Błędy i uwagi", "Schemat importu"})
                                   : QStringList({"Dane", "Błędy i uwagi"}));
            auto* nowy = w->findChild<QAction*>("actNowy");
            ASSERT_NE(nowy, nullptr);
            EXPECT_EQ(nowy->isEnabled(), right);
            if (right) {
                ASSERT_TRUE(d.Click("Schemat importu"));
                EXPECT_TRUE(d.Click("Nowy"));
                ASSERT_TRUE(d.Type("Nazwa schematu", "Kierownika"));
                EXPECT_TRUE(d.Click("Zapisz")) << Messages();
            }
        });
        // Each pass logs out, so the next login starts after Grant has rewritten the rights.
        window->actLogout->trigger();
    }
    // LIST joins the names of all schemas, so a second one saved by mistake would show up next to
    // "Kierownika".
    EXPECT_EQ(Text("SELECT LIST(NAZWA) FROM SCHEMATYIMPORTU"), "Kierownika");
}

TEST_F(ImportyTest, PersonsAreRefusedWithoutIdentityAndOverwrittenOnlyWhenAsked)
{
    Login("SYSDBA");
    // The PESEL in the second record has ten digits instead of eleven and there is no number, so
    // nothing identifies that person. The third has no PESEL either but is accepted by its number
    // IMP-2.
    chosen_ = File("osoby.csv", "NAZWISKO;IMIE;PESEL;NUMER;PLEC;MIASTO\n"
                                "Zawadzka;Anna;85010112345;;K;Kraków\n"
                                "Bez;Numeru;8501011234;;M;Kraków\n"
                                "Nowak;Jan;;IMP-2;M;Tarnów\n");
    // Called only by the first run. Later ones find "Osoby z pliku" already selected and go
    // straight to the import.
    auto schema = [&](DriverOkien& d) {
        ASSERT_TRUE(d.Click("Schemat importu"));
        ASSERT_TRUE(d.Click("Nowy"));
        ASSERT_TRUE(d.Type("Nazwa schematu", "Osoby z pliku"));
        for (auto [target, source] : {std::pair{"NAZWISKO", "F0"}, std::pair{"IMIE", "F1"},
                                      std::pair{"PESEL", "F2"}, std::pair{"NUMER", "F3"}, std::pair{"PLEC", "F4"},
                                      std::pair{"ADRMIEJSCOWOSC", "F5"}}) {
            ASSERT_TRUE(d.ClickCell("Pole docelowe", target)) << target;
            ASSERT_TRUE(d.Type("Źródło pola", source));
            ASSERT_TRUE(d.Key(Qt::Key_Return));
        }
        ASSERT_TRUE(d.Click("Zapisz")) << Messages();
    };
    auto run = [&](bool overwrite, const QString& expected) {
        Open(
            [&](QWidget* w, DriverOkien& d) {
                EXPECT_EQ(w->windowTitle(), QStringLiteral("Import kartoteki osobowej"));
                EXPECT_TRUE(qeltest::OffScreen(w).isEmpty()) << qeltest::OffScreen(w).join("\n").toStdString();
                ASSERT_TRUE(d.Tick("Nazwy pól z pierwszego wiersza"));
                ASSERT_TRUE(d.Click("Plik z danymi"));
                if (d.Text("Schemat").isEmpty())
                    schema(d);
                ASSERT_TRUE(d.Tick("Nadpisywanie istniejących danych", overwrite));
                ASSERT_TRUE(d.Click("Wczytaj dane")) << Messages();
                auto* f = qobject_cast<TqelWorkForm*>(w);
                ASSERT_NE(f, nullptr);
                EXPECT_EQ(f->Uwagi(), expected);
            },
            "Import kartoteki osobowej");
    };
    // The surname Bez is part of the condition so that the refused person would appear in the
    // result if stored after all. The order by surname makes the text stable.
    const std::string persons = "SELECT CAST(LIST(W, '|') AS VARCHAR(4000)) FROM (SELECT TRIM(NAZWISKO) || ' ' || "
                                "TRIM(IMIE) || ' ' || COALESCE(TRIM(PESEL), '-') || ' ' || COALESCE(TRIM(NUMER), '-') "
                                "|| ' ' || COALESCE(TRIM(ADRMIEJSCOWOSC), '-') AS W FROM OSOBY WHERE PESEL = "
                                "'85010112345' OR NUMER = 'IMP-2' OR NAZWISKO = 'Bez' ORDER BY NAZWISKO)";
    run(false, "Rekord 2: Bez Numeru (Pesel : 8501011234) --> Brak/błędne dane identyfikacyjne");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{}) << Messages();
    const std::string first = Text(persons);
    EXPECT_EQ(first, "Nowak Jan - IMP-2 Tarnów|Zawadzka Anna 85010112345 - Kraków");

    // The rerun: refused without overwriting, the same rows updated with it.
    chosen_ = File("osoby.csv", "NAZWISKO;IMIE;PESEL;NUMER;PLEC;MIASTO\n"
                                "Zawadzka;Anna;85010112345;;K;Wieliczka\n"
                                "Nowak;Jan;;IMP-2;M;\n");
    // The city differs from the stored one in both records, so a refused run that still wrote
    // something would change the result. The remark names the identifier the file provides: the
    // PESEL for Zawadzka, the number for Nowak.
    run(false, "Rekord 1: Zawadzka Anna (Pesel : 85010112345) --> Istnieje już osoba dla podanego Pesel/numeru/symbolu\n"
               "Rekord 2: Nowak Jan (Numer : IMP-2) --> Istnieje już osoba dla podanego Pesel/numeru/symbolu");
    EXPECT_EQ(Text(persons), first);
    // Same file and same schema as in the refused run; only the overwrite box differs. An empty
    // remark text means that both records were accepted.
    run(true, "");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{}) << Messages();
    // An empty value of the file leaves the stored one.
    EXPECT_EQ(Text(persons), "Nowak Jan - IMP-2 Tarnów|Zawadzka Anna 85010112345 - Wieliczka");
}

TEST_F(ImportyTest, FirmsAreRefusedWithoutIdentityAndTheirSecretsAreNeverTargets)
{
    Login("SYSDBA");
    // The first firm is identified by its NIP. The second has neither NIP nor REGON and is
    // refused, although it has a name and a city.
    chosen_ = File("firmy.csv", "NAZWA;NIP;REGON;MIASTO\n"
                                "Apteka Pod Lipą;526-000-12-46;;Kraków\n"
                                "Bez identyfikacji;;;Tarnów\n");
    auto run = [&](bool overwrite, const QString& expected) {
        Open(
            [&](QWidget* w, DriverOkien& d) {
                EXPECT_EQ(w->windowTitle(), QStringLiteral("Import kartoteki firm"));
                auto* f = qobject_cast<TqelImportForm*>(w);
                ASSERT_NE(f, nullptr);
                const std::vector<std::string> targets = f->PolaDocelowe();
                std::vector<std::string> secrets;
                // The offending names are collected instead of counted, so a failure prints which
                // fields are offered. rfind with position 0 acts as a test for a prefix and covers
                // all fields beginning with P1_CERT.
                for (const std::string& t : targets)
                    if (t == "P1_HASLO" || t == "P1_HASLO_TLS" || t.rfind("P1_CERT", 0) == 0)
                        secrets.push_back(t);
                EXPECT_EQ(secrets, std::vector<std::string>{});
                // These two make sure that the list is not simply empty, which would satisfy the
                // check above. P1_OID shows that the other P1 fields are not excluded along with
                // the secrets.
                EXPECT_NE(std::find(targets.begin(), targets.end(), "NAZWA"), targets.end());
                EXPECT_NE(std::find(targets.begin(), targets.end(), "P1_OID"), targets.end());
                ASSERT_TRUE(d.Tick("Nazwy pól z pierwszego wiersza"));
                ASSERT_TRUE(d.Click("Plik z danymi"));
                if (d.Text("Schemat").isEmpty()) {
                    ASSERT_TRUE(d.Click("Schemat importu"));
                    ASSERT_TRUE(d.Click("Nowy"));
                    ASSERT_TRUE(d.Type("Nazwa schematu", "Firmy z pliku"));
                    for (auto [target, source] : {std::pair{"NAZWA", "F0"}, std::pair{"NIP", "F1"},
                                                  std::pair{"REGON", "F2"}, std::pair{"ADRMIEJSCOWOSC", "F3"}}) {
                        ASSERT_TRUE(d.ClickCell("Pole docelowe", target)) << target;
                        ASSERT_TRUE(d.Type("Źródło pola", source));
                        ASSERT_TRUE(d.Key(Qt::Key_Return));
                    }
                    ASSERT_TRUE(d.Click("Zapisz")) << Messages();
                }
                ASSERT_TRUE(d.Tick("Nadpisywanie istniejących danych", overwrite));
                ASSERT_TRUE(d.Click("Wczytaj dane")) << Messages();
                EXPECT_EQ(f->Uwagi(), expected);
            },
            "Import kartoteki firm");
    };
    // The refused firm has no NIP, so it is searched for by name; its absence from the result
    // proves that it was not stored.
    const std::string firms = "SELECT CAST(LIST(W, '|') AS VARCHAR(4000)) FROM (SELECT TRIM(NAZWA) || ' ' || "
                              "COALESCE(TRIM(NIP), '-') || ' ' || COALESCE(TRIM(ADRMIEJSCOWOSC), '-') AS W FROM FIRMY "
                              "WHERE NIP = '526-000-12-46' OR NAZWA = 'Bez identyfikacji' ORDER BY NAZWA)";
    run(false, "Rekord 2: Bez identyfikacji --> Brak/błędne dane identyfikacyjne");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{}) << Messages();
    EXPECT_EQ(Text(firms), "Apteka Pod Lipą 526-000-12-46 Kraków");

    chosen_ = File("firmy.csv", "NAZWA;NIP;REGON;MIASTO\nApteka Pod Lipą;526-000-12-46;;Wieliczka\n");
    // The city in the file is now Wieliczka. Refused without overwriting, the firm keeps Kraków;
    // the next run with overwriting changes it.
    run(false, "Rekord 1: Apteka Pod Lipą (NIP : 526-000-12-46) --> Istnieje już firma dla podanego "
               "NIP/identyfikatora/REGON");
    EXPECT_EQ(Text(firms), "Apteka Pod Lipą 526-000-12-46 Kraków");
    run(true, "");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{}) << Messages();
    EXPECT_EQ(Text(firms), "Apteka Pod Lipą 526-000-12-46 Wieliczka");
}

TEST_F(ImportyTest, PatientsComeWithTheirPhonesAndARerunIsRefusedWithoutOverwriting)
{
    Login("SYSDBA");
    // The phone field holds two numbers separated by a comma. "12 6543210" already begins with the
    // area code 12 from the last column and must not get it twice; "0601234567" has a leading zero
    // to lose.
    chosen_ = File("pacjenci.csv", "NAZWISKO;IMIE;PESEL;NUMER;TELEFONY;KIER\n"
                                   "Kowalska;Maria;;IMP-P1;12 6543210, 0601234567;12\n"
                                   "Bez;Numeru;8501011234;;601000000;12\n");
    auto run = [&](bool overwrite, const QString& expected) {
        Open(
            [&](QWidget* w, DriverOkien& d) {
                EXPECT_EQ(w->windowTitle(), QStringLiteral("Import danych o osobach fizycznych"));
                EXPECT_TRUE(qeltest::OffScreen(w).isEmpty()) << qeltest::OffScreen(w).join("\n").toStdString();
                ASSERT_TRUE(d.Tick("Nazwy pól z pierwszego wiersza"));
                ASSERT_TRUE(d.Click("Plik z danymi"));
                if (d.Text("Schemat").isEmpty()) {
                    ASSERT_TRUE(d.Click("Schemat importu"));
                    ASSERT_TRUE(d.Click("Nowy"));
                    ASSERT_TRUE(d.Type("Nazwa schematu", "Pacjenci z pliku"));
                    for (auto [target, source] : {std::pair{"NAZWISKO", "F0"}, std::pair{"IMIE", "F1"},
                                                  std::pair{"PESEL", "F2"}, std::pair{"NUMER", "F3"},
                                                  std::pair{"TELEFONY", "F4"}, std::pair{"KIERUNKOWY", "F5"}}) {
                        ASSERT_TRUE(d.ClickCell("Pole docelowe", target)) << target;
                        ASSERT_TRUE(d.Type("Źródło pola", source));
                        ASSERT_TRUE(d.Key(Qt::Key_Return));
                    }
                    ASSERT_TRUE(d.Click("Zapisz")) << Messages();
                    ASSERT_TRUE(d.Click("Dane"));
                    qel::test::Picture(*w, "import-pacjentow");
                }
                ASSERT_TRUE(d.Tick("Nadpisywanie istniejących danych", overwrite));
                ASSERT_TRUE(d.Click("Wczytaj dane")) << Messages();
                auto* f = qobject_cast<TqelWorkForm*>(w);
                ASSERT_NE(f, nullptr);
                EXPECT_EQ(f->Uwagi(), expected);
            },
            "Import danych o osobach fizycznych");
    };
    // Phones belong to a patient through TYPDOTYCZY 'C' and the patient's key. Each is printed
    // with its SMSY flag, so "601234567:T" is a number marked for text messages, and a patient
    // without phones shows "-".
    const std::string patients =
        "SELECT CAST(LIST(W, '|') AS VARCHAR(4000)) FROM (SELECT TRIM(P.NAZWISKO) || ' ' || TRIM(P.IMIE) || ' ' || "
        "COALESCE(TRIM(P.NUMER), '-') || ' ' || COALESCE((SELECT LIST(TRIM(T.TELEFON) || ':' || T.SMSY, ',') FROM "
        "TELEFONY T WHERE T.TYPDOTYCZY = 'C' AND T.DOTYCZY = P.KLUCZ), '-') AS W FROM PACJENCI P WHERE "
        "P.NUMER = 'IMP-P1' OR P.NAZWISKO = 'Bez' ORDER BY P.NAZWISKO)";
    run(false, "Rekord 2: Bez Numeru ( Pesel : 8501011234) --> Brak/błędne dane identyfikacyjne");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{}) << Messages();
    EXPECT_EQ(Text(patients), "Kowalska Maria IMP-P1 126543210:N,601234567:T");
    // Without overwriting the known patient is refused as well. The record without a usable
    // identity gets the same remark in all three runs, since overwriting cannot help it.
    run(false, "Rekord 1: Kowalska Maria ( Numer : IMP-P1) --> Istnieje już pacjent dla podanego Pesel/numeru\n"
               "Rekord 2: Bez Numeru ( Pesel : 8501011234) --> Brak/błędne dane identyfikacyjne");
    run(true, "Rekord 2: Bez Numeru ( Pesel : 8501011234) --> Brak/błędne dane identyfikacyjne");
    // Overwritten, not duplicated: the phones are not stored twice.
    EXPECT_EQ(Text(patients), "Kowalska Maria IMP-P1 126543210:N,601234567:T");
}

TEST_F(ImportyTest, APackageOfAnUnknownFirmOrRefusedByTheDatabaseRejectsThePatientWhole)
{
    // The key is fixed so that the expected texts further down can name the firm as 900001.
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, NIP) VALUES (900001, 'Pakietowa', '111-222-33-44')");
    // The database refuses one package after its patient was written: the
    // record goes whole, the patient with it.
    Exec("ALTER TABLE PAKIETYPACJENTOW ADD CONSTRAINT PAKIET_ZEPSUTY CHECK (PAKIET <> 'ZEPSUTY')");
    Login("SYSDBA");
    // One case per record: a good package, an unknown NIP, no NIP at all, a package the database
    // refuses, and a good one again. The last shows that the run goes on after a rejection.
    chosen_ = File("pakiety.csv", "NAZWISKO;IMIE;NUMER;PAKIET;NIP;OD\n"
                                  "Lis;Ewa;IMP-L1;ZLOTY;111-222-33-44;2026-01-01\n"
                                  "Kot;Jan;IMP-K1;ZLOTY;999-999-99-99;2026-01-01\n"
                                  "Mak;Ola;IMP-M1;ZLOTY;;2026-01-01\n"
                                  "Wir;Ada;IMP-W1;ZEPSUTY;111-222-33-44;2026-01-01\n"
                                  "Sok;Iga;IMP-S1;ZLOTY;111-222-33-44;2026-02-01\n");
    auto run = [&](const QString& expected) {
        Open(
            [&](QWidget* w, DriverOkien& d) {
                ASSERT_TRUE(d.Tick("Nazwy pól z pierwszego wiersza"));
                ASSERT_TRUE(d.Click("Plik z danymi"));
                if (d.Text("Schemat").isEmpty()) {
                    ASSERT_TRUE(d.Click("Schemat importu"));
                    ASSERT_TRUE(d.Click("Nowy"));
                    ASSERT_TRUE(d.Type("Nazwa schematu", "Pakiety"));
                    ASSERT_TRUE(d.Choose("Format daty", "1"));
                    for (auto [target, source] : {std::pair{"NAZWISKO", "F0"}, std::pair{"IMIE", "F1"},
                                                  std::pair{"NUMER", "F2"}, std::pair{"PAKIET_ID", "F3"},
                                                  std::pair{"NIP_FIRMY", "F4"}, std::pair{"PAKIET_OD", "F5"}}) {
                        ASSERT_TRUE(d.ClickCell("Pole docelowe", target)) << target;
                        ASSERT_TRUE(d.Type("Źródło pola", source));
                        ASSERT_TRUE(d.Key(Qt::Key_Return));
                    }
                    ASSERT_TRUE(d.Click("Zapisz")) << Messages();
                }
                ASSERT_TRUE(d.Tick("Nadpisywanie istniejących danych"));
                ASSERT_TRUE(d.Click("Wczytaj dane")) << Messages();
                auto* f = qobject_cast<TqelWorkForm*>(w);
                ASSERT_NE(f, nullptr);
                EXPECT_EQ(f->Uwagi(), expected);
            },
            "Import danych o osobach fizycznych");
    };
    // A package prints as firm:package:date and a patient without one as "-". Were a rejected
    // patient kept without the package, the result would contain "IMP-W1 -".
    const std::string packages =
        "SELECT CAST(LIST(W, '|') AS VARCHAR(4000)) FROM (SELECT TRIM(P.NUMER) || ' ' || COALESCE((SELECT "
        "LIST(K.FIRMA || ':' || TRIM(K.PAKIET) || ':' || CAST(K.DATA_OD AS DATE), ',') FROM PAKIETYPACJENTOW K "
        "WHERE K.PACJENT = P.KLUCZ), '-') AS W FROM PACJENCI P WHERE P.NUMER STARTING WITH 'IMP-' ORDER BY P.NUMER)";
    // Firebird names the trigger behind a check constraint itself, so the name is looked up
    // instead of written into the expected message. The system column is padded with blanks, hence
    // the Trim.
    const std::string check = Trim(Text("SELECT RDB$TRIGGER_NAME FROM RDB$CHECK_CONSTRAINTS WHERE "
                                        "RDB$CONSTRAINT_NAME = 'PAKIET_ZEPSUTY'"));
    const QString rejected = "Rekord 2: Kot Jan ( Numer : IMP-K1) --> Brak firmy dla pakietu\n"
                             "Rekord 3: Mak Ola ( Numer : IMP-M1) --> Brak kompletu danych pakietu\n"
                             "Rekord 4: Wir Ada ( Numer : IMP-W1) --> Operation violates CHECK constraint "
                             "PAKIET_ZEPSUTY on view or table PAKIETYPACJENTOW\n-At trigger '" +
                             QString::fromStdString(check) + "'";
    run(rejected);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{}) << Messages();
    // Wir Ada is not among the patients: her record went whole.
    const std::string stored = "IMP-L1 900001:ZLOTY:2026-01-01|IMP-S1 900001:ZLOTY:2026-02-01";
    EXPECT_EQ(Text(packages), stored);
    // The packages stored by the first run are reported but left alone, even with overwriting on.
    // Remarks on accepted patients carry no record number, unlike rejections, and they keep their
    // place in the order of the file.
    run("Lis Ewa ( Numer : IMP-L1) --> pakiet istnieje - pozostawiono bez zmian\n" + rejected +
        "\nSok Iga ( Numer : IMP-S1) --> pakiet istnieje - pozostawiono bez zmian");
    EXPECT_EQ(Text(packages), stored);
}

// The golden files of each importer (a CSV in UTF-8 and a dBase table in
// Windows-1250 of the same records, in the tests' data) imported into a
// database without those records and compared row by row.
TEST_F(ImportyTest, TheGoldenFilesOfEachImporterAreStoredRowByRow)
{
    const std::string patients =
        "SELECT CAST(LIST(W, '|') AS VARCHAR(4000)) FROM (SELECT TRIM(P.NAZWISKO) || ' ' || TRIM(P.IMIE) || ' ' || "
        "TRIM(P.NUMER) || ' ' || COALESCE((SELECT LIST(TRIM(T.TELEFON) || ':' || T.SMSY, ',') FROM TELEFONY T "
        "WHERE T.TYPDOTYCZY = 'C' AND T.DOTYCZY = P.KLUCZ), '-') AS W FROM PACJENCI P WHERE P.NUMER STARTING "
        "WITH 'GLD-' ORDER BY P.NUMER)";
    const std::string persons =
        "SELECT CAST(LIST(W, '|') AS VARCHAR(4000)) FROM (SELECT TRIM(NAZWISKO) || ' ' || TRIM(IMIE) || ' ' || "
        "COALESCE(TRIM(PESEL), '-') || ' ' || COALESCE(TRIM(NUMER), '-') || ' ' || COALESCE(TRIM(ADRMIEJSCOWOSC), "
        "'-') AS W FROM OSOBY WHERE PESEL = '85010112345' OR NUMER STARTING WITH 'GLD-' ORDER BY NAZWISKO)";
    const std::string firms =
        "SELECT CAST(LIST(W, '|') AS VARCHAR(4000)) FROM (SELECT TRIM(NAZWA) || ' ' || COALESCE(TRIM(NIP), '-') || "
        "' ' || COALESCE(TRIM(REGON), '-') || ' ' || COALESCE(TRIM(ADRMIEJSCOWOSC), '-') AS W FROM FIRMY WHERE "
        "NIP = '526-000-12-46' OR REGON = '123456785' ORDER BY NAZWA)";
    const std::string codes =
        "SELECT CAST(LIST(W, '|') AS VARCHAR(4000)) FROM (SELECT TRIM(KOD_MIASTA) || ' ' || COALESCE(TRIM(KOD_GMINY), "
        "'-') || ' ' || TRIM(MIASTO) AS W FROM KODY_MIAST ORDER BY KOD_MIASTA)";
    // The data of one importer: menu entry, file name without extension, links, result query,
    // clean-up statements and the rows expected. The same rows apply to both the CSV and the dBase
    // form.
    const struct {
        const char* entry;
        const char* file;
        std::vector<std::pair<const char*, const char*>> links;   // target, column of the file
        std::string query;
        // Run in the given order. A patient's phones have to go before the patient, because they
        // are found through the patient's key and could not be located afterwards.
        std::vector<std::string> cleanUp;
        std::string rows;
    } cases[] = {
        {"Import danych o osobach fizycznych", "pacjenci",
         {{"NAZWISKO", "NAZWISKO"}, {"IMIE", "IMIE"}, {"NUMER", "NUMER"}, {"TELEFONY", "TELEFONY"},
          {"KIERUNKOWY", "KIER"}},
         patients,
         {"DELETE FROM TELEFONY WHERE TYPDOTYCZY = 'C' AND DOTYCZY IN (SELECT KLUCZ FROM PACJENCI WHERE NUMER "
          "STARTING WITH 'GLD-')",
          "DELETE FROM PACJENCI WHERE NUMER STARTING WITH 'GLD-'"},
         "Kowalska Maria GLD-P1 601234567:T|Łęcka Żaneta GLD-P2 -|Nowak Jan GLD-P3 126543210:N"},
        {"Import kartoteki osobowej", "osoby",
         {{"NAZWISKO", "NAZWISKO"}, {"IMIE", "IMIE"}, {"PESEL", "PESEL"}, {"NUMER", "NUMER"}, {"PLEC", "PLEC"},
          {"ADRMIEJSCOWOSC", "MIASTO"}},
         persons,
         {"DELETE FROM OSOBY WHERE PESEL = '85010112345' OR NUMER STARTING WITH 'GLD-'"},
         "Wójcik Piotr - GLD-O2 Gdańsk|Zawadzka Anna 85010112345 - Kraków|Źródlana Zofia - GLD-O1 Łódź"},
        {"Import kartoteki firm", "firmy",
         {{"NAZWA", "NAZWA"}, {"NIP", "NIP"}, {"REGON", "REGON"}, {"ADRMIEJSCOWOSC", "MIASTO"}},
         firms,
         {"DELETE FROM FIRMY WHERE NIP = '526-000-12-46' OR REGON = '123456785'"},
         "Apteka Pod Lipą 526-000-12-46 - Kraków|Przychodnia Śląska - 123456785 Katowice"},
        {"Import kodów miast", "kody_miast",
         {{"KOD_MIASTA", "KOD_MIASTA"}, {"KOD_GMINY", "KOD_GMINY"}, {"MIASTO", "MIASTO"}},
         codes,
         {"DELETE FROM KODY_MIAST"},
         "0918201 1261011 Łódź|0918202 1261011 Żywiec|0918203 - Gdańsk"},
    };
    Login("SYSDBA");
    for (const auto& c : cases) {
        for (const bool dbf : {false, true}) {
            SCOPED_TRACE(std::string(c.file) + (dbf ? ".dbf" : ".csv"));
            // Done before each form, so the dBase run inserts the records itself instead of
            // meeting those the CSV run has just stored.
            for (const std::string& sql : c.cleanUp)
                Exec(sql);
            // The two forms need different sources, and Importuj would otherwise go on using the
            // schema made for the CSV.
            Exec("DELETE FROM SCHEMATYIMPORTU");
            chosen_ = std::string(QEL_TEST_DATA_DIR) + "/" + c.file + (dbf ? ".dbf" : ".csv");
            // A dBase table carries its own column names, so the header box is ticked for the CSV
            // alone. The code page stays at UTF-8 for both, and the Polish letters of the
            // Windows-1250 table still have to come out right.
            Przebieg p{c.entry, {}, !dbf};
            int column = 0;
            // For a CSV the position in links becomes the column number, so links must be listed
            // in the column order of the file: KIER is the fifth pair and becomes F4. For dBase
            // the name itself is the source.
            for (auto [target, name] : c.links)
                p.links.emplace_back(target, dbf ? std::string(name) : "F" + std::to_string(column++));
            Importuj(p, "");
            EXPECT_EQ(interaction->errors, std::vector<std::string>{}) << Messages();
            EXPECT_EQ(Text(c.query), c.rows);
        }
    }
}

// A Windows-1250 file of patients read as UTF-8: the records with Polish
// letters are rejected alone, naming their line, and nothing of them is
// stored; read with "Kodowanie" Windows-1250 the letters are right.
TEST_F(ImportyTest, APatientRecordNotInTheChosenCodePageIsRejectedAlone)
{
    Login("SYSDBA");
    // The bytes are Łę and Ż in Windows-1250. The literals are split after them because "c" and
    // "a" are hex digits and would be taken into the escape. The other two records are plain ASCII
    // and read alike in both code pages.
    chosen_ = File("pacjenci1250.csv", "NAZWISKO;IMIE;NUMER\n"
                                       "Nowak;Jan;ENC-1\n"
                                       "\xA3\xEA" "cka;\xAF" "aneta;ENC-2\n"
                                       "Lis;Ewa;ENC-3\n");
    const std::string patients =
        "SELECT CAST(LIST(W, '|') AS VARCHAR(4000)) FROM (SELECT TRIM(NUMER) || ' ' || TRIM(NAZWISKO) || ' ' || "
        "TRIM(IMIE) AS W FROM PACJENCI WHERE NUMER STARTING WITH 'ENC-' ORDER BY NUMER)";
    auto run = [&](const char* kodowanie, const QString& expected) {
        // Overwriting stays on by default. The second run needs that, because ENC-1 and ENC-3 are
        // stored by then and would otherwise be refused.
        Importuj({"Import danych o osobach fizycznych", {{"NAZWISKO", "F0"}, {"IMIE", "F1"}, {"NUMER", "F2"}}, true,
                  kodowanie},
                 expected);
    };
    run("UTF-8", "Rekord 2: Wiersz 3 pliku zawiera znaki niezgodne z kodowaniem UTF-8");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{}) << Messages();
    EXPECT_EQ(Text(patients), "ENC-1 Nowak Jan|ENC-3 Lis Ewa");
    run("Windows-1250", "");
    EXPECT_EQ(Text(patients), "ENC-1 Nowak Jan|ENC-2 Łęcka Żaneta|ENC-3 Lis Ewa");
}

// The PDF documents of ADRESDOKUMENTOW: a folder under the root (by default
// the input file's folder) gives its PDF files as documents of the patient's
// medical folder; a folder leaving the root or a missing one is a remark and
// the patient is still saved; a rerun stores no document twice.
TEST_F(ImportyTest, PatientDocumentsAreReadOnlyUnderTheRootAndNeverTwice)
{
    namespace fs = std::filesystem;
    const fs::path base = test::PrivateTempDir();
    // The input file will lie in "import", which becomes the root, so "dok" is inside it. "obcy"
    // lies next to it and can be reached only by going up.
    fs::create_directories(base / "import" / "dok");
    fs::create_directories(base / "obcy");
    std::ofstream(base / "import" / "dok" / "wynik.pdf", std::ios::binary) << "%PDF-1.4 wynik";
    // The upper-case extension must be accepted like the lower-case one. The text file below
    // begins like a PDF, yet it must be left out because of its extension.
    std::ofstream(base / "import" / "dok" / "Karta.PDF", std::ios::binary) << "%PDF-1.4 karta";
    std::ofstream(base / "import" / "dok" / "notatka.txt", std::ios::binary) << "%PDF-1.4 nie PDF";
    std::ofstream(base / "obcy" / "tajny.pdf", std::ios::binary) << "%PDF-1.4 obcy";
    Login("SYSDBA");
    chosen_ = File("import/pacjenci.csv", "NAZWISKO;IMIE;NUMER;DOKUMENTY\n"
                                          "Pdf;Anna;DOK-1;dok\n"
                                          "Obcy;Jan;DOK-2;../obcy\n"
                                          "Brak;Ewa;DOK-3;brak\n");
    auto run = [&](const QString& expected) {
        Importuj({"Import danych o osobach fizycznych",
                  {{"NAZWISKO", "F0"}, {"IMIE", "F1"}, {"NUMER", "F2"}, {"ADRESDOKUMENTOW", "F3"}}},
                 expected);
    };
    // A document prints as folder description, file name and content mark. The folder carries the
    // patient's name, as in "Pdf Anna:wynik.pdf:P", and a patient without documents shows "-".
    const std::string documents =
        "SELECT CAST(LIST(W, '|') AS VARCHAR(4000)) FROM (SELECT TRIM(P.NUMER) || ' ' || COALESCE((SELECT "
        "LIST(TRIM(T.OPIS) || ':' || TRIM(D.OPIS) || ':' || D.ZAWARTOSC, ',') FROM TECZKI_DOKUMENTOW T JOIN "
        "DOKUMENTY_TECZKI D ON D.TECZKA = T.KLUCZ WHERE T.TYPDOTYCZY = 'C' AND T.DOTYCZY = P.KLUCZ AND T.TYP = 'M'), "
        "'-') AS W FROM PACJENCI P WHERE P.NUMER STARTING WITH 'DOK-' ORDER BY P.NUMER)";
    // Neither remark has a record number, as both patients are saved, only without documents. They
    // appear in the stored text as "DOK-2 -" and "DOK-3 -".
    const QString remarks = "Obcy Jan ( Numer : DOK-2) --> katalog poza katalogiem dokumentów importu - ../obcy\n"
                            "Brak Ewa ( Numer : DOK-3) --> nie znaleziono katalogu - brak";
    run(remarks);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{}) << Messages();
    const std::string stored = "DOK-1 Pdf Anna:Karta.PDF:P,Pdf Anna:wynik.pdf:P|DOK-2 -|DOK-3 -";
    // The two contents, in the documents database (empty before), once each.
    EXPECT_EQ(Text(documents), stored);
    EXPECT_EQ(Contents(), "P|P");
    // The rerun updates the patient, as overwriting is on by default. Both databases are checked
    // afterwards, since a document could be doubled in one and not in the other.
    run(remarks);
    EXPECT_EQ(Text(documents), stored);
    EXPECT_EQ(Contents(), "P|P");
}

// "Przerwij" clicked in each importer's window once ten records are stored:
// the run ends with its remark and nothing of it is kept, the city codes it
// had deleted included; the same file run to its end stores every record.
TEST_F(ImportyTest, PrzerwijRollsTheWholeRunOfEachImporterBack)
{
    const struct {
        const char* entry;
        const char* header;
        const char* row;   // printf form of record i
        std::vector<std::pair<std::string, std::string>> links;
        // Counts the records of the file. For the city codes a second number counts the old row
        // STARE, so the text is "0 1" before the run and after its rollback, and "25 0" once the
        // run has replaced the codes.
        std::string query;
    } cases[] = {
        {"Import danych o osobach fizycznych", "NAZWISKO;IMIE;NUMER", "Przerwany;Jan;PRZ-P%02d",
         {{"NAZWISKO", "F0"}, {"IMIE", "F1"}, {"NUMER", "F2"}},
         "SELECT COUNT(*) FROM PACJENCI WHERE NUMER STARTING WITH 'PRZ-P'"},
        {"Import kartoteki osobowej", "NAZWISKO;IMIE;NUMER;PLEC", "Przerwana;Anna;PRZ-O%02d;K",
         {{"NAZWISKO", "F0"}, {"IMIE", "F1"}, {"NUMER", "F2"}, {"PLEC", "F3"}},
         "SELECT COUNT(*) FROM OSOBY WHERE NUMER STARTING WITH 'PRZ-O'"},
        {"Import kartoteki firm", "NAZWA;IDENT", "Firma przerwana;PRZ-F%02d", {{"NAZWA", "F0"}, {"IDENT", "F1"}},
         "SELECT COUNT(*) FROM FIRMY WHERE IDENT STARTING WITH 'PRZ-F'"},
        {"Import kodów miast", "KOD_MIASTA;KOD_GMINY;MIASTO", "09190%02d;1261011;Miasto",
         {{"KOD_MIASTA", "F0"}, {"KOD_GMINY", "F1"}, {"MIASTO", "F2"}},
         "SELECT COUNT(*) || ' ' || (SELECT COUNT(*) FROM KODY_MIAST WHERE MIASTO = 'STARE') FROM KODY_MIAST "
         "WHERE KOD_MIASTA STARTING WITH '09190'"},
    };
    Login("SYSDBA");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        std::string text = std::string(c.header) + "\n";
        char row[64];
        // With 25 records the counter passes 10 well before the end, so the click comes in the
        // middle of the run. %02d numbers them 01 to 25, which keeps the identifiers different and
        // of equal length.
        for (int i = 1; i <= 25; ++i) {
            std::snprintf(row, sizeof row, c.row, i);
            text += std::string(row) + "\n";
        }
        chosen_ = File("przerwane.csv", text);
        // Taken before the run instead of being written as a constant, so the check after the
        // interruption says just that nothing changed.
        const std::string przed = Text(c.query);
        const Przebieg p{c.entry, c.links};
        // Has to match the counter text in the window exactly. Importuj looks for it and requires
        // the click to have happened.
        przerwijPrzy = "Zapisano : 10";
        Importuj(p, "Przerwanie użytkownika - zapisy anulowano");
        EXPECT_EQ(Text(c.query), przed);
        EXPECT_EQ(interaction->errors, std::vector<std::string>{}) << Messages();
        // Must be emptied before the next run, which otherwise would be interrupted at the same
        // point.
        przerwijPrzy.clear();
        Importuj(p, "");
        // Since the interrupted run left nothing behind, these 25 come from the second run alone.
        // In the city codes the old row is now gone.
        EXPECT_EQ(Text(c.query), std::string(c.entry) == "Import kodów miast" ? "25 0" : "25");
    }
}

// The documents' contents go to the documents database outside the run's
// transaction. A record whose second document the database refuses is
// rejected whole, the content of its first document with it; "Przerwij"
// takes every content the run wrote with its rollback; a run to its end
// keeps the contents of the records it stored, once each.
TEST_F(ImportyTest, TheDocumentsOfARejectedRecordOrOfARunRolledBackLeaveNoContents)
{
    namespace fs = std::filesystem;
    const fs::path base = test::PrivateTempDir();
    fs::create_directories(base / "import" / "dok");
    fs::create_directories(base / "import" / "zly");
    std::ofstream(base / "import" / "dok" / "wynik.pdf", std::ios::binary) << "%PDF-1.4 wynik";
    // Two documents for the rejected record: a.pdf is acceptable, zly.pdf meets the constraint
    // below. The content of the first is then already written when the second is refused.
    std::ofstream(base / "import" / "zly" / "a.pdf", std::ios::binary) << "%PDF-1.4 pierwszy";
    std::ofstream(base / "import" / "zly" / "zly.pdf", std::ios::binary) << "%PDF-1.4 odrzucony";
    // Exec works on the main database, so the refusal concerns the document's row there and not
    // its content in the other database. IS DISTINCT FROM gives true for a null description, so
    // such rows pass.
    Exec("ALTER TABLE DOKUMENTY_TECZKI ADD CONSTRAINT DOKUMENT_ODRZUCONY CHECK (OPIS IS DISTINCT FROM 'zly.pdf')");
    Login("SYSDBA");
    // The bad record comes first, so the interrupted run has already dealt with a rejection when
    // the counter reaches 10. The 25 others share the folder "dok" with its one PDF and give one
    // document each.
    std::string text = "NAZWISKO;IMIE;NUMER;DOKUMENTY\nOdrzucony;Jan;DOC-00;zly\n";
    for (int i = 1; i <= 25; ++i)
        text += "Pdf;Anna;DOC-" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ";dok\n";
    chosen_ = File("import/pacjenci.csv", text);
    const Przebieg p{"Import danych o osobach fizycznych",
                     {{"NAZWISKO", "F0"}, {"IMIE", "F1"}, {"NUMER", "F2"}, {"ADRESDOKUMENTOW", "F3"}}};
    // Two numbers: the patients of this file and the documents in their folders. A document left
    // behind without its patient would not be counted here, but the check of Contents would reveal
    // its content.
    const std::string patients = "SELECT COUNT(*) || ' ' || (SELECT COUNT(*) FROM DOKUMENTY_TECZKI D JOIN "
                                 "TECZKI_DOKUMENTOW T ON T.KLUCZ = D.TECZKA WHERE T.TYPDOTYCZY = 'C' AND T.DOTYCZY IN "
                                 "(SELECT KLUCZ FROM PACJENCI WHERE NUMER STARTING WITH 'DOC-')) FROM PACJENCI WHERE "
                                 "NUMER STARTING WITH 'DOC-'";
    // The later comparisons cover the whole documents table, so they mean something only if it is
    // empty at the start.
    ASSERT_EQ(Contents(), "");

    const QString rejected = "Rekord 1: Odrzucony Jan ( Numer : DOC-00) --> Nie zapisano zmian zbioru Dokumenty";
    przerwijPrzy = "Zapisano : 10";
    // The remark on the rejected record remains in the window although the run is rolled back, and
    // the note on the interruption follows it.
    Importuj(p, rejected + "\nPrzerwanie użytkownika - zapisy anulowano");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{}) << Messages();
    EXPECT_EQ(Text(patients), "0 0");
    // The rollback in the main database does not reach the documents database, so the contents
    // written by then have to be removed separately. This line checks that none is left.
    EXPECT_EQ(Contents(), "");

    przerwijPrzy.clear();
    Importuj(p, rejected);
    // The rejected patient DOC-00 is missing from both numbers; 25 patients have one document
    // each.
    EXPECT_EQ(Text(patients), "25 25");
    std::string all;
    for (int i = 0; i < 25; ++i)
        all += i ? "|P" : "P";
    // Exactly 25 contents joined by bars. One left over from a.pdf or from the interrupted run
    // would add a further entry.
    EXPECT_EQ(Contents(), all);
}
