// The people list on the data grid with its condition controls, and the
// "Lista osób" printout, on a database made by the updater's scripts.
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelGridExport.h"
#include "QelPasswordHash.h"
#include "QelReportDatabase.h"
#include "QelSqlConditionStore.h"
#include <QTableWidget>
#include "QelSqlScript.h"
#include "QelUserInteraction.h"
#include "UpdaterCore.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "pOsoby.h"
#include "prgDozodor.h"
#include "support/QelTempDatabase.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>

using namespace qel;
using qel::test::TempDatabase;

namespace {

const std::string& kScripts = qel::test::kUpdaterScripts;
const QString kScreenshots = QString(QEL_SOURCE_DIR) + "/build/screenshots";

// googletest takes ownership of the environment and deletes it itself, so it must not be freed
// here. The variable exists so that the call runs during static initialisation, before the tests
// start.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

constexpr int kUnit = 501;
constexpr int kJan = 601, kEwa = 602;

struct Person {
    int key;
    const char* surname;
    const char* name;
    const char* group;   // empty: no group
};
// The two users have no group.
const std::vector<Person> kPeople = {
    {701, "Źródłowski", "Łukasz", "L"}, {702, "Żak", "Ścibor", "L"},   {703, "Nowak", "Anna", "P"},
    {704, "Ćwik", "Ewa", "P"},          {705, "Wójcik", "Ola", "P"},   {706, "O'Brien", "Sean", "R"},
};

// Fixture for the tests on the people list. Each test gets its own login users, people and main
// window, so rights and conditions added by one test are set up again from the start in the next.
class DozodorDemo : public qel::test::DozodorWindowTest {
protected:
    void SetUp() override
    {
        // The database comes before the first Exec, and the unit row before the grants that name
        // its key.
        db = std::make_unique<TempDatabase>();
        Exec("INSERT INTO ZAKLADY (KLUCZ, GRUPA, NAZWA, MODULOBSLUGI, AKTYWNY) VALUES (?, 'P', 'Gabinet A', 'T', 'T')",
             {Variant(kUnit)});
        AddUser(kJan, "JAN", "Jan", "Kowalski");
        AddUser(kEwa, "EWA", "Ewa", "Lis");
        // Values go in as parameters, which lets the apostrophe in O'Brien through unescaped. An
        // empty group is stored as NULL, not as an empty text.
        for (const auto& p : kPeople)
            Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, GRUPA) VALUES (?, ?, ?, ?)",
                 {Variant(p.key), Variant(p.surname), Variant(p.name),
                  *p.group ? Variant(p.group) : Variant()});
        // As the entry block: the window, then the two data modules.
        StartWindow();
        // The size also sets the size of the picture that the column dialog test grabs from this
        // window.
        window->resize(900, 560);
        window->show();
    }

    // Returns the first column of the first row, or -1 when the query gives no row, so that "no
    // row" differs from a count of 0. It reads in a transaction of its own and therefore sees
    // committed data, not the pending changes of other transactions.
    std::int64_t Count(const std::string& sql)
    {
        Transaction tr(db->Db(), TransactionOptions{TransactionMode::ReadOnly});
        Statement st(tr, sql);
        auto rows = st.Open();
        std::int64_t value = rows.Next() ? rows.Value(0u).AsInteger() : -1;
        rows.Close();
        tr.Commit();
        return value;
    }
    void AddUser(int key, const std::string& login, const std::string& first, const std::string& last)
    {
        AddLoginUser(key, login, first, last);
        Grant(key, "DOZODORY", "WIZYTY", kUnit, "NEW");
    }
    // Logs in under the given name, opens the people list and returns the form. EXPECT is used
    // because ASSERT needs a function returning void, so the caller has to check the pointer with
    // ASSERT_NE before using it. After a logout, call this again and drop the old pointer.
    PeopleListForm* OpenList(const std::string& name)
    {
        user = name;
        EXPECT_TRUE(window->actLogin->Execute());
        EXPECT_TRUE(window->FConnected);
        window->OsobyZakladu();
        PeopleListForm* list = window->frmOsoby.data();
        EXPECT_NE(list, nullptr);
        return list;
    }
    // Reads what the grid shows, not what the table holds. A set drops the order and merges equal
    // surnames, so tests of sorting or of row counts must ask the model directly. An empty grid
    // gives an empty set.
    static std::set<std::string> Surnames(PeopleListForm& list)
    {
        std::set<std::string> out;
        TQelGridModel& model = list.DataGrid()->Model();
        const int column = list.DataGrid()->ColumnByFieldName("NAZWISKO");
        for (int row = 0; row < model.rowCount(); ++row)
            out.insert(model.DisplayText(row, column));
        return out;
    }
    // A combo box signals a change only when the index really changes, so choosing the group that
    // is already chosen does not run the handler again.
    static void ChooseGroup(PeopleListForm& list, const std::string& key)
    {
        // As the user does it: the change handler runs.
        list.GroupCombo()->setCurrentIndex(list.GroupCombo()->KeyIndex(key));
    }
};

// SYSDBA is the base's own administrator.
const std::set<std::string> kEveryone = {"SYSDBA", "Kowalski", "Lis", "Źródłowski", "Żak", "Nowak", "Ćwik", "Wójcik", "O'Brien"};

TEST_F(DozodorDemo, ListOpensOnTheGridAndTheGroupAndSeekNarrowIt)
{
    PeopleListForm* list = OpenList("JAN");
    ASSERT_NE(list, nullptr);
    list->RefreshData();
    EXPECT_EQ(Surnames(*list), kEveryone);
    EXPECT_EQ(list->DataGrid()->Model().headerData(1, Qt::Horizontal).toString(), QString("Imię"));
    ASSERT_GE(list->GroupCombo()->KeyIndex("P"), 0) << "the built-in person groups";
    EXPECT_EQ(list->GroupCombo()->itemText(list->GroupCombo()->KeyIndex("P")), QString("Pielęgniarka"));

    // An empty group or seek text means that this filter is not applied.
    struct Case {
        std::string group;
        std::string seek;
        std::set<std::string> expected;
    };
    // "ćw" in lower case has to find Ćwik, also for the Polish letter. Group R does hold one
    // person, Sean O'Brien, so the empty result for the text with OR shows that it was compared as
    // a plain value; read as SQL it would let him through.
    const std::vector<Case> cases = {
        {"L", "", {"Źródłowski", "Żak"}},
        {"P", "", {"Nowak", "Ćwik", "Wójcik"}},
        {"P", "ćw", {"Ćwik"}},
        {"", "o'b", {"O'Brien"}},   // an apostrophe stays a value
        {"R", "x' OR '1'='1", {}},
        {"", "", kEveryone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group + "/" + c.seek);
        list->SeekText = c.seek;
        // The seek text is set first, because the list is narrowed by the click and by the group
        // choice, with no RefreshData call here. The click also resets the group, so that choosing
        // P twice in a row, as cases two and three do, is a real change each time.
        QTest::mouseClick(list->findChild<QWidget*>("btWszystkieGrupy"), Qt::LeftButton);
        if (!c.group.empty())
            ChooseGroup(*list, c.group);
        EXPECT_EQ(list->GroupCombo()->GetValue(), c.group);
        EXPECT_EQ(Surnames(*list), c.expected);
    }
    EXPECT_TRUE(interaction->errors.empty());

    // The hidden template table follows the grid, so "Popraw" takes the row
    // chosen on the grid.
    ChooseGroup(*list, "R");
    // The last case left the seek text empty, so group R shows one row, O'Brien with key 706. A
    // new last case with a seek text would change what row 0 is here.
    list->DataGrid()->setCurrentIndex(list->DataGrid()->Model().index(0, 0));
    list->Pobierz();
    EXPECT_EQ(LastSeek().key, 706);
}

TEST_F(DozodorDemo, TitleClickOpensTheColumnDialogAndExportNeedsTheRight)
{
    PeopleListForm* list = OpenList("JAN");
    ASSERT_NE(list, nullptr);
    list->RefreshData();
    ChooseGroup(*list, "P");

    QString title;
    int sortedRows = 0;
    // The timer has to be queued before the click: the modal dialog runs its own event loop inside
    // mouseClick, and code after the click waits until the dialog is closed. The captured locals
    // are still alive then. If no such dialog is active, the title stays empty and the check below
    // fails.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TdlgGridColumnDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle();
        dialog->SortDescending();
        // Sorting must keep the chosen group, so the three people of P are still expected.
        sortedRows = list->DataGrid()->Model().rowCount();
        // The picture: the list with the dialog over it.
        QDir().mkpath(kScreenshots);
        // The dialog is a window of its own and does not appear in the grab of the main window, so
        // it is painted over the centre by hand. With a shot 900 wide and a dialog 300 wide it
        // starts at x = 300.
        QImage shot = window->grab().toImage();
        QPainter painter(&shot);
        const QImage box = dialog->grab().toImage();
        painter.drawImage(QPoint((shot.width() - box.width()) / 2, (shot.height() - box.height()) / 2), box);
        painter.end();
        shot.save(kScreenshots + "/dozodor_lista_osob_kolumna.png");
        // Closing the dialog ends its event loop and lets the mouseClick below return.
        dialog->reject();
    });
    QHeaderView* header = list->DataGrid()->horizontalHeader();
    const int column = list->DataGrid()->ColumnByFieldName("NAZWISKO");
    // The position is taken relative to the viewport, as the click needs it. Five pixels in from
    // the left and half way down lands inside the title, not on the section border.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    EXPECT_EQ(title, QString("Obsługa kolumny grida"));
    EXPECT_EQ(sortedRows, 3);
    // Descending by the Polish alphabet gives Wójcik, Nowak, Ćwik. Ordering by character code
    // would put Ćwik first, since Ć has a higher code than W, so this line also checks the
    // collation.
    EXPECT_EQ(list->DataGrid()->Model().DisplayText(0, column), "Wójcik");

    // The right is granted while JAN is logged in and has to count at once, without a new login.
    EXPECT_FALSE(CanExportGrid());
    Grant(kJan, "ADMINISTRACYJNE", "EXPORTGRIDA", 0, "YES");
    EXPECT_TRUE(CanExportGrid());
}

// Fills the modal condition dialog and accepts it.
void AnswerConditionDialog(const QString& name, const QString& text)
{
    // Must be called before the code that opens the dialog, since that call blocks until the
    // dialog closes. The texts are captured by value because this function has returned by the
    // time the timer fires.
    QTimer::singleShot(0, [name, text] {
        auto* dialog = qobject_cast<TdlgSqlCondition*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The name is taken to be the first line edit found in the dialog; an edit placed before
        // it would receive the name instead.
        const auto edits = dialog->findChildren<QLineEdit*>();
        if (!edits.isEmpty())
            edits[0]->setText(name);
        if (auto* condition = dialog->findChild<QPlainTextEdit*>())
            condition->setPlainText(text);
        dialog->accept();
        // A dialog that is still visible did not accept the condition. Without the reject it would
        // stay open and the blocked caller would never return.
        if (dialog->isVisible())
            dialog->reject();   // refused: the test sees nothing stored
    });
}

// Follows one condition through two logins: JAN, who has the SQL right, stores it, then EWA, who
// lacks it, may use it but not make one.
TEST_F(DozodorDemo, ConditionStoredByAUserWithTheSqlRightNarrowsTheListForAnother)
{
    Grant(kJan, "ADMINISTRACYJNE", "SQL", 0, "SQL");
    PeopleListForm* list = OpenList("JAN");
    ASSERT_NE(list, nullptr);
    list->RefreshData();
    AnswerConditionDialog("Pielęgniarki", "GRUPA = 'P' AND IMIE <> 'Ola'");
    list->NewCondition();
    EXPECT_EQ(list->ConditionEdit()->text(), QString("Pielęgniarki"));
    EXPECT_TRUE(list->ConditionEdit()->CondSaved());
    // Group P holds Anna Nowak, Ewa Ćwik and Ola Wójcik; the condition leaves out Ola.
    EXPECT_EQ(Surnames(*list), (std::set<std::string>{"Nowak", "Ćwik"}));
    // The doubled apostrophes are SQL escapes, so the stored text must equal what was typed,
    // character for character.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM WARUNKI_FR WHERE RODZAJ = 'OSOBY' AND PODRODZAJ = 'LISTA'"
                    " AND NAZWA = 'Pielęgniarki' AND WARUNEK = 'GRUPA = ''P'' AND IMIE <> ''Ola''' "), 1);
    ASSERT_TRUE(window->actLogout->Execute());

    list = OpenList("EWA");
    ASSERT_NE(list, nullptr);
    list->RefreshData();
    // The condition JAN had active must not carry over to the next login; EWA starts with the full
    // list.
    EXPECT_EQ(Surnames(*list), kEveryone);
    const auto saved = list->SavedConditions();
    // ASSERT, because the next line indexes the first element.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].Name, "Pielęgniarki");
    // The menu offers it; a new one is not offered without the right.
    QMenu* menu = list->ConditionMenu();
    QAction* offered = nullptr;
    QAction* add = nullptr;
    for (QAction* a : menu->actions()) {
        if (a->text() == QString("Pielęgniarki"))
            offered = a;
        if (a->text().startsWith("Nowy warunek"))
            add = a;
    }
    ASSERT_NE(offered, nullptr);
    ASSERT_NE(add, nullptr);
    // The entry for a new condition stays in the menu but is disabled, which is why it is looked
    // up first and then tested.
    EXPECT_FALSE(add->isEnabled());
    offered->trigger();
    EXPECT_EQ(Surnames(*list), (std::set<std::string>{"Nowak", "Ćwik"}));
    // Narrowed together with the group and the typed words.
    ChooseGroup(*list, "L");
    // The condition asks for P and the combo for L. An empty list proves that the two are joined
    // with AND and that neither replaces the other.
    EXPECT_TRUE(Surnames(*list).empty());
    // Resetting the group keeps the condition: "Now" then finds Nowak among the two people the
    // condition lets through.
    QTest::mouseClick(list->findChild<QWidget*>("btWszystkieGrupy"), Qt::LeftButton);
    list->SeekText = "Now";
    list->RefreshData();
    EXPECT_EQ(Surnames(*list), (std::set<std::string>{"Nowak"}));
    // The seek text is emptied before the condition is cleared, so that the list shown afterwards
    // has no filter left.
    list->SeekText.clear();
    list->ClearCondition();
    EXPECT_EQ(Surnames(*list), kEveryone);
    EXPECT_TRUE(list->ConditionEdit()->text().isEmpty());

    try {
        // No dialog answer is queued here. The call must throw before it opens a dialog, otherwise
        // the test would wait on it.
        list->NewCondition();
        FAIL() << "a condition made without the right";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Brak uprawnień do tworzenia i modyfikacji warunków SQL");
    }
    EXPECT_TRUE(interaction->errors.empty());
}

TEST_F(DozodorDemo, ConditionParametersAreAskedAndBoundAsValues)
{
    // The stored default is Ż. It matches Żak but not Źródłowski, because Ź and Ż are different
    // letters. The row is written directly, so this test needs no right to create conditions.
    Exec("INSERT INTO WARUNKI_FR (KLUCZ, RODZAJ, PODRODZAJ, NAZWA, WARUNEK, PARAMETRY)"
         " VALUES (950, 'OSOBY', 'LISTA', 'Początek nazwiska', 'NAZWISKO STARTING WITH :POCZATEK', 'POCZATEK=Ż')");
    PeopleListForm* list = OpenList("EWA");
    ASSERT_NE(list, nullptr);
    struct Case {
        QString typed;   // empty: the stored value is kept
        bool accept;
        std::set<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"", true, {"Żak"}},
        {"Now", true, {"Nowak"}},
        {"x' OR '1'='1", true, {}},   // a value, never SQL text
        {"Now", false, kEveryone},    // cancelled: no condition
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QString shown;
        // Queued before ChooseCondition, which blocks while the parameter dialog is open. The
        // references stay valid because the call returns within the same pass of the loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TdlgSqlParams*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // The value is read before it is overwritten, to see what the dialog offered.
            shown = dialog->Table()->item(0, 1)->text();
            if (!c.typed.isEmpty())
                dialog->Table()->item(0, 1)->setText(c.typed);
            c.accept ? dialog->accept() : dialog->reject();
        });
        list->ChooseCondition(950);
        // Ż is expected in each pass, also after "Now" was typed in an earlier one: a typed value
        // serves that one use and does not replace the stored default.
        EXPECT_EQ(shown, QString("Ż"));
        // After a cancel no condition may be active, not even the one from the pass before, and
        // the list shows everyone.
        EXPECT_EQ(list->ConditionEdit()->IsCond(), c.accept);
        EXPECT_EQ(Surnames(*list), c.expected);
    }
    EXPECT_TRUE(interaction->errors.empty());
}

TEST_F(DozodorDemo, ConditionsThatWouldWriteOrChainAreRefused)
{
    // The four texts try a second statement after a semicolon, a writing keyword inside the
    // expression, a comment that would cut off whatever follows it, and a bracket closed early.
    // The last one balances again once it is wrapped in brackets: (1=1) UNION SELECT ... (1=1).
    const std::vector<std::string> bad = {
        "GRUPA = 'P'; DELETE FROM OSOBY",
        "KLUCZ IN (SELECT KLUCZ FROM OSOBY) OR DELETE FROM OSOBY",
        "GRUPA = 'P' -- reszta",
        "1=1) UNION SELECT KLUCZ, HASLO, NAZWA, IMIE, GRUPA FROM OSOBY WHERE (1=1",
    };
    int key = 900;
    // A braced list is evaluated from left to right, so the key is raised before the name uses it:
    // the first row gets key 901 and the name "zły 901", the last one 904. The loop below relies
    // on this range.
    for (const auto& text : bad)
        Exec("INSERT INTO WARUNKI_FR (KLUCZ, RODZAJ, PODRODZAJ, NAZWA, WARUNEK) VALUES (?, 'OSOBY', 'LISTA', ?, ?)",
             {Variant(++key), Variant("zły " + std::to_string(key)), Variant(text)});
    PeopleListForm* list = OpenList("JAN");
    ASSERT_NE(list, nullptr);
    list->RefreshData();
    for (int k = 901; k <= key; ++k) {
        SCOPED_TRACE(k);
        EXPECT_THROW(list->ChooseCondition(k), Error);
        EXPECT_FALSE(list->ConditionEdit()->IsCond());
        // The refresh shows that the refused text left nothing behind in the query of the list.
        list->RefreshData();
        EXPECT_EQ(Surnames(*list), kEveryone);
    }
    // Compares with the nine known people: SYSDBA, the two users and the six from kPeople. A
    // smaller count would mean that a DELETE had run.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OSOBY"), static_cast<std::int64_t>(kEveryone.size()));

    // Typed in the dialog by a user with the right: refused before storing.
    Grant(kJan, "ADMINISTRACYJNE", "SQL", 0, "SQL");
    // The dialog is expected to refuse the text and stay open; the helper then rejects it, and
    // NewCondition returns with nothing set.
    AnswerConditionDialog("zły", "GRUPA = 'P'; DELETE FROM OSOBY");
    list->NewCondition();
    EXPECT_FALSE(list->ConditionEdit()->IsCond());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM WARUNKI_FR WHERE NAZWA = 'zły'"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OSOBY"), static_cast<std::int64_t>(kEveryone.size()));
}

// ---------------------------------------------------------------- printout

std::string PdfText(const QString& pdf)
{
    // Needs the pdftotext tool on the path. "-" sends the text to standard output and -layout
    // keeps the arrangement of the page. If the tool cannot start, the result is empty, so a test
    // that looks for a missing text should also look for one that must be there.
    QProcess process;
    process.start("pdftotext", {"-layout", pdf, "-"});
    process.waitForFinished(30000);
    return process.readAllStandardOutput().toStdString();
}

// Adds a logo and the report environment to the people fixture, for tests that print the list and
// read the PDF back.
class PeoplePrintout : public DozodorDemo {
protected:
    void SetUp() override
    {
        DozodorDemo::SetUp();
        // A small red and blue logo.
        QImage logo(40, 40, QImage::Format_RGB32);
        // A new QImage of this format holds undefined pixels until it is filled.
        logo.fill(Qt::darkBlue);
        // The temporary painter is destroyed at the end of this statement, so the image is no
        // longer being painted on when it is saved.
        QPainter(&logo).fillRect(10, 10, 20, 20, Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "PNG");
        // The conversion keeps the zero bytes that PNG data contains.
        Exec("UPDATE SYSTEMU_DANE SET LOGO = ?", {Variant(png.toStdString())});
    }
    // Logs in as JAN itself, so a test that calls it again has to log out first. The environment
    // is set before the action opens the printout. Returns null when the action or the form is not
    // found, and callers check for that.
    TprnOsoby* OpenPrintout()
    {
        user = "JAN";
        EXPECT_TRUE(window->actLogin->Execute());
        window->OsobyZakladu();
        // The owner firm of the base (the program gives none yet).
        auto reports = std::make_shared<DatabaseReportEnvironment>();
        reports->OwnerFirmSource = [] {
            return std::vector<std::pair<std::string, Variant>>{{"NAZWA", Variant("Przychodnia „Zdrój” Sp. z o.o.")},
                                                                {"ADRES", Variant("ul. Łąkowa 5, Łódź")}};
        };
        SetReportEnvironment(reports);
        QAction* action = window->findChild<QAction*>("actListaOsob");
        EXPECT_NE(action, nullptr);
        if (!action)
            return nullptr;
        action->trigger();
        EXPECT_TRUE(interaction->errors.empty()) << (interaction->errors.empty() ? "" : interaction->errors[0]);
        // The form is looked up among the open ones, because triggering the action returns
        // nothing. If several are open, the last one found is taken.
        TprnOsoby* form = nullptr;
        for (TqelForm* open : OpenForms())
            if (auto* p = qobject_cast<TprnOsoby*>(open))
                form = p;
        return form;
    }
    void StoreDefinition(int key, const std::string& type, const std::string& subType, const std::string& json)
    {
        Exec("INSERT INTO WYDRUKI_FR (KLUCZ, TYP, PODTYP, KLUCZ_DOD, NAZWA, DEFINICJA) VALUES (?, ?, ?, 0, ?, ?)",
             {Variant(key), Variant(type), Variant(subType), Variant("zapisana"), Variant(json)});
    }
};

TEST_F(PeoplePrintout, ListPrintsToPdfWithGroupsCountsPagesFirmAndLogo)
{
    TprnOsoby* form = OpenPrintout();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(window->DockPageControl()->currentWidget(), form);
    ASSERT_TRUE(form->SelectReport(TprnOsoby::kPeopleList));
    EXPECT_FALSE(form->CurrentLayoutIsStored());
    QDir().mkpath(kScreenshots);
    const QString pdf = QString::fromStdString(test::PrivateTempDir()) + "/lista_osob.pdf";
    form->ExportPdf(pdf.toStdString());
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_TRUE(interaction->errors.empty()) << (interaction->errors.empty() ? "" : interaction->errors[0]);

    const std::string text = PdfText(pdf);
    // The counts follow from the data: three people without a group (SYSDBA and the two users),
    // two in L, three in P and one in R, nine together.
    for (const char* expected : {"Lista osób", "Przychodnia „Zdrój” Sp. z o.o.", "ul. Łąkowa 5, Łódź",
                                 "Grupa: (bez grupy)", "Grupa: L - Lekarz", "Grupa: P - Pielęgniarka",
                                 "Grupa: R - Rejestratorka", "Osób w grupie: 2", "Osób w grupie: 3",
                                 "Osób w grupie: 1", "Razem osób: 9", "Źródłowski", "Łukasz", "Ścibor", "Ćwik",
                                 "1/1"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // The groups in order, each footer after its people.
    EXPECT_LT(text.find("Grupa: L - Lekarz"), text.find("Żak"));
    // find gives the first place of a text. Only group L has two people, so "Osób w grupie: 2" is
    // certain to be its footer. The loop above has already checked that these texts are present.
    EXPECT_LT(text.find("Żak"), text.find("Osób w grupie: 2"));
    EXPECT_LT(text.find("Osób w grupie: 2"), text.find("Grupa: P - Pielęgniarka"));

    // The logo is drawn in the page header.
    bool logo = false;
    for (const auto& item : form->Prepared().Pages.at(0).Items)
        logo = logo || (item.Kind == ReportObjectKind::Picture && !item.Picture.isNull());
    EXPECT_TRUE(logo);

    // With -singlefile no page number is added to the name, so the file checked below is exactly
    // this name with .png. The directory was made earlier in the test.
    QProcess::execute("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", pdf,
                                   kScreenshots + "/dozodor_lista_osob_pdf"});
    EXPECT_TRUE(QFileInfo::exists(kScreenshots + "/dozodor_lista_osob_pdf.png"));

    // The preview shows the same pages.
    form->ShowPreview();
    EXPECT_EQ(form->Prepared().PageCount(), 1);
}

TEST_F(PeoplePrintout, PageNumbersCountEveryPage)
{
    // The 70 people join the three already in P, which gives the 73 expected in the group footer.
    // Keys from 1000 up stay clear of the ones used above.
    for (int i = 0; i < 70; ++i)
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, GRUPA) VALUES (?, ?, 'Jan', 'P')",
             {Variant(1000 + i), Variant("Pacjent " + std::to_string(i))});
    TprnOsoby* form = OpenPrintout();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->SelectReport(TprnOsoby::kPeopleList));
    const QString pdf = QString::fromStdString(test::PrivateTempDir()) + "/lista_dluga.pdf";
    form->ExportPdf(pdf.toStdString());
    const std::string text = PdfText(pdf);
    ASSERT_EQ(form->Prepared().PageCount(), 2);
    // Page one must already show the total of 2, a number known only after the whole list has been
    // laid out.
    EXPECT_NE(text.find("1/2"), std::string::npos) << text;
    EXPECT_NE(text.find("2/2"), std::string::npos) << text;
    EXPECT_NE(text.find("Osób w grupie: 73"), std::string::npos);
}

TEST_F(PeoplePrintout, StoredDefinitionOfTheSameTypeReplacesTheBuiltInOne)
{
    // This layout has its own title and no group bands, so its title and the group heading tell in
    // the PDF which layout was printed.
    const std::string stored = R"json({"bands": {
      "title": {"height": 8, "objects": [{"width": 185, "height": 8, "text": "Zapamiętana lista osób"}]},
      "masterData": {"dataset": "Osoby", "height": 5, "objects": [
        {"width": 185, "height": 5, "text": "[Osoby.NAZWISKO] ([Osoby.GRUPA])"}]}}})json";
    struct Case {
        std::string type, subType;
        bool replaces;
    };
    // The stored layout is used when both type and subtype match; with one of them different the
    // built-in layout has to stay.
    const std::vector<Case> cases = {
        {TprnOsoby::kDefinitionType, TprnOsoby::kPeopleList, true},
        {"TprnInne", TprnOsoby::kPeopleList, false},
        {TprnOsoby::kDefinitionType, "XYZ", false},
    };
    int key = 800;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type + "/" + c.subType);
        // Removes the definition of the pass before; otherwise the matching one from the first
        // case would still apply in the later ones.
        Exec("DELETE FROM WYDRUKI_FR");
        StoreDefinition(++key, c.type, c.subType, stored);
        TprnOsoby* form = OpenPrintout();
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(form->SelectReport(TprnOsoby::kPeopleList));
        const QString pdf = QString::fromStdString(test::PrivateTempDir()) + "/zapisana.pdf";
        form->ExportPdf(pdf.toStdString());
        EXPECT_EQ(form->CurrentLayoutIsStored(), c.replaces);
        const std::string text = PdfText(pdf);
        EXPECT_EQ(text.find("Zapamiętana lista osób") != std::string::npos, c.replaces) << text;
        EXPECT_EQ(text.find("Grupa: L - Lekarz") != std::string::npos, !c.replaces) << text;
        // Both layouts print the surnames. This shows that text was really read from the PDF, so a
        // title or heading missing above is not just the result of empty output.
        EXPECT_NE(text.find("Źródłowski"), std::string::npos);
        // OpenPrintout logs in again in the next pass, so the session has to end here.
        ASSERT_TRUE(window->actLogout->Execute());
    }
}

} // namespace
