/*
 * Exercises the report form end to end against a scripted environment: which reports it offers,
 * how starting one clears and fills the variables, when a stored layout replaces the built-in one,
 * and how printing, mailing, storing and previewing run or fail. The form under test appends a
 * word to its calls vector from events and overridden hooks, so comparing that vector proves both
 * what ran and in which order. Tests seed the fixture's env with definitions and pictures, and
 * read the messages shown from its interaction object. Forms get their arguments, then their
 * rights, then Install, before a report is started.
 */
#include "QelAcrobat.h"
#include "QelReportForm.h"

#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "support/ReportTestApp.h"
#include "QelControlLinks.h"
#include "QelSqlConditionStore.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace qel;

// The "variables" block declares the names a report may receive; values under other names are
// dropped. The title starts with "Wbudowany", so the printed text tells which layout was used, and
// the bracketed variable after it shows whether the begin event ran.
const char* kListLayout = R"({
  "variables": {"Sql": "", "SqlNazwa": "", "WarunekOkresu": "", "WarunekProgramIAutor": "", "Oddzial": "", "Licznik": 0},
  "bands": {
    "title": {"height": 6, "objects": [
      {"type": "text", "width": 190, "height": 6, "text": "Wbudowany [WarunekOkresu]"}]},
    "masterData": {"dataset": "Lista", "height": 5, "objects": [
      {"type": "text", "width": 100, "height": 5, "text": "[Lista.NAZWA]"}]}
  }})";

// Prints the same dataset as the built-in layout, but under the title "Zapamiętany" and with no
// variables, so the two can be told apart in the output alone.
const char* kStoredLayout = R"({"bands": {"title": {"height": 6, "objects": [
      {"type": "text", "width": 190, "height": 6, "text": "Zapamiętany"}]},
    "masterData": {"dataset": "Lista", "height": 5, "objects": [
      {"type": "text", "width": 100, "height": 5, "text": "[Lista.NAZWA]"}]}}})";

class FakeEnvironment : public ReportEnvironment {
public:
    // Tests fill this directly. Insertion order is kept, so a case can put a poorer match ahead of
    // a better one.
    std::vector<StoredReportDefinition> definitions;
    std::vector<std::pair<std::string, Variant>> owner{{"NAZWA", Variant("Szpital Św. Łukasza")}, {"BANK", Variant("PKO")},
                                                       {"KONTO", Variant("11 2222")}};
    std::string logo;
    std::vector<ReportPicture> pictures;
    // Counts calls to SaveDefinition, inserts and updates alike; zero proves that a refused save
    // never got as far as the environment.
    int saves = 0;

    // Filters by type only and returns copies. Choosing among sub-types and extra keys is left to
    // the form, and a change to a returned definition reaches the store only through
    // SaveDefinition.
    std::vector<StoredReportDefinition> LoadDefinitions(const std::string& type) override
    {
        std::vector<StoredReportDefinition> out;
        for (const auto& d : definitions)
            if (d.Type == type) out.push_back(d);
        return out;
    }
    void SaveDefinition(StoredReportDefinition& d) override
    {
        ++saves;
        // Key 0 marks a definition that has no row yet. The new key is written back through the
        // reference, so saving the same object again takes the update path below.
        if (d.Key == 0) {
            // The offset keeps generated keys apart from the small ones tests seed by hand: the
            // first save into an empty store gets 100, a save beside one seeded row gets 101.
            d.Key = static_cast<std::int64_t>(definitions.size()) + 100;
            definitions.push_back(d);
            return;
        }
        // An unknown non-zero key changes no row, although the call has already been counted.
        for (auto& x : definitions)
            if (x.Key == d.Key) x = d;
    }
    std::vector<std::pair<std::string, Variant>> OwnerFirm() override { return owner; }
    std::string Logo() override { return logo; }
    std::vector<ReportPicture> Pictures() override { return pictures; }
    std::string ProgramName() override { return "Przychodnia"; }
    std::string UserName() override { return "Jan Kowalski"; }
};

class TestForm : public TqelReportForm {
public:
    std::vector<std::string> calls;
    std::vector<std::string> sentFiles;
    // Makes SendMail throw after it has recorded the file, so a test can still learn the path and
    // check what happened to it.
    bool failSend = false;
    std::string storedFile;

    // The events capture this and the reports point at the list member, so a form must stay at one
    // address; the tests hold it through unique_ptr.
    TestForm()
    {
        DefinitionType = "TestForm";
        list.Name = "Lista";
        list.AddField("NAZWA", TFieldType::ftString, 40);
        list.CreateDataSet();
        // Two records are enough for the main dataset to count as having data; tests that want the
        // refusal empty or close the list afterwards.
        for (const char* n : {"Żaneta", "Łucja"}) {
            list.Append();
            list.FieldByName("NAZWA").SetAsString(n);
            list.Post();
        }
        // "PK" is a prefix of "PKX", so choosing reports by substring instead of by whole entry
        // would show up as an extra report.
        for (const char* type : {"ABC", "PK", "PKX"}) {
            auto r = std::make_unique<TQelReport>();
            r->ReportType = type;
            r->Caption = std::string("Raport ") + type;
            r->Report = kListLayout;
            r->MainDataSet = &list;
            // Only the begin event sets WarunekOkresu. The two divide events leave it alone, which
            // lets a test see from the variable which mode was started.
            r->OnBegin = [this](TQelReport&) { calls.push_back("begin"); WarunekOkresu = "styczeń"; };
            r->OnStartDividePDF = [this](TQelReport&) { calls.push_back("start"); };
            r->OnNextDividePDF = [this](TQelReport&) { calls.push_back("next"); };
            AddReport(std::move(r));
        }
    }

    // Both memo hooks echo their arguments, so the printed text shows that the layout function
    // reached the form with the arguments in the right order.
    std::string MemoFieldData(const std::string& t, const std::string& f) override { return "memo:" + t + "." + f; }
    std::string MemoFieldDictionary(const std::string& t, const std::string& f, const std::string& v) override
    {
        return "dict:" + t + "." + f + "=" + v;
    }
    void BeforeMail() override { calls.push_back("beforeMail"); }
    void SendMail(const std::string& file) override
    {
        // Recorded before the possible throw, so calls and sentFiles also describe a failed send.
        calls.push_back("send");
        sentFiles.push_back(file);
        // The file has to exist while it is being sent. This is checked here because a single mail
        // deletes its file before MailReport returns.
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(file))) << file;
        if (failSend) throw Error("serwer poczty nie odpowiada");
    }
    void AfterGroupMail() override { calls.push_back("afterGroup"); }
    void ShowPdf(const std::string&) override { calls.push_back("show"); }
    void StoreInDocuments(const std::string& file) override
    {
        calls.push_back("store");
        // Kept so that the test can open the stored file and remove it afterwards.
        storedFile = file;
    }

    TQelClientDataSet list;
};

class ReportFormTest : public qel::test::ReportEnvironmentTest<FakeEnvironment> {
protected:
    // Rights are set after the arguments and before Install, the order the tests that build a form
    // by hand follow too. With no arguments all three reports are offered and "ABC" becomes the
    // current one.
    std::unique_ptr<TestForm> MakeForm(Args args = {})
    {
        auto f = std::make_unique<TestForm>();
        f->SetArguments(std::move(args));
        f->SetUserRights();   // no rights setup: printing only
        f->Install();
        return f;
    }
    // Joins the text of the items on all pages. The "|" after each item stops a search from
    // matching across two neighbouring items.
    std::string Text(const TQelPreparedReport& r)
    {
        std::string out;
        for (const auto& p : r.Pages)
            for (const auto& it : p.Items) out += it.Text.toStdString() + "|";
        return out;
    }
};

TEST(ReportOfferTest, ItemsOfTheListNotSubstrings)
{
    struct Case { const char* offered; const char* type; bool expected; };
    // A blank list offers everything. Otherwise entries are split at ";", trimmed and compared
    // whole without regard to case: " ABC ; PK " offers "PK", while "ABC;PK" does not offer "PKX".
    // A trailing ";" does no harm to the entry before it.
    const Case cases[] = {
        {"", "ABC", true},
        {"   ", "PK", true},
        {"ABC", "ABC", true},
        {"PKX", "PK", false},
        {"PK", "PKX", false},
        {"ABC;PK", "PK", true},
        {"ABC;PK", "PKX", false},
        {" ABC ; PK ", "PK", true},
        {"abc", "ABC", true},
        {"ABC;", "ABC", true},
        {"XYZ", "ABC", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportOffered(c.offered, c.type), c.expected) << "'" << c.offered << "' / " << c.type;
}

TEST_F(ReportFormTest, InstallOffersTheListedReportsAndShowsTheExtraKey)
{
    struct Case { Args args; std::vector<std::string> offered; std::string caption; };
    // The arguments are the offered list, the extra key and the name of that key. "PKX;ABC" yields
    // ABC, PKX, because reports keep the order they were added in and not that of the list. The
    // caption needs both a non-zero key and a name; either one alone leaves it empty.
    const std::vector<Case> cases = {
        {{}, {"ABC", "PK", "PKX"}, ""},
        {{std::string("PK")}, {"PK"}, ""},
        {{std::string("PKX;ABC"), 7, std::string("Oddział I")}, {"ABC", "PKX"}, " Raport tylko dla : Oddział I"},
        {{std::string(""), 7}, {"ABC", "PK", "PKX"}, ""},
        {{std::string(""), 0, std::string("Oddział I")}, {"ABC", "PK", "PKX"}, ""},
    };
    for (const auto& c : cases) {
        auto form = MakeForm(c.args);
        std::vector<std::string> got;
        for (auto* r : form->OfferedReports()) got.push_back(r->ReportType);
        EXPECT_EQ(got, c.offered);
        EXPECT_EQ(form->ExtraKeyCaption(), c.caption);
        ASSERT_NE(form->CurrentReport(), nullptr);
        // The first offered report becomes the current one without any selection by the user.
        EXPECT_EQ(form->GetReportType(), c.offered.front());
        auto* label = form->findChild<QLabel*>("ExtraKeyLabel");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().toStdString(), c.caption);
    }
}

TEST_F(ReportFormTest, NothingOfferedLeavesNoReportType)
{
    // No report has the type "ZZZ", so there is no current report, and starting must end in an
    // Error and not touch a null pointer.
    auto form = MakeForm({std::string("ZZZ")});
    EXPECT_EQ(form->CurrentReport(), nullptr);
    EXPECT_EQ(form->GetReportType(), "");
    EXPECT_THROW(form->StartReport(0), Error);
}

TEST_F(ReportFormTest, StartReportModesRaiseTheirEventAndSetVariables)
{
    struct Case { int mode; std::string event; };
    // Mode 0 is a plain run, 1 opens a divided PDF and 2 moves to its next part. Each raises
    // exactly one event.
    for (const Case& c : {Case{0, "begin"}, Case{1, "start"}, Case{2, "next"}}) {
        auto form = MakeForm();
        // A leftover from an earlier run; it must be gone even in the modes whose events set no
        // condition.
        form->WarunekInny = "stare";
        form->StartReport(c.mode);
        EXPECT_EQ(form->calls, std::vector<std::string>{c.event}) << c.mode;
        EXPECT_EQ(form->WarunekInny, "") << "conditions are cleared first";
        EXPECT_EQ(form->GetReportVariable("WarunekOkresu").AsString(), c.mode == 0 ? "styczeń" : "");
        EXPECT_EQ(form->GetReportVariable("WarunekProgramIAutor").AsString(), "Przychodnia - Jan Kowalski");
    }
}

TEST_F(ReportFormTest, SqlVariablesOnlyWhenVisibleAndAllowed)
{
    struct Case { bool visible; bool withParamObject; bool expected; };
    // Two conditions guard the SQL variables: the report must show them and the form must have the
    // SQL state. In the second case the state is on but the report hides the page; in the third a
    // parameter object turns the state off although the report is visible.
    for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        // Declared before the form, so it is destroyed after it; the form is handed its address.
        TQelOpenDataObject params;
        auto form = std::make_unique<TestForm>();
        // Set before SetUserRights, because the presence of a parameter object affects the SQL
        // state checked at the end of the loop.
        if (c.withParamObject) form->SetParamObject(&params);
        form->SetUserRights();
        form->Install();
        form->CurrentReport()->SqlVisible = c.visible;
        form->SqlTekst = "P.NAZWISKO LIKE 'K%'";
        form->SqlNazwa = "Na K";
        form->StartReport(0);
        EXPECT_EQ(form->GetReportVariable("Sql").AsString(), c.expected ? "P.NAZWISKO LIKE 'K%'" : "");
        EXPECT_EQ(form->GetReportVariable("SqlNazwa").AsString(), c.expected ? "Na K" : "");
        EXPECT_EQ(form->GetUserState("SQL"), !c.withParamObject);
    }
}

// The SQL page: a tab only for a report that offers it; a user with the
// right writes the condition there, its parameters are asked before the
// list is read, and a cancelled question prints nothing. Without the right
// the text is read-only.
class GrantedSqlRight : public ControlRights {
public:
    // Stays reachable through the test's own shared pointer, so the right can be withdrawn later
    // without registering a new object.
    bool granted = true;
    bool HasUserRight(const std::string& section, const std::string& name, const std::string&) override
    {
        // Grants one single right and refuses the rest, so the page cannot become editable because
        // of some other right.
        return granted && section == "ADMINISTRACYJNE" && name == "SQL";
    }
};

TEST_F(ReportFormTest, TheSqlPageTakesATypedConditionAndAsksItsParameters)
{
    auto rights = std::make_shared<GrantedSqlRight>();
    // The rights object is shared by the forms created after this point, so the test has to set it
    // back to null when it ends.
    SetControlRights(rights);
    auto form = std::make_unique<TestForm>();
    // Only "PK" offers a condition while "ABC" is selected first, so the tab must be absent at the
    // start and appear on selecting the other report.
    for (TQelReport* r : form->OfferedReports())
        if (r->ReportType == "PK") {
            r->SqlVisible = true;
            r->SqlType = "LISTA";
        }
    form->SetUserRights();
    form->Install();
    form->resize(1200, 700);
    form->show();
    qeltest::DriverOkien d(form.get());
    EXPECT_FALSE(d.Find("Warunek SQL")) << "the first report offers no condition";
    ASSERT_TRUE(d.ClickTreeItem("Raport PK"));
    ASSERT_TRUE(d.Click("Warunek SQL"));
    ASSERT_TRUE(d.Type("Treść warunku", "Q.NAZWA = :NAZWA"));
    EXPECT_EQ(form->SqlTekst, "Q.NAZWA = :NAZWA");

    // The answer is arranged before StartReport, since that call does not return until the modal
    // dialog is closed. Column 1 of row 0 takes the value of the first parameter, which gives
    // "NAZWA=Łucja".
    qeltest::WhenModal([](QWidget* w) {
        auto* dialog = qobject_cast<TdlgSqlParams*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->Table()->item(0, 1)->setText("Łucja");
        dialog->accept();
    });
    // Dropped so that the next comparison sees only what this start adds.
    form->calls.clear();
    form->StartReport(0);
    EXPECT_EQ(form->calls, std::vector<std::string>{"begin"});
    EXPECT_EQ(form->SqlParametry, "NAZWA=Łucja");
    EXPECT_EQ(form->GetReportVariable("Sql").AsString(), "Q.NAZWA = :NAZWA");

    // A changed text asks again; cancelled, the list is not read.
    ASSERT_TRUE(d.Type("Treść warunku", "Q.NAZWA = :INNA"));
    // Cancelling must raise SilentAbort, and the empty calls vector shows that the question comes
    // before the begin event.
    qeltest::WhenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    form->calls.clear();
    EXPECT_THROW(form->StartReport(0), SilentAbort);
    EXPECT_EQ(form->calls, std::vector<std::string>{});

    ASSERT_TRUE(d.Click("Wyczyść pole warunku"));
    EXPECT_EQ(form->SqlTekst, "");
    // Another report leaves the condition behind with its tab.
    ASSERT_TRUE(d.ClickTreeItem("Raport ABC"));
    EXPECT_FALSE(d.Find("Warunek SQL"));
    // The first form is destroyed before the right changes, so only the new form sees the refusal.
    form.reset();

    rights->granted = false;
    auto readOnly = std::make_unique<TestForm>();
    // Every report offers the page here, so the tab is there for the first one without selecting
    // another.
    for (TQelReport* r : readOnly->OfferedReports())
        r->SqlVisible = true;
    readOnly->SetUserRights();
    readOnly->Install();
    readOnly->resize(1200, 700);
    readOnly->show();
    qeltest::DriverOkien r(readOnly.get());
    ASSERT_TRUE(r.Click("Warunek SQL"));
    auto* text = qobject_cast<QPlainTextEdit*>(r.Find("Treść warunku"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_FALSE(r.Find("Zapisz warunek"));
    readOnly.reset();
    SetControlRights(nullptr);
}

TEST_F(ReportFormTest, EmptyOrClosedMainDatasetRefusesWithBrakDanych)
{
    // An empty dataset and a closed one are different states, yet both must be refused with the
    // same message and leave no prepared pages.
    for (bool closeIt : {false, true}) {
        auto form = MakeForm();
        if (closeIt) form->list.Close();
        else form->list.EmptyDataSet();
        try {
            form->RunReport();
            FAIL() << "printed without data";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Brak danych do drukowania");
        }
        EXPECT_EQ(form->Prepared().PageCount(), 0);
    }
}

TEST_F(ReportFormTest, SetReportVariableOnlyForDeclaredNamesAndCarrierFields)
{
    TQelOpenDataObject carrier;
    carrier.FieldByName("Oddzial").SetAsString("Chirurgia");
    carrier.FieldByName("Niezadeklarowana").SetAsString("x");
    auto form = MakeForm();
    // Carrier fields are copied into report variables of the same name. "Oddzial" is declared in
    // the layout and gets its value; "Niezadeklarowana" is not, and is skipped without an error.
    form->CurrentReport()->Carrier = &carrier;
    // Replaces the handler from the TestForm constructor, so this run neither records "begin" nor
    // sets WarunekOkresu.
    form->CurrentReport()->OnBegin = [&](TQelReport&) {
        form->SetReportVariable("Licznik", Variant(5));
        form->SetReportVariable("Obca", Variant("y"));
    };
    form->StartReport(0);
    EXPECT_EQ(form->GetReportVariable("Oddzial").AsString(), "Chirurgia");
    EXPECT_EQ(form->GetReportVariable("Licznik").AsInteger(), 5);
    EXPECT_FALSE(form->Engine().HasVariable("Obca"));
    EXPECT_FALSE(form->Engine().HasVariable("Niezadeklarowana"));
}

TEST_F(ReportFormTest, StoredDefinitionReplacesTheBuiltInOne)
{
    struct Case {
        std::vector<std::pair<std::string, std::int64_t>> stored;   // sub-type, extra key
        bool reportUsesExtraKey;
        bool expectStored;
        std::int64_t expectKey;
    };
    // The form's extra key is 7. A row with a non-zero key counts only if the report uses extra
    // keys; then an exact match beats key 0, whatever the row order, and key 0 is the fallback.
    // With rows 9 and 0 the 9 belongs to another key, so 0 is chosen.
    const std::vector<Case> cases = {
        {{}, false, false, 0},
        {{{"ABC", 0}}, false, true, 0},
        {{{"PK", 0}}, false, false, 0},
        {{{"ABC", 7}}, false, false, 0},
        {{{"ABC", 7}}, true, true, 7},
        {{{"ABC", 0}, {"ABC", 7}}, true, true, 7},
        {{{"ABC", 9}, {"ABC", 0}}, true, true, 0},
    };
    for (const auto& c : cases) {
        // The environment lives through the whole loop, so rows of the previous case must go
        // first.
        env->definitions.clear();
        for (const auto& [sub, key] : c.stored)
            env->definitions.push_back({static_cast<std::int64_t>(env->definitions.size() + 1), "TestForm", sub, key,
                                        "zapisany", kStoredLayout, "", false});
        // A row of another form type with the same sub-type and an unreadable layout. If it were
        // ever used, the damaged-definition message would break the check for empty infos below.
        env->definitions.push_back({50, "InnaForma", "ABC", 0, "obcy", "{", "", false});
        auto form = std::make_unique<TestForm>();
        // Index 0 is "ABC", the report that becomes current, so the flag applies to the one being
        // printed.
        form->Reports()[0]->ExtraKey = c.reportUsesExtraKey;
        form->SetArguments({std::string(""), 7, std::string("Oddział")});
        form->SetUserRights();
        form->Install();
        const auto& pages = form->RunReport();
        EXPECT_EQ(form->CurrentLayoutIsStored(), c.expectStored);
        const std::string text = Text(pages);
        EXPECT_NE(text.find(c.expectStored ? "Zapamiętany" : "Wbudowany"), std::string::npos) << text;
        EXPECT_NE(text.find("Łucja"), std::string::npos);
        if (c.expectStored) {
            EXPECT_EQ(form->CurrentStoredDefinition()->ExtraKey, c.expectKey);
        }
        EXPECT_TRUE(interaction->infos.empty());
    }
}

TEST_F(ReportFormTest, DamagedStoredDefinitionFallsBackToBuiltInWithMessage)
{
    // Valid JSON with a wrong value type: the layout reader has to reject it by meaning and not
    // only by syntax.
    env->definitions.push_back({1, "TestForm", "ABC", 0, "Mój raport", R"({"bands": {"title": {"height": "x"}}})", "", false});
    auto form = MakeForm();
    const auto& pages = form->RunReport();
    EXPECT_FALSE(form->CurrentLayoutIsStored());
    EXPECT_NE(Text(pages).find("Wbudowany styczeń"), std::string::npos);
    // One message per run is expected, naming both the definition and the property that could not
    // be read.
    ASSERT_EQ(interaction->infos.size(), 1u);
    EXPECT_NE(interaction->infos[0].find("\"Mój raport\" jest uszkodzona"), std::string::npos) << interaction->infos[0];
    EXPECT_NE(interaction->infos[0].find("\"height\" nie jest liczbą"), std::string::npos) << interaction->infos[0];
    // Saving a sound layout repairs that row instead of adding one it would hide behind.
    form->SetUserState("NEW", true);
    form->SaveDefinitionText(kStoredLayout);
    ASSERT_EQ(env->definitions.size(), 1u);
    // Key 1 shows that the save went through the update path; a new row would have received 101.
    EXPECT_EQ(env->definitions[0].Key, 1);
    EXPECT_EQ(env->definitions[0].Definition, kStoredLayout);
    EXPECT_NE(Text(form->RunReport()).find("Zapamiętany"), std::string::npos);
}

TEST_F(ReportFormTest, SavingDefinitionsNeedsTheRightsAndASoundLayout)
{
    auto form = MakeForm();
    EXPECT_TRUE(form->CanPrint());
    EXPECT_FALSE(form->CanSaveDesign());
    // Without the rights, opening the editor and saving are each refused separately, so a caller
    // cannot get round the check by skipping the editor.
    EXPECT_THROW(form->EditDefinition(), Error);
    EXPECT_THROW(form->SaveDefinitionText(kStoredLayout), Error);
    form->SetUserState("EDIT", true);
    form->SetUserState("NEW", true);
    // The rights are present now, so this refusal comes from the unfinished JSON, and the save
    // count proves it was caught before the environment was called.
    EXPECT_THROW(form->SaveDefinitionText("{\"bands\": 5"), Error);
    EXPECT_EQ(env->saves, 0);
    form->SaveDefinitionText(kStoredLayout);
    ASSERT_EQ(env->definitions.size(), 1u);
    EXPECT_EQ(env->definitions[0].Type, "TestForm");
    EXPECT_EQ(env->definitions[0].SubType, "ABC");
    EXPECT_TRUE(form->CurrentLayoutIsStored());
    EXPECT_NE(Text(form->RunReport()).find("Zapamiętany"), std::string::npos);
    // A second save updates the same row.
    form->SaveDefinitionText(kListLayout);
    EXPECT_EQ(env->definitions.size(), 1u);
    EXPECT_EQ(env->saves, 2);
    EXPECT_NE(Text(form->RunReport()).find("Wbudowany"), std::string::npos);
}

TEST_F(ReportFormTest, PrintingNeedsTheSeekRight)
{
    auto form = MakeForm();
    form->SetUserState("SEEK", false);
    EXPECT_THROW(form->RunReport(), Error);
    // The right is checked before the begin event fires, so a refused print runs none of the
    // report's own code.
    EXPECT_TRUE(form->calls.empty());
}

TEST_F(ReportFormTest, MemoFunctionsCallTheFormHooks)
{
    auto form = MakeForm();
    // The layout is replaced after Install, which works because RunReport takes the report's text
    // when it runs.
    form->CurrentReport()->Report = R"({"bands": {"title": {"height": 6, "objects": [
        {"type": "text", "width": 190, "height": 6,
         "text": "[DanePolaMemo('PACJENCI', 'UWAGI')] [SlownikPolaMemo('PACJENCI', 'UWAGI', 'K1')]"}]}}})";
    EXPECT_NE(Text(form->RunReport()).find("memo:PACJENCI.UWAGI dict:PACJENCI.UWAGI=K1"), std::string::npos);
}

TEST_F(ReportFormTest, OwnerAndPicturesDatasetsComeFromTheEnvironment)
{
    env->logo = "LOGO";
    // Seeded out of order and before the form is made. Fields are named type_name and sorted, with
    // the logo in front, so PIECZEC ends up before PODPIS.
    env->pictures = {{"PODPIS", "Kowalski", "b"}, {"PIECZEC", "Okrągła", "a"}};
    auto form = MakeForm();
    EXPECT_EQ(form->OwnerDataSet().FieldByName("NAZWA").AsString(), "Szpital Św. Łukasza");
    EXPECT_EQ(form->OwnerDataSet().FieldByName("KONTO").AsString(), "11 2222");
    auto& pics = form->PicturesDataSet();
    ASSERT_EQ(pics.FieldCount(), 3);
    EXPECT_EQ(pics.Fields(0).FieldName(), "Logo");
    EXPECT_EQ(pics.Fields(1).FieldName(), "PIECZEC_Okrągła");
    EXPECT_EQ(pics.Fields(2).FieldName(), "PODPIS_Kowalski");
    form->CurrentReport()->Report = R"({"bands": {"title": {"height": 6, "objects": [
        {"type": "text", "width": 190, "height": 6, "text": "[Właściciel.NAZWA] [Właściciel.BANK]"}]}}})";
    EXPECT_NE(Text(form->RunReport()).find("Szpital Św. Łukasza PKO"), std::string::npos);
}

TEST(PicturesDataSetTest, NoPicturesGiveBrakRysunkow)
{
    struct Case { std::string logo; std::vector<ReportPicture> pictures; std::vector<std::string> fields; };
    // Without a logo or pictures there is still one placeholder field. Pictures are sorted by type
    // and then name, giving A_a, A_z, B_b, and a repeated pair makes one field, as field names
    // must be unique.
    const std::vector<Case> cases = {
        {"", {}, {"BrakRysunkow"}},
        {"L", {}, {"Logo"}},
        {"", {{"B", "b", "1"}, {"A", "z", "2"}, {"A", "a", "3"}}, {"A_a", "A_z", "B_b"}},
        {"", {{"A", "a", "1"}, {"A", "a", "2"}}, {"A_a"}},
    };
    for (const auto& c : cases) {
        TQelClientDataSet ds;
        FillPicturesDataSet(ds, c.logo, c.pictures);
        std::vector<std::string> got;
        for (int i = 0; i < ds.FieldCount(); ++i) got.push_back(ds.Fields(i).FieldName());
        EXPECT_EQ(got, c.fields);
        EXPECT_EQ(ds.Name, "Rysunki");
        // The pictures are fields of a single record, so the count stays 1 even for the
        // placeholder.
        EXPECT_EQ(ds.RecordCount(), 1);
    }
}

TEST_F(ReportFormTest, SingleMailSendsAWorkingPdfAndDeletesIt)
{
    auto form = MakeForm();
    form->MailReport();
    EXPECT_EQ(form->calls, (std::vector<std::string>{"begin", "beforeMail", "send"}));
    ASSERT_EQ(form->sentFiles.size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(form->sentFiles[0])));
    // A failed send deletes the file too.
    form->failSend = true;
    // Works because SendMail stores the path before throwing; back() is then the file of this
    // second, failed attempt.
    EXPECT_THROW(form->MailReport(), Error);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(form->sentFiles.back())));
}

class GroupMailTest : public ReportFormTest {
protected:
    QTemporaryDir dir;
    // Gives the current report a queue of file names for a divided PDF. With {a, b} the
    // end-of-parts event yields a, then b, and on the third call reports the end.
    std::unique_ptr<TestForm> FormWithParts(std::vector<std::string> names)
    {
        auto form = MakeForm();
        // Shared, because the handler is kept as a copyable function: copies must drain the same
        // queue, and it has to outlive this method.
        auto left = std::make_shared<std::vector<std::string>>(std::move(names));
        // True means no parts are left; false means that file now holds the name for the next
        // part.
        form->CurrentReport()->OnEOFDividePDF = [left](TQelReport&, std::string& file) {
            if (left->empty()) return true;
            file = left->front();
            left->erase(left->begin());
            return false;
        };
        return form;
    }
};

TEST_F(GroupMailTest, SendsEveryPartAndEndsWithAfterGroupMail)
{
    const std::string a = dir.filePath("a.pdf").toStdString(), b = dir.filePath("b.pdf").toStdString();
    auto form = FormWithParts({a, b});
    bool flagInside = false;
    // Samples the flag in the middle of the run, since it is off again once GroupMailReport
    // returns. It records "next" itself because it replaces the handler that did.
    form->CurrentReport()->OnNextDividePDF = [&](TQelReport&) { flagInside = form->GroupMailActive(); form->calls.push_back("next"); };
    form->GroupMailReport();
    // The start event and beforeMail run once for the whole group, next and send once for each
    // part, and afterGroup closes it.
    EXPECT_EQ(form->calls, (std::vector<std::string>{"start", "beforeMail", "next", "send", "next", "send", "afterGroup"}));
    EXPECT_EQ(form->sentFiles, (std::vector<std::string>{a, b}));
    EXPECT_TRUE(flagInside);
    EXPECT_FALSE(form->GroupMailActive());
}

TEST_F(GroupMailTest, ErrorsStillEndWithAfterGroupMail)
{
    struct Case { std::vector<std::string> parts; bool failSend; std::string message; };
    // An empty name and one of spaces are both refused before anything is sent; the last case
    // fails inside the sending itself.
    const std::vector<Case> cases = {
        {{""}, false, "Brak nazwy pliku PDF"},
        {{"   "}, false, "Brak nazwy pliku PDF"},
        {{"x.pdf"}, true, "serwer poczty nie odpowiada"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> parts;
        // "x.pdf" is only a marker in the table and becomes a path in the temporary directory;
        // blank names pass through unchanged.
        for (const auto& p : c.parts) parts.push_back(p == "x.pdf" ? dir.filePath("x.pdf").toStdString() : p);
        auto form = FormWithParts(parts);
        form->failSend = c.failSend;
        try {
            form->GroupMailReport();
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        EXPECT_EQ(form->calls.back(), "afterGroup");
        // Counted as well as checked for being last, so that cleanup running on both the error
        // path and the normal one would be noticed.
        EXPECT_EQ(std::count(form->calls.begin(), form->calls.end(), "afterGroup"), 1);
        EXPECT_FALSE(form->GroupMailActive());
    }
}

TEST_F(ReportFormTest, DoDokumentowStoresOnlyWhenEnabledAndShowsFailures)
{
    struct Case { bool obsluga; bool doDokumentow; bool emptyData; std::vector<std::string> calls; std::size_t errors; };
    // Both switches must be on, otherwise the action does nothing. With empty data the begin event
    // still fires, because the data is checked after it; the failure is then shown as a message
    // and not thrown, and nothing is stored.
    const std::vector<Case> cases = {
        {false, true, false, {}, 0},
        {true, false, false, {}, 0},
        {true, true, false, {"begin", "show", "store"}, 0},
        {true, true, true, {"begin"}, 1},
    };
    for (const auto& c : cases) {
        interaction->errors.clear();
        auto form = MakeForm();
        form->ObslugaDokumentow = c.obsluga;
        form->RaportDoDokumentow = c.doDokumentow;
        if (c.emptyData) form->list.EmptyDataSet();
        form->actDoDokumentowExecute();
        EXPECT_EQ(form->calls, c.calls);
        ASSERT_EQ(interaction->errors.size(), c.errors);
        if (c.errors) {
            EXPECT_EQ(interaction->errors[0], "Brak danych do drukowania");
        }
        // Storing leaves the file on disk, so the test checks its PDF signature and removes it. It
        // is closed first, as an open file cannot be deleted on Windows.
        if (!form->storedFile.empty()) {
            QFile f(QString::fromStdString(form->storedFile));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.read(5) == "%PDF-");
            f.close();
            f.remove();
        }
    }
}

TEST_F(ReportFormTest, AcrobatShowsTheReportPdfAndReportsUnreadableFiles)
{
    QTemporaryDir dir;
    auto form = MakeForm();
    const std::string pdf = dir.filePath("r.pdf").toStdString();
    form->ExportPdf(pdf);
    TfrmAcrobat viewer;
    viewer.SetArguments({pdf});
    viewer.Install();
    EXPECT_EQ(viewer.FileName(), pdf);
#ifdef QEL_HAVE_QTPDF
    EXPECT_EQ(viewer.PageCount(), 1);
#endif
    const std::string notPdf = dir.filePath("x.pdf").toStdString();
    {
        // The inner scope closes the file, which flushes the text to disk before the viewer tries
        // to read it.
        QFile f(QString::fromStdString(notPdf));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("to nie jest PDF");
    }
    // A missing file and one that is not a PDF must both fail in Install with the same prefix;
    // rfind with position 0 tests only the start of the message, since the rest may vary.
    for (const std::string& bad : {dir.filePath("brak.pdf").toStdString(), notPdf}) {
        TfrmAcrobat v;
        v.SetArguments({bad});
        try {
            v.Install();
            ADD_FAILURE() << "opened " << bad;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Błąd odczytu pliku PDF : ", 0), 0u) << e.what();
        }
    }
}

TEST_F(ReportFormTest, PreviewShowsThePreparedPages)
{
    auto form = MakeForm();
    EXPECT_TRUE(form->actPodglad->Execute());
    // The action both prepares the report and hands it to the widget, so the two page counts have
    // to agree.
    EXPECT_EQ(form->Prepared().PageCount(), 1);
    EXPECT_EQ(form->Preview()->pageCount(), 1);
}

}  // namespace
