#include "QelActions.h"
#include "QelErrors.h"
#include "QelFirebirdErrors.h"
#include "QelUserInteraction.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLineEdit>
#include <QScrollArea>
#include <QTableWidget>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <ibase.h>
#include <iberror.h>

#include <memory>
#include <stdexcept>
#include <string>

using namespace qel;

namespace {

// How a scripted step ends once it has logged its mark: it returns, throws SilentAbort or throws
// an Error with the message given.
enum class Step { Ok, Abort, Throw };

// The mark is logged before the throw, so a failing step is still in the log. With the execute
// step set to Throw the log reads "BXE", where X is the step that failed.
void Do(Step step, std::string& log, const char* mark, const char* message)
{
    log += mark;
    if (step == Step::Abort)
        throw SilentAbort();
    if (step == Step::Throw)
        throw Error(message);
}

// Stands in for a database transaction and only logs its calls. It keeps a reference to the test's
// string, so that string has to outlive the runner; the tests declare the log before the list that
// holds the runner.
class RecordingRunner : public TransactionRunner {
public:
    explicit RecordingRunner(std::string& log) : log_(log) {}
    bool failCommit = false;
    void Begin() override { log_ += "b"; }
    void Commit() override
    {
        log_ += "c";
        // The "c" is already logged here, so a refused commit followed by its rollback reads "cr".
        if (failCommit)
            throw Error("commit");
    }
    void Rollback() override { log_ += "r"; }

private:
    std::string& log_;
};

// Done and Silent are the true and false results of Execute; Thrown means an Error came out of it.
// The tables expect Silent where a step threw SilentAbort.
enum class Outcome { Done, Silent, Thrown };

// A template, so that plain and database actions share it. Only Error is turned into an outcome;
// an exception of an unrelated type passes through and fails the test.
template <class Action>
Outcome RunAction(Action& action)
{
    try {
        return action.Execute() ? Outcome::Done : Outcome::Silent;
    } catch (const Error&) {
        return Outcome::Thrown;
    }
}

} // namespace

// A SilentAbort from any of the three steps ends the run with false and leaves no error text. An
// Error from the execute or after step is stored and announced before it leaves Execute: Ok, Ok,
// Throw logs "BXAE" and leaves "after failed" in LastError.
TEST(QelAction, StepsRunInOrderAndFailuresEndAsStated)
{
    struct Case {
        Step before, execute, after;
        const char* log;
        Outcome outcome;
        const char* lastError;
        bool errorEvent;
    };
    // B before, X execute, A after, E error event
    const Case cases[] = {
        {Step::Ok, Step::Ok, Step::Ok, "BXA", Outcome::Done, "", false},
        {Step::Abort, Step::Ok, Step::Ok, "B", Outcome::Silent, "", false},
        // outside the guard: passes on without the error text or event
        {Step::Throw, Step::Ok, Step::Ok, "B", Outcome::Thrown, "", false},
        {Step::Ok, Step::Abort, Step::Ok, "BX", Outcome::Silent, "", false},
        {Step::Ok, Step::Throw, Step::Ok, "BXE", Outcome::Thrown, "execute failed", true},
        {Step::Ok, Step::Ok, Step::Abort, "BXA", Outcome::Silent, "", false},
        {Step::Ok, Step::Ok, Step::Throw, "BXAE", Outcome::Thrown, "after failed", true},
    };
    for (const auto& c : cases) {
        TQelActionList list;
        // The list is the Qt parent and deletes the action when the case ends.
        auto* action = new TQelAction(QStringLiteral("Akcja"), &list);
        std::string log;
        std::string seenByEvent;
        action->BeforeExecute = [&](TQelAction&) { Do(c.before, log, "B", "before failed"); };
        action->OnExecute = [&](TQelAction&) { Do(c.execute, log, "X", "execute failed"); };
        action->AfterExecute = [&](TQelAction&) { Do(c.after, log, "A", "after failed"); };
        action->OnError = [&](TQelAction& a, const std::string& message) {
            log += "E";
            seenByEvent = message;
            // LastError has to be filled before the event runs, so that a handler reads the same
            // text from the action as from its argument.
            EXPECT_EQ(a.LastError(), message);
        };
        EXPECT_EQ(RunAction(*action), c.outcome) << c.log;
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(action->LastError(), c.lastError) << c.log;
        // The event's text is kept apart from the log, so this also proves that the event received
        // a message that was not empty.
        EXPECT_EQ(!seenByEvent.empty(), c.errorEvent) << c.log;
    }
}

TEST(QelAction, LastErrorIsClearedByTheNextRun)
{
    TQelActionList list;
    // An action on the stack has to be declared after its list. It is then destroyed first and
    // leaves its parent; the other way round the list would try to delete an object it did not
    // allocate.
    TQelAction action(QStringLiteral("Akcja"), &list);
    bool fail = true;
    action.OnExecute = [&](TQelAction&) {
        if (fail)
            throw Error("Błąd zapisu");
    };
    EXPECT_THROW(action.Execute(), Error);
    EXPECT_EQ(action.LastError(), "Błąd zapisu");
    fail = false;
    EXPECT_TRUE(action.Execute());
    EXPECT_EQ(action.LastError(), "");
}

// The before step runs ahead of Begin, so its failure leaves neither "b" nor "r" in the log. A
// failure inside or in the commit rolls back, runs AfterRollback and only then raises the error
// event, as in "PBbIcrRE". Once the commit has succeeded nothing is rolled back: a throwing
// AfterCommit gives "PBbIcCE", yet the caller still gets the exception.
TEST(QelDBAction, StepsAroundTheTransaction)
{
    struct Case {
        Step before, inside, afterCommit;
        bool failCommit;
        const char* log;
        Outcome outcome;
        const char* lastError;
    };
    // P posted edit, B before, b/c/r begin/commit/rollback, I inside,
    // C after commit, R after rollback, E error event
    const Case cases[] = {
        {Step::Ok, Step::Ok, Step::Ok, false, "PBbIcC", Outcome::Done, ""},
        {Step::Abort, Step::Ok, Step::Ok, false, "PB", Outcome::Silent, ""},
        {Step::Throw, Step::Ok, Step::Ok, false, "PB", Outcome::Thrown, ""},
        {Step::Ok, Step::Abort, Step::Ok, false, "PBbIrR", Outcome::Silent, ""},
        {Step::Ok, Step::Throw, Step::Ok, false, "PBbIrRE", Outcome::Thrown, "inside failed"},
        {Step::Ok, Step::Ok, Step::Ok, true, "PBbIcrRE", Outcome::Thrown, "commit"},
        {Step::Ok, Step::Ok, Step::Throw, false, "PBbIcCE", Outcome::Thrown, "after failed"},
        {Step::Ok, Step::Ok, Step::Abort, false, "PBbIcC", Outcome::Silent, ""},
    };
    for (const auto& c : cases) {
        std::string log;
        TQelActionList list;
        auto runner = std::make_shared<RecordingRunner>(log);
        runner->failCommit = c.failCommit;
        list.SetTransactionRunner(runner);
        // Replaces the posting of the focused control's edit, so the table needs no window and no
        // focus.
        list.PostActiveControl = [&] { log += "P"; };
        auto* action = new TQelDBAction(QStringLiteral("Zapisz"), &list);
        action->BeforeTransaction = [&](TQelDBAction&) { Do(c.before, log, "B", "before failed"); };
        action->InsideTransaction = [&](TQelDBAction&) { Do(c.inside, log, "I", "inside failed"); };
        action->AfterCommit = [&](TQelDBAction&) { Do(c.afterCommit, log, "C", "after failed"); };
        action->AfterRollback = [&](TQelDBAction&) { log += "R"; };
        action->OnError = [&](TQelDBAction&, const std::string&) { log += "E"; };
        EXPECT_EQ(RunAction(*action), c.outcome) << c.log;
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(action->LastError(), c.lastError) << c.log;
    }
}

// An attempt that collided with another workstation's write is made again
// in a new transaction while the undo step agrees, up to the attempts
// allowed; any other failure, or a refusal, fails as before with the cause.
TEST(QelDBAction, AConflictingWriteIsMadeAgainWhileTheUndoAgrees)
{
    // The first row traced: attempt 0 fails with isc_update_conflict and attempt 1 with
    // isc_deadlock, each giving "bIrA"; attempt 2 has code 0 and gives "bIcC". P and B appear
    // once, because only the transaction is repeated, and R is missing, because a rollback that
    // leads to another attempt does not run AfterRollback.
    struct Case {
        const char* name;
        std::vector<std::intptr_t> failures; // the inside step's failure per attempt (0: none)
        bool handler;
        int agree;                           // attempts the undo agrees to make again (-1: it throws)
        int attempts;
        const char* log;
        Outcome outcome;
        const char* lastError;
    };
    // P posted edit, B before, b/c/r begin/commit/rollback, I inside,
    // A the undo after a conflict, C after commit, R after rollback, E error
    const Case cases[] = {
        {"two conflicts, then saved", {isc_update_conflict, isc_deadlock, 0}, true, 9, 6, "PBbIrAbIrAbIcC",
         Outcome::Done, ""},
        {"no undo step", {isc_update_conflict}, false, 0, 6, "PBbIrRE", Outcome::Thrown, "konflikt"},
        {"the undo refuses", {isc_lock_conflict, 0}, true, 0, 6, "PBbIrARE", Outcome::Thrown, "konflikt"},
        {"the undo fails", {isc_update_conflict, 0}, true, -1, 6, "PBbIrARE", Outcome::Thrown, "konflikt"},
        {"the attempts run out", {isc_update_conflict, isc_update_conflict, isc_update_conflict}, true, 9, 3,
         "PBbIrAbIrAbIrRE", Outcome::Thrown, "konflikt"},
        {"another failure", {isc_foreign_key, 0}, true, 9, 6, "PBbIrRE", Outcome::Thrown, "konflikt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string log;
        TQelActionList list;
        list.SetTransactionRunner(std::make_shared<RecordingRunner>(log));
        list.PostActiveControl = [&] { log += "P"; };
        TQelDBAction action(QStringLiteral("Zapisz"), &list);
        std::size_t attempt = 0;
        int agreed = 0;
        action.BeforeTransaction = [&](TQelDBAction&) { log += "B"; };
        action.InsideTransaction = [&](TQelDBAction&) {
            log += "I";
            // Attempts beyond the end of the list succeed, so one repetition too many would show
            // up as a commit in the log.
            const std::intptr_t code = attempt < c.failures.size() ? c.failures[attempt] : 0;
            ++attempt;
            // The message and the second argument are the same in every row. Only the code in the
            // list separates a conflict that may be tried again from isc_foreign_key, which fails
            // at once without asking the undo step.
            if (code != 0)
                throw DatabaseError("konflikt", -913, {code});
        };
        if (c.handler)
            action.AgainAfterConflict = [&](TQelDBAction&) {
                log += "A";
                // An undo step that throws counts as a refusal. Its own "undo failed" is dropped,
                // and both the exception and LastError keep "konflikt", the cause of the rollback.
                if (c.agree < 0)
                    throw Error("undo failed");
                // With agree 0 the first question is already refused (0 < 0 is false). The 9 in
                // other rows is above every attempt limit in the table, so there the undo never
                // refuses.
                return agreed++ < c.agree;
            };
        action.ConflictAttempts = c.attempts;
        action.AfterCommit = [&](TQelDBAction&) { log += "C"; };
        action.AfterRollback = [&](TQelDBAction&) { log += "R"; };
        action.OnError = [&](TQelDBAction&, const std::string&) { log += "E"; };
        EXPECT_EQ(RunAction(action), c.outcome);
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(action.LastError(), c.lastError);
    }
}

// The list knows an action is running through all its steps (a window
// closing in the middle activates its form), also one that fails, and not
// after.
TEST(QelActionList, RunningHoldsThroughEveryStepOfAnAction)
{
    std::string log;
    TQelActionList list;
    list.SetTransactionRunner(std::make_shared<RecordingRunner>(log));
    auto* plain = new TQelAction(QStringLiteral("Szukaj"), &list);
    std::string seen;
    // Writes one digit per step, so the two actions with three steps each must give six times "1".
    auto mark = [&] { seen += list.Running() ? "1" : "0"; };
    plain->BeforeExecute = [&](TQelAction&) { mark(); };
    plain->OnExecute = [&](TQelAction&) { mark(); };
    plain->AfterExecute = [&](TQelAction&) { mark(); };
    auto* db = new TQelDBAction(QStringLiteral("Zapisz"), &list);
    db->BeforeTransaction = [&](TQelDBAction&) { mark(); };
    db->InsideTransaction = [&](TQelDBAction&) { mark(); };
    db->AfterCommit = [&](TQelDBAction&) { mark(); };
    EXPECT_FALSE(list.Running());
    EXPECT_TRUE(plain->Execute());
    EXPECT_TRUE(db->Execute());
    EXPECT_EQ(seen, "111111");
    EXPECT_FALSE(list.Running());
    plain->OnExecute = [&](TQelAction&) { throw Error("błąd"); };
    EXPECT_THROW(plain->Execute(), Error);
    EXPECT_FALSE(list.Running()) << "a failed action is no longer running";
}

// The clean-up callback throws a different exception type after the rollback. Execute must still
// deliver the Error of the inside step, or the user would read about the clean-up instead of the
// key violation.
TEST(QelDBAction, FailingAfterRollbackDoesNotHideTheCause)
{
    std::string log;
    TQelActionList list;
    list.SetTransactionRunner(std::make_shared<RecordingRunner>(log));
    TQelDBAction action(QStringLiteral("Zapisz"), &list);
    action.InsideTransaction = [](TQelDBAction&) { throw Error("Naruszenie klucza"); };
    action.AfterRollback = [](TQelDBAction&) { throw std::runtime_error("clean-up"); };
    try {
        action.Execute();
        FAIL() << "no exception";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Naruszenie klucza");
    }
    EXPECT_EQ(log, "br");
}

// The missing runner has to be noticed before BeforeTransaction is called; otherwise that step
// could have effects although no transaction can follow. It is reported as std::logic_error.
TEST(QelDBAction, WithoutRunnerNothingRuns)
{
    TQelActionList list;
    TQelDBAction action(QStringLiteral("Zapisz"), &list);
    bool ran = false;
    action.BeforeTransaction = [&](TQelDBAction&) { ran = true; };
    EXPECT_THROW(action.Execute(), std::logic_error);
    EXPECT_FALSE(ran);
}

TEST(QelDBAction, PendingEditOfTheFocusedControlIsPostedFirst)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* edit = new QLineEdit(&form);
    layout->addWidget(edit);
    layout->addWidget(new QLineEdit(&form));
    form.show();
    QApplication::setActiveWindow(&form);
    edit->setFocus();
    // Without real focus there is no pending edit to post, so the test is skipped rather than
    // failed on such platforms.
    if (!QTest::qWaitForWindowActive(&form) || !edit->hasFocus())
        GTEST_SKIP() << "the platform gives no focus";

    std::string log;
    TQelActionList list(&form);
    list.SetTransactionRunner(std::make_shared<RecordingRunner>(log));
    // QLineEdit emits this signal when it loses focus, and no Enter is typed here. The "P"
    // therefore shows that the action took the focus away before its first step.
    QObject::connect(edit, &QLineEdit::editingFinished, [&] { log += "P"; });
    TQelDBAction action(QStringLiteral("Zapisz"), &list);
    action.BeforeTransaction = [&](TQelDBAction&) { log += "B"; };
    QTest::keyClicks(edit, QStringLiteral("Kowalski"));
    EXPECT_TRUE(action.Execute());
    // There is no "I" because InsideTransaction is not set: a step without a callback is passed
    // over and the transaction still commits.
    EXPECT_EQ(log, "PBbc");
    EXPECT_FALSE(edit->hasFocus());
}

TEST(QelActionList, TriggeredActionSendsItsExceptionToTheHandler)
{
    TQelActionList list;
    TQelAction action(QStringLiteral("Akcja"), &list);
    std::string handled;
    // The handler is shared by the whole process, so the previous one is kept and put back at the
    // end.
    auto previous = SetActionErrorHandler([&](const std::exception& e) { handled += e.what(); });

    // trigger() has no caller to receive an exception. A SilentAbort is swallowed without reaching
    // the handler, while an Error is passed to it.
    action.OnExecute = [](TQelAction&) { throw SilentAbort(); };
    action.trigger();
    EXPECT_EQ(handled, "");
    action.OnExecute = [](TQelAction&) { throw Error("Brak danych"); };
    action.trigger();
    EXPECT_EQ(handled, "Brak danych");

    // without a handler the message goes to the process interaction
    SetActionErrorHandler(nullptr);
    auto scripted = std::make_shared<ScriptedInteraction>();
    auto previousInteraction = SetUserInteraction(scripted);
    action.trigger();
    // Both settings are put back before the ASSERT below, which leaves the test at once when it
    // fails and would otherwise let the scripted interaction leak into later tests.
    SetUserInteraction(previousInteraction);
    SetActionErrorHandler(previous);
    ASSERT_EQ(scripted->errors.size(), 1u);
    EXPECT_EQ(scripted->errors[0], "Brak danych");
}

// A form with a plain action on a button, a hide-only action, and a
// read-only switch over a panel of editors.
class FormStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list = new TQelActionList(&form);
        // The form's own test copies hasData into ISDATA, so a test changes the flag and then asks
        // for an update. The counter shows whether an update ran this callback.
        list->OnQelTestForm = [this](TQelActionList& l) {
            ++tests;
            l.SetFormState("ISDATA", hasData);
        };
        save = new TQelAction(QStringLiteral("Zapisz"), list);
        // Both sections must hold: the form state ISDATA and the user state EDIT. Either one being
        // false switches the action off.
        save->SetActionStates("[FORM]\nISDATA\n[USER]\nEDIT");
        print = new TQelAction(QStringLiteral("Drukuj"), list);
        print->SetActionStates("[FORM]\nISDATA");
        // These two switches make failing states hide the linked control and leave it enabled.
        print->SetAlterVisible(true);
        print->SetAlterEnabled(false);
        // the control's own switch comes first, so the panel's update would
        // overwrite it if it did not leave the control alone
        ownSwitch = new TQelAction(QStringLiteral("ownSwitch"), list);
        // The exclamation mark negates the state, so this switch is active exactly when the
        // panel's ISDATA is false. The two always pull in opposite directions, which reveals
        // whether the panel's update touched this control.
        ownSwitch->SetActionStates("[FORM]\n!ISDATA");
        ownSwitch->SetAlterReadOnly(true);
        canEdit = new TQelAction(QStringLiteral("canEdit"), list);
        canEdit->SetActionStates("[FORM]\nISDATA\n[USER]\nEDIT");
        canEdit->SetAlterReadOnly(true);

        auto* layout = new QVBoxLayout(&form);
        saveButton = new QCheckBox(&form);  // any control; linked, not in the panel
        printButton = new QLineEdit(&form);
        panel = new QFrame(&form);
        auto* inner = new QVBoxLayout(panel);
        line = new QLineEdit(panel);
        text = new QTextEdit(panel);
        spin = new QSpinBox(panel);
        date = new QDateEdit(panel);
        combo = new QComboBox(panel);
        disabledOnPurpose = new QLineEdit(panel);
        nested = new QFrame(panel);
        auto* nestedLayout = new QVBoxLayout(nested);
        nestedLine = new QLineEdit(nested);
        nestedLayout->addWidget(nestedLine);
        own = new QLineEdit(panel);
        pickerOff = new QDateEdit(panel);
        // Disabled before any switch has locked the panel. Unlocking must enable only the pickers
        // that the lock itself disabled.
        pickerOff->setEnabled(false);
        for (QWidget* w : std::initializer_list<QWidget*>{line, text, spin, date, combo, disabledOnPurpose, nested,
                                                          own, pickerOff})
            inner->addWidget(w);
        layout->addWidget(saveButton);
        layout->addWidget(printButton);
        layout->addWidget(panel);
        save->LinkControl(saveButton);
        print->LinkControl(printButton);
        canEdit->LinkControl(panel);
        ownSwitch->LinkControl(own);
        form.show();
    }

    // Owns what the pointers below refer to, directly or through nested Qt parents, so the fixture
    // needs no TearDown.
    QWidget form;
    TQelActionList* list = nullptr;
    TQelAction *save = nullptr, *print = nullptr, *canEdit = nullptr, *ownSwitch = nullptr;
    QCheckBox* saveButton = nullptr;
    QLineEdit* printButton = nullptr;
    QFrame *panel = nullptr, *nested = nullptr;
    QLineEdit *line = nullptr, *disabledOnPurpose = nullptr, *nestedLine = nullptr, *own = nullptr;
    QTextEdit* text = nullptr;
    QSpinBox* spin = nullptr;
    QDateEdit *date = nullptr, *pickerOff = nullptr;
    QComboBox* combo = nullptr;
    bool hasData = false;
    int tests = 0;
};

// Goes through three states: no data, data present, and data present without the EDIT right. The
// first pass locks, the second has to undo exactly that lock, and the third locks again through
// the user state alone.
TEST_F(FormStateTest, FailingStatesDisableHideOrLockAsEachActionAsks)
{
    list->SetUserState("EDIT", true);
    hasData = false;
    // The first argument asks for OnQelTestForm to run, the second for flags to be applied even
    // where they have not changed.
    list->UpdateFormState(true, true);
    EXPECT_EQ(tests, 1);

    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(saveButton->isEnabled());
    // hidden instead of disabled (a hidden QAction reports itself disabled)
    EXPECT_TRUE(print->Flags().enabled);
    EXPECT_FALSE(print->isVisible());
    EXPECT_TRUE(printButton->isHidden());
    EXPECT_TRUE(printButton->isEnabled());

    // the read-only switch keeps the panel enabled and locks its editors
    EXPECT_TRUE(canEdit->isEnabled());
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_TRUE(line->isReadOnly());
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_TRUE(spin->isReadOnly());
    EXPECT_TRUE(nestedLine->isReadOnly());
    EXPECT_FALSE(date->isReadOnly());  // pickers are disabled instead
    EXPECT_FALSE(date->isEnabled());
    EXPECT_FALSE(combo->isEnabled());
    // a control with a switch of its own follows it (active here)
    EXPECT_FALSE(own->isReadOnly());

    disabledOnPurpose->setEnabled(false);
    hasData = true;
    list->UpdateFormState(true, false);
    EXPECT_EQ(tests, 2);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(saveButton->isEnabled());
    EXPECT_TRUE(print->isVisible());
    EXPECT_FALSE(printButton->isHidden());
    EXPECT_FALSE(line->isReadOnly());
    EXPECT_FALSE(text->isReadOnly());
    EXPECT_FALSE(spin->isReadOnly());
    EXPECT_FALSE(nestedLine->isReadOnly());
    EXPECT_TRUE(date->isEnabled());
    EXPECT_TRUE(combo->isEnabled());
    // ISDATA is now true, so the negated switch fails and locks this editor while the rest of the
    // panel is unlocked.
    EXPECT_TRUE(own->isReadOnly());
    // what was disabled for another reason stays so
    EXPECT_FALSE(pickerOff->isEnabled());

    // the user state counts as well
    list->SetUserState("EDIT", false);
    // The form test is left out, so the counter stays at 2 and ISDATA keeps its value; the changed
    // user state is enough to switch the actions off.
    list->UpdateFormState(false, false);
    EXPECT_EQ(tests, 2);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(line->isReadOnly());
}

TEST_F(FormStateTest, UnchangedFlagsAreReappliedOnlyWhenForced)
{
    list->SetUserState("EDIT", true);
    hasData = true;
    list->UpdateFormState(true, true);
    EXPECT_TRUE(saveButton->isEnabled());

    // Changed behind the action's back. The unforced update finds the action's flags as they were
    // and leaves the button alone; the forced one writes them again and enables it.
    saveButton->setEnabled(false);
    list->UpdateFormState(true, false);
    EXPECT_FALSE(saveButton->isEnabled());
    list->UpdateFormState(true, true);
    EXPECT_TRUE(saveButton->isEnabled());
}

// Hiding is kept apart from the flags that the states produce: the action stays out of sight with
// passing and failing states, forced or not.
TEST_F(FormStateTest, AHiddenActionStaysHiddenThroughStateUpdatesUntilShownAgain)
{
    list->SetUserState("EDIT", true);
    hasData = true;
    save->SetHidden(true);
    for (bool force : {false, true}) {
        SCOPED_TRACE(force);
        list->UpdateFormState(true, force);
        EXPECT_FALSE(save->isVisible());
        EXPECT_TRUE(saveButton->isHidden());
        // Flags() still reports the result of the states; isEnabled() could not show it, since a
        // hidden QAction counts as disabled.
        EXPECT_TRUE(save->Flags().enabled);
    }
    hasData = false;
    list->UpdateFormState(true, false);
    EXPECT_FALSE(save->isVisible());
    EXPECT_TRUE(saveButton->isHidden());
    save->SetHidden(false);
    EXPECT_TRUE(save->isVisible());
    EXPECT_FALSE(saveButton->isHidden());
    // The states went on being evaluated while the action was hidden, so it comes back disabled
    // because hasData had become false in the meantime.
    EXPECT_FALSE(saveButton->isEnabled());
    hasData = true;
    list->UpdateFormState(true, false);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_FALSE(saveButton->isHidden());
}

TEST_F(FormStateTest, ControlLinkedLaterGetsTheCurrentFlags)
{
    hasData = false;
    list->UpdateFormState(true, true);
    auto* late = new QLineEdit(&form);
    save->LinkControl(late);
    // No update runs after linking, so LinkControl itself has to apply the flags already worked
    // out.
    EXPECT_FALSE(late->isEnabled());
    EXPECT_EQ(late->property("QelAction").value<QObject*>(), save);
    delete late;  // a destroyed control is dropped from the action
    // The flags change from disabled to enabled, so the update below writes to the linked controls
    // and would reach the destroyed editor if its link had stayed.
    hasData = true;
    list->SetUserState("EDIT", true);
    list->UpdateFormState(true, false);
    EXPECT_TRUE(save->isEnabled());
}

// Form, user and system states are separate sets: EDIT set as a form state leaves the user state
// EDIT false.
TEST(QelActionList, StateFlagsReadFalseUntilSetAndActionsLeaveWithTheList)
{
    auto list = std::make_unique<TQelActionList>();
    EXPECT_FALSE(list->GetFormState("EDIT"));
    EXPECT_FALSE(list->GetUserState("EDIT"));
    EXPECT_FALSE(list->GetSystemState("CONNECTED"));
    list->SetFormState("EDIT", true);
    EXPECT_TRUE(list->GetFormState("EDIT"));
    EXPECT_FALSE(list->GetUserState("EDIT"));

    // QPointer turns null when its object is destroyed, which makes the deletion by the list
    // visible without touching freed memory.
    QPointer<TQelAction> a = new TQelAction(QStringLiteral("a"), list.get());
    auto* b = new TQelAction(QStringLiteral("b"), list.get());
    EXPECT_EQ(list->Actions().size(), 2u);
    delete b;
    EXPECT_EQ(list->Actions().size(), 1u);
    list.reset();
    EXPECT_TRUE(a.isNull());
}

TEST(SetControlReadOnly, ScrollBoxSwitchesItsContentAndRestoresGridEditing)
{
    QScrollArea box;
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto* line = new QLineEdit(content);
    auto* grid = new QTableWidget(2, 2, content);
    // Differs from the default triggers of a table, so restoring the default instead of the grid's
    // own setting would be noticed.
    grid->setEditTriggers(QAbstractItemView::DoubleClicked);
    layout->addWidget(line);
    layout->addWidget(grid);
    box.setWidget(content);

    SetControlReadOnly(&box, true);
    EXPECT_TRUE(line->isReadOnly());
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The second lock finds NoEditTriggers in place. Had it stored that as the grid's own value,
    // unlocking would leave the grid without editing for good.
    SetControlReadOnly(&box, true);  // twice: the grid's own triggers are kept
    SetControlReadOnly(&box, false);
    EXPECT_FALSE(line->isReadOnly());
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::DoubleClicked);
}
