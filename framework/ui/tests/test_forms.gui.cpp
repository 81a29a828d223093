/*
 * Drives forms, look-ups, batch work and dialogs through their whole life: opening, rights,
 * docking, closing and handing back a result. The fixture installs a tab widget to dock in, a fake
 * environment and a scripted user interaction, and the code under test reaches them through
 * process-wide setters. Small form classes supply rights settings, in-memory rows or failures on
 * demand. Modal tests register a callback before the opening call, since that call returns only
 * when the form has been closed. Forms are held through references that turn null when the form is
 * destroyed, and a posted deletion takes effect only once its events are delivered.
 */
#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelForms.h"
#include "QelUserInteraction.h"
#include "support/QtTestApp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

using namespace qel;

namespace {

// Writes one letter for each call, so a whole transaction reads as a short text: "bc" for begin
// and commit, "br" for begin and rollback, and an empty text when none was started.
class RecordingRunner : public TransactionRunner {
public:
    std::string log;
    void Begin() override { log += "b"; }
    void Commit() override { log += "c"; }
    void Rollback() override { log += "r"; }
};

// Answers the forms' questions about rights, memory and transactions from plain fields that a test
// can set before an opening and read after it.
class FakeEnvironment : public FormEnvironment {
public:
    std::map<std::string, std::string> rights;   // "TAB/RIGHT/object" -> value
    bool sysdba = false;
    std::string memory;
    int stores = 0;
    std::shared_ptr<RecordingRunner> runner = std::make_shared<RecordingRunner>();

    // The three parts are joined into one key, such as "DOZODORY/WIZYTY/5". An absent key gives no
    // value at all, which a form can tell apart from a stored "NOT".
    std::optional<std::string> UserRightValue(const std::string& tab, const std::string& right, int object) override
    {
        auto it = rights.find(tab + "/" + right + "/" + std::to_string(object));
        if (it == rights.end())
            return std::nullopt;
        return it->second;
    }
    bool IsSysdba() override { return sysdba; }
    std::string LoadFormMemory() override { return memory; }
    // Counts the writes as well as keeping the text, so a test can see that the memory was stored
    // exactly once.
    void StoreFormMemory(const std::string& text) override
    {
        memory = text;
        ++stores;
    }
    std::shared_ptr<TransactionRunner> Runner() override { return runner; }
};

// A form whose rights come from the visits right of its unit.
class UnitForm : public TqelEditForm {
    Q_OBJECT
public:
    // The four settings tell the base form which right to look up. Together with the unit's key
    // they lead to entries such as "DOZODORY/WIZYTY/5" in the fake environment.
    UnitForm()
    {
        auto& p = ActionList()->Params();
        p.WriteAsString("USERRIGHTS", "ZAKLADKA", "DOZODORY");
        p.WriteAsString("USERRIGHTS", "PRAWO", "WIZYTY");
        p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
        p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "Z");
        save = new TQelDBAction("Zapisz", ActionList());
        // The action needs both parts at once: the form must be in its EDIT state and the user
        // must hold the EDIT right.
        save->SetActionStates("[FORM]\nEDIT\n[USER]\nEDIT");
    }
    int installs = 0;
    TQelDBAction* save;
    // Counts before calling the base, so an installation that ends in an exception is counted too.
    void Install() override
    {
        ++installs;
        TqelEditForm::Install();
    }
};

// A look-up over a small in-memory list.
class PeopleSeek : public TqelSeekForm {
    Q_OBJECT
public:
    // The type of the key field can be chosen, so that a test can look at what happens when the
    // key is not a number.
    explicit PeopleSeek(TFieldType keyType = TFieldType::ftInteger) : ds(std::make_unique<TQelClientDataSet>())
    {
        ds->AddField("klucz", keyType, 10);
        ds->AddField("nazwisko", TFieldType::ftString, 40);
        ds->CreateDataSet();
    }
    std::vector<std::pair<int, std::string>> people{{7, "Kowalski"}, {9, "Nowak"}};
    std::unique_ptr<TQelClientDataSet> ds;
    TQelClientDataSet* DataSet() const override { return ds.get(); }
    // Rebuilds the rows on each call. rfind with position 0 matches only at the start of the name,
    // so this is a case-sensitive prefix search: "Now" keeps Nowak, and an empty search text keeps
    // everyone.
    void OpenData(bool) override
    {
        ds->EmptyDataSet();
        for (const auto& [key, name] : people) {
            if (name.rfind(SeekText, 0) != 0)
                continue;
            ds->Append();
            ds->FieldByName("klucz").SetValue(Variant(static_cast<std::int64_t>(key)));
            ds->FieldByName("nazwisko").SetAsString(name);
            ds->Post();
        }
        // Adding rows leaves the data set on the last one, so it is moved back to the start for
        // whoever reads it next.
        ds->First();
    }
};

class Forms : public ::testing::Test {
protected:
    // All of this must be in place before a form is opened, because opening asks for the dock
    // site, the rights and the runner. The earlier interaction and error handler are kept for
    // TearDown.
    void SetUp() override
    {
        site = std::make_unique<QTabWidget>();
        site->show();
        SetDefaultDockSite(site.get());
        env = std::make_shared<FakeEnvironment>();
        SetFormEnvironment(env);
        interaction = std::make_shared<ScriptedInteraction>();
        previous = SetUserInteraction(interaction);
        previousHandler = SetActionErrorHandler({});
    }
    void TearDown() override
    {
        // Forms that a test left open go first, while the environment, the dock site and the
        // interaction they may use are still installed.
        for (TqelForm* form : OpenForms())
            delete form;
        SetFormEnvironment(nullptr);
        SetDefaultDockSite(nullptr);
        SetUserInteraction(previous);
        SetActionErrorHandler(previousHandler);
    }
    // A form closed with deleteLater is destroyed only when its posted deletion is delivered. Test
    // code runs outside an event loop, so without this call a reference could still look alive
    // after a close.
    static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<QTabWidget> site;
    std::shared_ptr<FakeEnvironment> env;
    std::shared_ptr<ScriptedInteraction> interaction;
    std::shared_ptr<UserInteraction> previous;
    ActionErrorHandler previousHandler;
};

// Opening through a reference that already holds a form reuses it: the pointer and the number of
// pages stay the same, and its page comes to the front. Install runs again on each opening, hence
// the count of two.
TEST_F(Forms, OpenedTwiceKeepsOnePageAndComesForward)
{
    env->sysdba = true;
    FormRef<UnitForm> first;
    FormRef<PeopleSeek> other;
    FormOptions options;
    options.unitKey = 3;
    options.unitName = "Poradnia";
    ExecuteForm(first, options);
    ExecuteForm(other);
    ASSERT_EQ(site->count(), 2);
    EXPECT_EQ(site->currentWidget(), other.data());
    UnitForm* created = first.data();
    ExecuteForm(first, options);
    EXPECT_EQ(first.data(), created);
    EXPECT_EQ(site->count(), 2);
    EXPECT_EQ(site->currentWidget(), first.data());
    EXPECT_EQ(first->installs, 2);
    EXPECT_TRUE(first->GetFormState("ISDOCKEDFORM"));
    EXPECT_EQ(first->FZakladOrg, 3);
}

// Forms opened by name: a registered factory makes the form once and the
// reference keeps it; a name nobody registered gives the one stand-in
// message with the caller's caption (the name when none is given).
TEST_F(Forms, FormsOpenByNameOrGiveTheStandInMessage)
{
    env->sysdba = true;
    int made = 0;
    // The factory captures a local counter by reference, so it has to be unregistered before the
    // test ends.
    RegisterFormFactory("TestUnitForm", [&made]() -> TqelForm* {
        ++made;
        return new UnitForm();
    });
    FormRef<TqelForm> form;
    FormOptions options;
    options.unitKey = 4;
    options.unitName = "Gabinet";
    ExecuteFormByName("TestUnitForm", form, options, "Gabinet");
    ASSERT_FALSE(form.isNull());
    EXPECT_NE(qobject_cast<UnitForm*>(form.data()), nullptr);
    // The reference already holds a form, so the factory must not be asked again and the count
    // stays at one.
    ExecuteFormByName("TestUnitForm", form, options, "Gabinet");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(site->count(), 1);
    UnregisterFormFactory("TestUnitForm");
    EXPECT_FALSE(FormFactoryRegistered("TestUnitForm"));

    struct Case {
        const char* name;
        const char* caption;
        const char* message;
    };
    // The second row gives no caption, so the message ends with the form's own name.
    const Case cases[] = {
        {"TfrmKartaSzczepien", "Karta szczepień", "Funkcja jeszcze niedostępna : Karta szczepień"},
        {"TwrkZArchiwumMed", "", "Funkcja jeszcze niedostępna : TwrkZArchiwumMed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormRef<TqelForm> missing;
        try {
            ExecuteFormByName(c.name, missing, {}, c.caption);
            ADD_FAILURE() << "opened a form nobody registered";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_TRUE(missing.isNull());
    }
    EXPECT_EQ(site->count(), 1);
}

// One row describes what is stored for the unit and the three levels expected from it.
struct RightsCase {
    const char* name;
    bool sysdba;
    const char* stored;   // nullptr: nothing stored for the unit
    bool seek, edit, create;
};

class FormRights : public Forms, public ::testing::WithParamInterface<RightsCase> {};

TEST_P(FormRights, LevelsFollowTheUnitRight)
{
    const RightsCase& c = GetParam();
    env->sysdba = c.sysdba;
    if (c.stored)
        env->rights["DOZODORY/WIZYTY/5"] = c.stored;
    // A full right for object 0 serves as a decoy. If the form ignored its unit's key or fell back
    // to a general entry, the refused rows would open.
    env->rights["DOZODORY/WIZYTY/0"] = "NEW";   // another object: must not count
    FormRef<UnitForm> form;
    FormOptions options;
    options.unitKey = 5;
    options.unitName = "Gabinet 5";
    // A refusal leaves nothing behind: the exception names the unit, the reference stays null and
    // no page is added.
    if (!c.seek) {
        try {
            ExecuteForm(form, options);
            FAIL() << "opened without rights";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Brak uprawnień - Gabinet 5");
        }
        EXPECT_TRUE(form.isNull());
        EXPECT_EQ(site->count(), 0);
        return;
    }
    ExecuteForm(form, options);
    EXPECT_EQ(form->GetUserState("SEEK"), c.seek);
    EXPECT_EQ(form->GetUserState("EDIT"), c.edit);
    EXPECT_EQ(form->GetUserState("NEW"), c.create);
}

// The levels include one another: EDIT also gives SEEK, and NEW gives all three. A stored "NOT"
// counts the same as nothing stored, and the sysdba flag grants everything without an entry. The
// names become part of the test names, so they hold only letters.
INSTANTIATE_TEST_SUITE_P(Cases, FormRights,
                         ::testing::Values(RightsCase{"nothing", false, nullptr, false, false, false},
                                           RightsCase{"not", false, "NOT", false, false, false},
                                           RightsCase{"seek", false, "SEEK", true, false, false},
                                           RightsCase{"edit", false, "EDIT", true, true, false},
                                           RightsCase{"new", false, "NEW", true, true, true},
                                           RightsCase{"sysdba", true, nullptr, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no unit name in the options, the message must end after the words themselves, with no dash
// and no empty name behind it.
TEST_F(Forms, RefusalWithoutUnitNamesNoUnit)
{
    FormRef<UnitForm> form;
    try {
        ExecuteForm(form);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Brak uprawnień");
    }
    EXPECT_TRUE(form.isNull());
}

// The right is read when the unit changes and kept otherwise. Lowering unit 1 from EDIT to SEEK
// has no effect on a second opening for unit 1, while moving to unit 2 reads that unit's SEEK.
TEST_F(Forms, RightsReadAgainOnlyWhenTheUnitChanges)
{
    env->rights["DOZODORY/WIZYTY/1"] = "EDIT";
    env->rights["DOZODORY/WIZYTY/2"] = "SEEK";
    FormRef<UnitForm> form;
    FormOptions options;
    options.unitKey = 1;
    ExecuteForm(form, options);
    EXPECT_TRUE(form->GetUserState("EDIT"));
    env->rights["DOZODORY/WIZYTY/1"] = "SEEK";
    ExecuteForm(form, options);
    EXPECT_TRUE(form->GetUserState("EDIT")) << "same unit: rights kept";
    options.unitKey = 2;
    ExecuteForm(form, options);
    EXPECT_FALSE(form->GetUserState("EDIT"));
    EXPECT_TRUE(form->GetUserState("SEEK"));
}

// The EDIT state blocks closing in two places: the button is disabled, and TryClose refuses with
// one message even when it is called directly.
TEST_F(Forms, ClosingIsRefusedWhileEditing)
{
    env->sysdba = true;
    FormRef<UnitForm> form;
    ExecuteForm(form);
    form->SetFormState("EDIT", true);
    form->UpdateFormState();
    EXPECT_FALSE(form->CloseButton()->isEnabled());
    EXPECT_FALSE(form->TryClose());
    ASSERT_EQ(interaction->errors.size(), 1u);
    EXPECT_EQ(interaction->errors[0], "Najpierw proszę zakończyć lub anulować edycję");
    EXPECT_EQ(site->count(), 1);

    form->SetFormState("EDIT", false);
    // The button follows the state only after this refresh, and a disabled button would ignore the
    // click below.
    form->UpdateFormState();
    QTest::mouseClick(form->CloseButton(), Qt::LeftButton);
    Flush();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(site->count(), 0);
}

TEST_F(Forms, CloseTestOfTheOpenerRunsFirstAndExternalCloseSkipsTests)
{
    env->sysdba = true;
    FormRef<UnitForm> form;
    FormOptions options;
    // The opener's own test refuses by throwing SilentAbort, which stops the close without any
    // message.
    options.onCloseTest = [](TqelForm&) { throw SilentAbort(); };
    ExecuteForm(form, options);
    EXPECT_FALSE(form->TryClose());
    EXPECT_TRUE(interaction->errors.empty()) << "a silent abort shows nothing";
    form->SetFormState("EDIT", true);
    // The form now has two reasons to stay open, the opener's test and the EDIT state, and an
    // external close passes over both.
    TqelForm::CloseExternally(form.data());
    Flush();
    EXPECT_TRUE(form.isNull());
}

// At any moment just one of the two actions is enabled: undocking while the form is a page,
// docking while it is a window of its own.
TEST_F(Forms, UndockAndDockAgainAndTheCloseLock)
{
    env->sysdba = true;
    FormRef<UnitForm> form;
    ExecuteForm(form);
    EXPECT_TRUE(form->actOdlaczenie->isEnabled());
    EXPECT_FALSE(form->actDokowanie->isEnabled());
    form->actOdlaczenie->trigger();
    EXPECT_EQ(site->count(), 0);
    EXPECT_TRUE(form->isWindow());
    EXPECT_TRUE(form->GetFormState("FLOATING"));
    EXPECT_TRUE(form->actDokowanie->isEnabled());
    form->actDokowanie->trigger();
    EXPECT_EQ(site->count(), 1);
    EXPECT_FALSE(form->isWindow());
    EXPECT_TRUE(form->GetFormState("ISDOCKEDFORM"));

    // The lock makes TryClose fail without telling the user anything, but it does not stop an
    // external close.
    form->SetBlokadaZamykania(true);
    EXPECT_FALSE(form->TryClose());
    EXPECT_TRUE(interaction->errors.empty()) << "the lock refuses silently";
    TqelForm::CloseExternally(form.data());
    Flush();
    EXPECT_TRUE(form.isNull());
}

TEST_F(Forms, ReleaseFormClearsTheReference)
{
    env->sysdba = true;
    FormRef<UnitForm> form;
    // Calling it on a null reference must be harmless, since a caller need not know whether the
    // form was ever opened.
    ReleaseForm(form);   // nothing for a null reference
    ExecuteForm(form);
    ReleaseForm(form);
    // There is no Flush before this check: the reference has to be clear as soon as ReleaseForm
    // returns.
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(site->count(), 0);
}

// Children are closed in reverse order of opening, so the look-up opened second reports before the
// unit form, which gives "sa". A child that refuses ends the whole call with SilentAbort and stays
// open.
TEST_F(Forms, CloseChildFormsClosesLastOpenedFirstAndStopsAtARefusal)
{
    env->sysdba = true;
    FormRef<UnitForm> master, a, b;
    ExecuteForm(master);
    FormOptions child;
    child.masterForm = master.data();
    ExecuteForm(a, child);
    FormRef<PeopleSeek> seek;
    ExecuteForm(seek, child);
    std::string order;
    QObject::connect(a.data(), &TqelForm::Closed, [&] { order += "a"; });
    QObject::connect(seek.data(), &TqelForm::Closed, [&] { order += "s"; });
    master->CloseChildForms();
    EXPECT_EQ(order, "sa");

    ExecuteForm(b, child);
    b->SetFormState("EDIT", true);
    EXPECT_THROW(master->CloseChildForms(), SilentAbort);
    Flush();
    EXPECT_FALSE(b.isNull());
}

TEST_F(Forms, DatabaseActionOfAFormCommitsOrRollsBack)
{
    env->rights["DOZODORY/WIZYTY/4"] = "EDIT";
    FormRef<UnitForm> form;
    FormOptions options;
    options.unitKey = 4;
    ExecuteForm(form, options);
    // The user's right alone does not enable the save action. The form also has to be in its EDIT
    // state, and the refresh below applies it.
    form->SetFormState("EDIT", true);
    form->UpdateFormState();
    ASSERT_TRUE(form->save->isEnabled());
    std::string steps;
    bool fail = false;
    form->save->BeforeTransaction = [&](TQelDBAction&) { steps += "B"; };
    form->save->InsideTransaction = [&](TQelDBAction&) {
        steps += "I";
        // Failing inside the transaction is what separates the two runs: the first gives "BIC" and
        // the log "bc", the second "BIR" and "br".
        if (fail)
            throw Error("zapis nieudany");
    };
    form->save->AfterCommit = [&](TQelDBAction&) {
        steps += "C";
        // Leaving the EDIT state belongs to the commit handler, so after a rollback the form stays
        // in editing and the user's input is not given up.
        form->SetFormState("EDIT", false);
    };
    form->save->AfterRollback = [&](TQelDBAction&) { steps += "R"; };
    EXPECT_TRUE(form->save->Execute());
    EXPECT_EQ(steps, "BIC");
    EXPECT_EQ(env->runner->log, "bc");
    EXPECT_FALSE(form->GetFormState("EDIT"));

    steps.clear();
    env->runner->log.clear();
    fail = true;
    // The successful run ended the editing, so the state has to be set again before the second
    // attempt.
    form->SetFormState("EDIT", true);
    EXPECT_THROW(form->save->Execute(), Error);
    EXPECT_EQ(steps, "BIR");
    EXPECT_EQ(env->runner->log, "br");
    EXPECT_TRUE(form->GetFormState("EDIT"));
}

// The message repeats the text that was searched for. A later search that finds a row adds no
// second message, so the count stays at one.
TEST_F(Forms, SeekWithNoRowsTellsTheText)
{
    FormRef<PeopleSeek> seek;
    ExecuteForm(seek);
    seek->SeekEdit()->setText("Zielin");
    seek->SeekEnter(seek->SeekEdit());
    ASSERT_EQ(interaction->infos.size(), 1u);
    EXPECT_EQ(interaction->infos[0], "Brak danych dla : Zielin");
    EXPECT_EQ(seek->Grid()->rowCount(), 0);
    EXPECT_FALSE(seek->actPobierz->isEnabled());

    seek->SeekEdit()->setText("Now");
    seek->SeekEnter(seek->SeekEdit());
    EXPECT_EQ(interaction->infos.size(), 1u);
    EXPECT_EQ(seek->Grid()->rowCount(), 1);
    EXPECT_EQ(seek->SeekText, "Now");
}

// The expected key depends on the key field's type and on whether the opener takes the result
// itself.
struct TakeCase {
    const char* name;
    TFieldType keyType;
    bool handler;
    std::int64_t expectedKey;
};

class SeekTake : public Forms, public ::testing::WithParamInterface<TakeCase> {};

TEST_P(SeekTake, PobierzSetsTheLastResult)
{
    const TakeCase& c = GetParam();
    // Starts from a recognisable key. When the opener has its own handler, the shared result must
    // still read 123 afterwards, which shows that it was not written.
    LastSeek() = {123, nullptr};
    // The form is created here and not by ExecuteForm, because the key's type has to go to the
    // constructor. ExecuteForm then uses the form it finds in the reference.
    FormRef<PeopleSeek> seek = new PeopleSeek(c.keyType);
    FormOptions options;
    int handled = 0;
    if (c.handler)
        options.onSetResult = [&](TqelForm&) { ++handled; };
    ExecuteForm(seek, options);
    seek->RefreshData();
    // Grid rows count from 0 and record numbers from 1, so row 1 is Nowak with key 9 and must
    // leave the data set on record 2.
    seek->Grid()->setCurrentCell(1, 0);
    seek->actPobierz->trigger();
    EXPECT_EQ(handled, c.handler ? 1 : 0);
    EXPECT_EQ(SeekResultKey(), c.expectedKey);
    if (!c.handler) {
        EXPECT_EQ(SeekResultDataSet(), seek->DataSet());
        EXPECT_EQ(seek->DataSet()->RecNo(), 2);
    }
}

// A text key cannot be given as a number, so the shared key is 0 there and the caller has to read
// the data set instead.
INSTANTIATE_TEST_SUITE_P(Cases, SeekTake,
                         ::testing::Values(TakeCase{"integerKey", TFieldType::ftInteger, false, 9},
                                           TakeCase{"textKey", TFieldType::ftString, false, 0},
                                           TakeCase{"handlerTakesIt", TFieldType::ftInteger, true, 123}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same form is opened twice. Enter on the first row ends it with true and Kowalski's key 7,
// and the cancel action ends the second opening with false.
TEST_F(Forms, ModalSeekReturnsOkWithTheChosenKeyOrCancel)
{
    FormRef<PeopleSeek> seek;
    FormOptions options;
    options.modal = true;
    // The callback uses the reference and not its parameter, which works because ExecuteForm has
    // filled the reference by the time the form is shown.
    qeltest::WhenModal([&](QWidget*) {
        seek->RefreshData();
        seek->Grid()->setCurrentCell(0, 0);
        QTest::keyClick(seek->Grid(), Qt::Key_Return);
    });
    EXPECT_TRUE(ExecuteForm(seek, options));
    EXPECT_EQ(SeekResultKey(), 7);
    qeltest::WhenModal([&](QWidget*) { seek->actAnuluj->trigger(); });
    EXPECT_FALSE(ExecuteForm(seek, options));
    EXPECT_EQ(site->count(), 0) << "modal forms are not docked";
}

class UnitTree : public TqelTreeSeekForm {
    Q_OBJECT
public:
    // The three rows make two groups, A with two children and B with one. The last value of a row
    // is the code the look-up returns.
    UnitTree()
    {
        Rows = {{"A", "1", "", "Grupa A", "Jeden", "", "A1"},
                {"A", "2", "", "Grupa A", "Dwa", "", "A2"},
                {"B", "1", "", "Grupa B", "Jeden", "", "B1"}};
        UtworzDrzewo(true, true, false);
    }
};

TEST_F(Forms, TreeSeekReturnsTheResultOfALastLevelRowOnly)
{
    FormRef<UnitTree> tree;
    qeltest::WhenModal([&](QWidget*) {
        ASSERT_EQ(tree->Tree()->topLevelItemCount(), 2);
        tree->Tree()->setCurrentItem(tree->Tree()->topLevelItem(0));
        // Only a row of the last level carries a code, so taking a group must fail and leave the
        // form open for the next try.
        EXPECT_FALSE(tree->Pobierz()) << "a group is not a result";
        tree->Tree()->setCurrentItem(tree->Tree()->topLevelItem(0)->child(1));
        EXPECT_TRUE(tree->Pobierz());
    });
    EXPECT_EQ(ExecuteTreeSeek(tree), "A2");

    std::string result = "unchanged";
    qeltest::WhenModal([&](QWidget*) { tree->SetModalResult(ModalResult::Cancel); });
    // The last argument asks for the form to be released, so the reference is null afterwards. A
    // cancel must not write to the caller's string.
    EXPECT_FALSE(ExecuteTreeSeekArgs(tree, result, {}, true));
    EXPECT_EQ(result, "unchanged");
    EXPECT_TRUE(tree.isNull());
}

// The ways a user takes a row of a modal look-up: each hands back the row
// "Pobierz" hands back.
enum class Take { Pobierz, Ok, Enter, DoubleClick };

// One row for each way of taking a row. The same suite runs on both the plain look-up and the
// tree.
struct TakeWayCase {
    const char* name;
    Take way;
};

// Makes the row current first and then takes it in the way asked for. It returns nothing because
// the fatal assertion inside needs a void function, and it works on any item view, which covers
// the grid, the tree and the list page alike.
void TakeRow(QAbstractItemView* view, const QModelIndex& index, QWidget* form, QAbstractButton* pobierz, Take way)
{
    view->setCurrentIndex(index);
    switch (way) {
    case Take::Pobierz:
        pobierz->click();
        break;
    case Take::Ok: {
        // The button is found by object name and its caption is checked separately.
        auto* ok = form->findChild<QPushButton*>("btnKoniec");
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), QStringLiteral("OK"));
        ok->click();
        break;
    }
    case Take::Enter:
        // The key has to act through the view, so the view gets the focus before Enter is sent to
        // it.
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Return);
        break;
    case Take::DoubleClick:
        // What the view emits for a double click on the row.
        emit view->doubleClicked(index);
        break;
    }
}

class SeekTakeWay : public Forms, public ::testing::WithParamInterface<TakeWayCase> {};

TEST_P(SeekTakeWay, ModalLookUpHandsBackTheCurrentRow)
{
    // Clears the shared result, so a key left by an earlier test cannot pass for the one taken
    // here.
    LastSeek() = {0, nullptr};
    FormRef<PeopleSeek> seek;
    FormOptions options;
    options.modal = true;
    qeltest::WhenModal([&](QWidget*) {
        seek->RefreshData();
        ASSERT_EQ(seek->Grid()->rowCount(), 2);
        // Refreshes the actions now that there are rows. Clicking a button that is still disabled
        // would do nothing, and the modal call would not end.
        seek->UpdateFormState();
        TakeRow(seek->Grid(), seek->Grid()->model()->index(1, 0), seek.data(),
                seek->findChild<QPushButton*>("btnPobierz"), GetParam().way);
    });
    EXPECT_TRUE(ExecuteForm(seek, options));
    EXPECT_EQ(SeekResultKey(), 9);
    EXPECT_EQ(SeekResultDataSet(), seek->DataSet());
}

TEST_P(SeekTakeWay, ModalTreeLookUpHandsBackTheCurrentCode)
{
    FormRef<UnitTree> tree;
    qeltest::WhenModal([&](QWidget*) {
        QTreeWidgetItem* a2 = tree->Tree()->topLevelItem(0)->child(1);
        QAbstractButton* pobierz = nullptr;
        // Here the button is found by its caption, unlike in the look-up above, where it has an
        // object name to search for.
        for (auto* b : tree->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("&Pobierz"))
                pobierz = b;
        ASSERT_NE(pobierz, nullptr);
        TakeRow(tree->Tree(), tree->Tree()->indexFromItem(a2), tree.data(), pobierz, GetParam().way);
    });
    EXPECT_EQ(ExecuteTreeSeek(tree), "A2");
    // The list page takes its row the same way.
    qeltest::WhenModal([&](QWidget*) {
        tree->Pages()->setCurrentIndex(1);
        // Only the row of group B contains this letter, so the list shrinks to one row and index 0
        // is B1.
        tree->FilterEdit()->setText("B");
        ASSERT_EQ(tree->List()->rowCount(), 1);
        QAbstractButton* pobierz = nullptr;
        for (auto* b : tree->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("&Pobierz"))
                pobierz = b;
        TakeRow(tree->List(), tree->List()->model()->index(0, 0), tree.data(), pobierz, GetParam().way);
    });
    EXPECT_EQ(ExecuteTreeSeek(tree), "B1");
}

INSTANTIATE_TEST_SUITE_P(Ways, SeekTakeWay,
                         ::testing::Values(TakeWayCase{"Pobierz", Take::Pobierz}, TakeWayCase{"Ok", Take::Ok},
                                           TakeWayCase{"Enter", Take::Enter},
                                           TakeWayCase{"DoubleClick", Take::DoubleClick}),
                         [](const auto& info) { return std::string(info.param.name); });

// OK with nothing to take ends the look-up as a cancel: no row, a group of
// the tree, and no stale choice of an earlier opening.
TEST_F(Forms, OkWithNothingToTakeIsACancel)
{
    // The form is made by hand so that its people can be removed before it opens, which leaves OK
    // with no row to take.
    FormRef<PeopleSeek> seek;
    seek = new PeopleSeek();
    seek->people.clear();
    FormOptions options;
    options.modal = true;
    qeltest::WhenModal([&](QWidget*) {
        seek->RefreshData();
        seek->findChild<QPushButton*>("btnKoniec")->click();
    });
    EXPECT_FALSE(ExecuteForm(seek, options));

    FormRef<UnitTree> tree;
    qeltest::WhenModal([&](QWidget*) {
        tree->Tree()->setCurrentItem(tree->Tree()->topLevelItem(0)->child(0));
        tree->findChild<QPushButton*>("btnKoniec")->click();
    });
    // First a proper choice is made on the same form, so that the next opening has an earlier
    // result it could wrongly repeat.
    EXPECT_EQ(ExecuteTreeSeek(tree), "A1");
    qeltest::WhenModal([&](QWidget*) {
        // A whole group is current this time. OK then ends as a cancel: false is returned, the
        // caller's string is untouched and the form's own result is empty.
        tree->Tree()->setCurrentItem(tree->Tree()->topLevelItem(1));
        tree->findChild<QPushButton*>("btnKoniec")->click();
    });
    std::string result = "unchanged";
    // The form is kept, unlike with a last argument of true, because its result text is still read
    // below.
    EXPECT_FALSE(ExecuteTreeSeekArgs(tree, result, {}, false));
    EXPECT_EQ(result, "unchanged");
    EXPECT_EQ(tree->ResultText(), "") << "the earlier choice is not handed back";
}

// A look-up opened again shows the last search text selected: typing
// replaces it.
TEST_F(Forms, ReopenedLookUpSelectsTheSearchTextSoTypingReplacesIt)
{
    FormRef<UnitTree> tree;
    qeltest::WhenModal([&](QWidget*) {
        tree->Pages()->setCurrentIndex(1);
        tree->FilterEdit()->setText("Grupa B");
        // The filter has the focus when the form closes, so that it is the field the user comes
        // back to.
        tree->FilterEdit()->setFocus();
        tree->SetModalResult(ModalResult::Cancel);
    });
    ExecuteTreeSeek(tree);
    std::string typed;
    qeltest::WhenModal([&](QWidget*) {
        // Lets the event loop run briefly before the selection is read, so that work queued while
        // the form was opening is done.
        QTest::qWait(10);
        EXPECT_EQ(tree->FilterEdit()->selectedText(), QStringLiteral("Grupa B"));
        // The keys replace the selected text. Without the selection they would be added to the old
        // words and the result would not be "Dwa" alone.
        QTest::keyClicks(tree->FilterEdit(), "Dwa");
        typed = tree->FilterEdit()->text().toStdString();
        tree->SetModalResult(ModalResult::Cancel);
    });
    ExecuteTreeSeek(tree);
    EXPECT_EQ(typed, "Dwa");
}

// A look-up whose installation fails (a part it needs is not there).
class FailingSeek : public TqelSeekForm {
    Q_OBJECT
public:
    // The base installation runs first, so the failure meets a form that is already partly set up,
    // which is the harder case to clean up after.
    void Install() override
    {
        TqelSeekForm::Install();
        throw Error("Funkcja jeszcze niedostępna : Oddziały");
    }
};

// A form to be freed after closing that fails while it is being installed
// is freed at once, modal or docked: opening it again and again leaves no
// hidden window behind.
TEST_F(Forms, AFormThatFailsToInstallLeavesNoWindowBehind)
{
    // Repeats the opening three times for each kind. The reference must be null straight after the
    // exception, without waiting for events.
    for (const bool modal : {true, false}) {
        for (int i = 0; i < 3; ++i) {
            FormRef<FailingSeek> seek;
            FormOptions options;
            options.modal = modal;
            options.releaseAfterClose = true;
            EXPECT_THROW(ExecuteForm(seek, options), Error);
            EXPECT_TRUE(seek.isNull()) << (modal ? "modal" : "docked");
        }
    }
    Flush();
    // allWidgets also lists hidden windows without a parent, which neither the dock site nor the
    // references would show.
    for (QWidget* w : QApplication::allWidgets())
        EXPECT_EQ(qobject_cast<FailingSeek*>(w), nullptr);
}

// A modal form freed after closing tells its opener how it was closed, also
// when it is gone before the opener's loop returns.
TEST_F(Forms, AReleasedModalFormReportsHowItWasClosed)
{
    env->sysdba = true;
    for (const ModalResult result : {ModalResult::OK, ModalResult::Cancel}) {
        FormRef<UnitForm> form;
        FormOptions options;
        options.modal = true;
        options.releaseAfterClose = true;
        // Delivers the pending deletion while still inside the modal run, so the form can be gone
        // before ExecuteForm reads how it ended. The answer must therefore not depend on the form
        // still existing.
        qeltest::WhenModal([result](QWidget* w) {
            qobject_cast<TqelForm*>(w)->SetModalResult(result);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        EXPECT_EQ(ExecuteForm(form, options), result == ModalResult::OK) << static_cast<int>(result);
        EXPECT_TRUE(form.isNull());
    }
}

// Closing a floating form stores its geometry once, under a section named after its class. Opening
// the form again has to restore the size of 333 by 222; the position is not compared.
TEST_F(Forms, FloatingFormKeepsItsGeometryInTheUserMemory)
{
    env->sysdba = true;
    FormRef<UnitForm> form;
    FormOptions options;
    options.floating = true;
    ExecuteForm(form, options);
    form->setGeometry(40, 50, 333, 222);
    form->close();
    Flush();
    ASSERT_EQ(env->stores, 1);
    const TQelParamList memory(env->memory);
    EXPECT_FALSE(memory.ReadAsString("UnitForm", "Geometry").empty());

    ExecuteForm(form, options);
    EXPECT_EQ(form->size(), QSize(333, 222));
}

// Each reader converts what it finds: the text "17" reads as 17, 2.5 as 2, and the number 42 also
// as text. An index outside the list, negative ones included, gives the empty value of the kind
// asked for and does not throw.
TEST(FormArgs, ReadAsEachKind)
{
    const Args args{42, true, 'X', std::string("17"), 2.5, '\0'};
    EXPECT_EQ(ArgAsInteger(args, 0), 42);
    EXPECT_EQ(ArgAsString(args, 0), "42");
    EXPECT_TRUE(ArgAsBoolean(args, 1));
    EXPECT_EQ(ArgAsChar(args, 2), "X");
    EXPECT_EQ(ArgAsInteger(args, 3), 17);
    EXPECT_EQ(ArgAsInteger(args, 4), 2);
    EXPECT_EQ(ArgAsChar(args, 5), "") << "character 0 reads empty";
    EXPECT_EQ(ArgAsInteger(args, 9), 0);
    EXPECT_EQ(ArgAsString(args, -1), "");
    EXPECT_FALSE(ArgAsBoolean(args, 9));
    EXPECT_EQ(ArgAsChar(args, 9), "");
}

// ---------------------------------------------------------------------------

class CountingWork : public TqelWorkForm {
    Q_OBJECT
public:
    int steps = 25;
    bool fail = false;
    std::function<void()> midway;
    // A batch of counted steps that asks after each one whether it was cancelled. The midway hook
    // runs once, in the fourth step, just before that question, so a cancel made there stops the
    // run at a count of 4.
    void ExecuteDBWork() override
    {
        for (int i = 0; i < steps; ++i) {
            PlusLicznik();
            if (i == 3 && midway)
                midway();
            if (Cancel())
                throw SilentAbort();
        }
        DoUwag("Uwaga 1");
        // The second argument adds the text to the previous remark, so two calls give the single
        // line "Uwaga 1 ciąg dalszy".
        DoUwag(" ciąg dalszy", true);
        // Fails after all the steps and remarks are done, so a rollback has a complete run to
        // undo.
        if (fail)
            throw Error("błąd obliczeń");
    }
};

TEST_F(Forms, WorkFormCountsAndCommits)
{
    FormRef<CountingWork> work;
    ExecuteForm(work);
    // The single prepared answer is the yes to the question asked before the work starts.
    interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    SetUserInteraction(interaction);
    EXPECT_TRUE(work->actDBExecute->Execute());
    EXPECT_EQ(env->runner->log, "bc");
    // The counter and its label show all 25 steps, so the display has caught up with the count by
    // the end of the run.
    EXPECT_EQ(work->Licznik(), 25);
    EXPECT_EQ(work->CounterLabel()->text(), QString("Wykonano : 25"));
    EXPECT_EQ(work->Uwagi(), QString("Uwaga 1 ciąg dalszy"));
    EXPECT_FALSE(work->Working());
    ASSERT_EQ(interaction->infos.size(), 1u);
    EXPECT_EQ(interaction->infos[0], "Koniec");
}

TEST_F(Forms, WorkFormStartQuestionNoEndsSilentlyAndAFailureRollsBack)
{
    FormRef<CountingWork> work;
    ExecuteForm(work);
    // The answers are used in order: the first run is declined and the second one is allowed to
    // start.
    interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{false, true});
    SetUserInteraction(interaction);
    EXPECT_FALSE(work->actDBExecute->Execute());
    // The question comes before the transaction, so a refusal leaves the log empty rather than
    // showing a rollback.
    EXPECT_EQ(env->runner->log, "");
    work->fail = true;
    EXPECT_THROW(work->actDBExecute->Execute(), Error);
    EXPECT_EQ(env->runner->log, "br");
    // A failure must also end the working state, or the action could not be started again.
    EXPECT_FALSE(work->Working());
    EXPECT_TRUE(work->actDBExecute->isEnabled());
}

TEST_F(Forms, WorkFormCancelAsksAndStopsTheRun)
{
    FormRef<CountingWork> work;
    ExecuteForm(work);
    // This flag drops the start question, so the one prepared answer is left for the question
    // about interrupting.
    work->BezKomunikatow = true;
    interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    SetUserInteraction(interaction);
    // Runs in the middle of the batch. While the work is on, the cancel action is enabled and the
    // start action is not. The cancel action's own Execute gives false; its effect is the flag
    // that the running loop reads next.
    work->midway = [&] {
        EXPECT_TRUE(work->GetFormState("WORKING"));
        EXPECT_TRUE(work->actCancel->isEnabled());
        EXPECT_FALSE(work->actDBExecute->isEnabled());
        EXPECT_FALSE(work->actCancel->Execute());
    };
    EXPECT_FALSE(work->actDBExecute->Execute());
    EXPECT_EQ(interaction->questions.size(), 1u);
    EXPECT_EQ(interaction->questions[0], "Czy przerwać pracę ?");
    // The cancelled state can still be read after the run, and the log shows that the work was
    // rolled back.
    EXPECT_TRUE(work->Cancel());
    EXPECT_EQ(env->runner->log, "br");
}

// ---------------------------------------------------------------------------

class NameDialog : public TdlgDialogs {
    Q_OBJECT
public:
    NameDialog()
    {
        edit = new QLineEdit(DataArea());
        DataLayout()->addWidget(edit);
        // The check runs before the OK action itself, and the exception stops the action, so the
        // dialog stays open with the message shown.
        acnOK->BeforeExecute = [this](TQelAction&) {
            if (edit->text().isEmpty())
                throw Error("Proszę podać nazwę");
        };
    }
    // The first argument fills the field and the second makes the installation fail. The base is
    // called last, so after a failure it has not run.
    void Install() override
    {
        edit->setText(QString::fromStdString(ArgsAsString(0)));
        if (ArgsAsBoolean(1))
            throw Error("instalacja");
        TdlgDialogs::Install();
    }
    QLineEdit* edit;
};

TEST_F(Forms, DialogClosesWithOkOnlyAfterItsChecks)
{
    FormRef<NameDialog> dialog;
    DialogOptions options;
    // An empty name makes the first click on OK fail the check. The second click, after the field
    // is filled, closes the dialog.
    options.args = {std::string()};
    qeltest::WhenModal([&](QWidget*) {
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible()) << "a failed check keeps it open";
        dialog->edit->setText("Nowa");
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(ExecuteDialog(dialog, options));
    ASSERT_EQ(interaction->errors.size(), 1u);
    EXPECT_EQ(interaction->errors[0], "Proszę podać nazwę");
    // Without the release option the dialog survives its closing and is used again below. With the
    // option set, a cancel also destroys it.
    EXPECT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->Installed());

    options.release = true;
    qeltest::WhenModal([&](QWidget*) { QTest::mouseClick(dialog->btnCancel, Qt::LeftButton); });
    EXPECT_FALSE(ExecuteDialog(dialog, options));
    EXPECT_TRUE(dialog.isNull());
}

// The second argument makes the installation throw before the dialog is ever shown. The exception
// reaches the caller, and the release asked for is still carried out.
TEST_F(Forms, DialogIsReleasedAlsoWhenAnExceptionPasses)
{
    FormRef<NameDialog> dialog;
    DialogOptions options;
    options.args = {std::string("x"), true};
    options.release = true;
    EXPECT_THROW(ExecuteDialog(dialog, options), Error);
    EXPECT_TRUE(dialog.isNull());
}

} // namespace

#include "test_forms.gui.moc"
