/*
 * Checks how lists of required states are parsed and judged against a form's flags, how the
 * verdict becomes enabled, visible and read-only flags, in what order a transaction runner makes
 * its calls, and how message lines are joined. Most state tests run a table of cases and print the
 * failing case's input. The runner is observed through a subclass that logs its calls as letters,
 * and messages through a scripted interaction put in place of the current one.
 */
#include "QelActionStates.h"
#include "QelErrors.h"
#include "QelMessageLines.h"
#include "QelTransactionRunner.h"
#include "QelUserInteraction.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace qel;

namespace {

// Sets just the named flags to true; whatever is not named stays unset, which the tests rely on to
// read as false.
FormStateFlags Flags(std::initializer_list<std::pair<StateSection, const char*>> set)
{
    FormStateFlags flags;
    for (const auto& [section, name] : set)
        flags.Set(section, name, true);
    return flags;
}

constexpr auto S = StateSection::System;
constexpr auto F = StateSection::Form;
constexpr auto U = StateSection::User;

} // namespace

TEST(ActionStates, ParseReadsSectionsNegationsAndSeparators)
{
    // Mixes line breaks, a comma, a semicolon and a space as separators, with names in both letter
    // cases. "!seeking" must come out as SEEKING with the negation set, and "ZAKLADKA=1", under a
    // header that is none of the three, must not leak into FORM or USER.
    auto lists = ActionStateLists::Parse(
        "[SYSTEM]\r\nCONNECTED\r\n[form]\r\nisData, !seeking;CANEDIT\r\n[USERRIGHTS]\r\nZAKLADKA=1\r\n[USER] EDIT");
    ASSERT_TRUE(lists.HasSection(S));
    ASSERT_TRUE(lists.HasSection(F));
    ASSERT_TRUE(lists.HasSection(U));
    EXPECT_EQ(lists.Conditions(S), (std::vector<StateCondition>{{"CONNECTED", false}}));
    EXPECT_EQ(lists.Conditions(F), (std::vector<StateCondition>{{"ISDATA", false}, {"SEEKING", true}, {"CANEDIT", false}}));
    EXPECT_EQ(lists.Conditions(U), (std::vector<StateCondition>{{"EDIT", false}}));

    // The written text may differ from the input; what must survive is that it parses back to the
    // same conditions.
    auto again = ActionStateLists::Parse(lists.Text());
    for (auto s : {S, F, U})
        EXPECT_EQ(again.Conditions(s), lists.Conditions(s));

    auto formOnly = ActionStateLists::Parse("[FORM]\nOK");
    EXPECT_FALSE(formOnly.HasSection(S));
    EXPECT_FALSE(formOnly.HasSection(U));
    // names before any header belong to no section
    EXPECT_TRUE(ActionStateLists::Parse("EDIT").Holds(FormStateFlags{}));
}

TEST(ActionStates, ActiveOnlyWhenEveryListedStateHolds)
{
    struct Case {
        const char* lists;
        FormStateFlags flags;
        bool active;
    };
    // In "ISDATA !SEEKING" with only ISDATA set, the first state holds and the unset SEEKING
    // satisfies its negation, so the action is active; setting SEEKING as well turns it off.
    const Case cases[] = {
        {"", {}, true},
        {"[FORM]", {}, true},                                      // empty section
        {"[FORM]\nEDIT", {}, false},                               // missing flag reads false
        {"[FORM]\nEDIT", Flags({{F, "EDIT"}}), true},
        {"[FORM]\nEDIT", Flags({{U, "EDIT"}}), false},             // same name, other section
        {"[FORM]\n!EDIT", {}, true},
        {"[FORM]\n!EDIT", Flags({{F, "EDIT"}}), false},
        {"[FORM]\nISDATA !SEEKING", Flags({{F, "ISDATA"}}), true},
        {"[FORM]\nISDATA !SEEKING", Flags({{F, "ISDATA"}, {F, "SEEKING"}}), false},
        {"[FORM]\nISDATA\n[USER]\nEDIT", Flags({{F, "ISDATA"}}), false},
        {"[FORM]\nISDATA\n[USER]\nEDIT", Flags({{F, "ISDATA"}, {U, "EDIT"}}), true},
        {"[SYSTEM]\nCONNECTED\n[USER]\nEDIT", Flags({{U, "EDIT"}}), false},
        {"[SYSTEM]\nCONNECTED\n[USER]\nEDIT", Flags({{U, "EDIT"}, {S, "CONNECTED"}}), true},
        {"[USER]\nsysdba", Flags({{U, "SYSDBA"}}), true},          // letter case ignored
    };
    for (const auto& c : cases)
        EXPECT_EQ(QelActionActive(ActionStateLists::Parse(c.lists), c.flags), c.active) << c.lists;
}

TEST(ActionStates, FlagsClearAndUnsetReadFalse)
{
    // EDIT is set in two sections on purpose, so that changing it in one shows whether the other
    // is touched.
    FormStateFlags flags = Flags({{F, "EDIT"}, {U, "EDIT"}, {S, "CONNECTED"}});
    // kept as state parameters, by section
    EXPECT_TRUE(flags.Params().ReadAsBoolean("FORM", "EDIT"));
    EXPECT_TRUE(flags.Params().ReadAsBoolean("SYSTEM", "CONNECTED"));
    EXPECT_FALSE(flags.Params().ReadAsBoolean("FORM", "CONNECTED"));
    // Lower case here must reach the flag that was set as "EDIT".
    flags.Set(F, "edit", false);
    EXPECT_FALSE(flags.Get(F, "EDIT"));
    EXPECT_TRUE(flags.Get(U, "edit"));
    flags.ClearSection(U);
    EXPECT_FALSE(flags.Get(U, "EDIT"));
    EXPECT_TRUE(flags.Get(S, "CONNECTED"));
    flags.Clear();
    EXPECT_FALSE(flags.Get(S, "CONNECTED"));
}

TEST(ActionStates, AlterFlagsDecideHowAFailingActionShows)
{
    struct Case {
        bool active;
        ActionAlterFlags alter;
        ActionFlags expected;
    };
    // The alter triple reads read-only, visible, enabled; the expected triple reads enabled,
    // visible, read-only. When an inactive action may alter both read-only and enabled, read-only
    // wins: {true, false, true} keeps it enabled and gives {true, true, true}.
    const Case cases[] = {
        // active: always enabled, shown, editable
        {true, {false, false, true}, {true, true, false}},
        {true, {true, true, true}, {true, true, false}},
        // plain action: disabled
        {false, {false, false, true}, {false, true, false}},
        // read-only switch: stays enabled, its controls turn read-only
        {false, {true, false, true}, {true, true, true}},
        // hidden instead of disabled
        {false, {false, true, false}, {true, false, false}},
        // hidden and disabled
        {false, {false, true, true}, {false, false, false}},
        // nothing to alter
        {false, {false, false, false}, {true, true, false}},
        {false, {true, true, false}, {true, false, true}},
    };
    for (const auto& c : cases) {
        auto flags = EvaluateActionFlags(c.active, c.alter);
        EXPECT_EQ(flags, c.expected) << "active=" << c.active << " ro=" << c.alter.alterReadOnly
                                     << " vis=" << c.alter.alterVisible << " en=" << c.alter.alterEnabled;
    }
}

namespace {

// Logs B, C and R for begin, commit and rollback. The letter is added before a requested failure
// is thrown, so a failed call still shows in the log.
class RecordingRunner : public TransactionRunner {
public:
    std::string log;
    bool failCommit = false;
    bool failRollback = false;
    void Begin() override { log += "B"; }
    void Commit() override
    {
        log += "C";
        if (failCommit)
            throw Error("commit");
    }
    void Rollback() override
    {
        log += "R";
        if (failRollback)
            throw Error("rollback");
    }
};

} // namespace

TEST(TransactionRunner, CommitsOrRollsBackAndPassesTheCauseOn)
{
    RecordingRunner ok;
    // The work adds its own "w", which proves that it runs between begin and commit.
    ok.Run([&] { ok.log += "w"; });
    EXPECT_EQ(ok.log, "BwC");

    RecordingRunner failing;
    EXPECT_THROW(failing.Run([] { throw std::runtime_error("x"); }), std::runtime_error);
    EXPECT_EQ(failing.log, "BR");

    RecordingRunner aborted;
    // An abort takes the same path as an error: rolled back, then passed on with its type
    // unchanged.
    EXPECT_THROW(aborted.Run([] { throw SilentAbort(); }), SilentAbort);
    EXPECT_EQ(aborted.log, "BR");

    RecordingRunner badCommit;
    badCommit.failCommit = true;
    EXPECT_THROW(badCommit.Run([] {}), Error);
    // A commit that throws is still followed by a rollback, hence "BCR".
    EXPECT_EQ(badCommit.log, "BCR");

    // When the rollback fails too, its own Error must not hide the exception that caused it; the
    // caller still gets "cause".
    RecordingRunner badRollback;
    badRollback.failRollback = true;
    try {
        badRollback.Run([] { throw std::runtime_error("cause"); });
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "cause");
    }
}

TEST(MessageLines, JoinedByLineFeedCarriageReturn)
{
    EXPECT_EQ(JoinMessageLines({}), "");
    EXPECT_EQ(JoinMessageLines({"a"}), "a");
    // The separator is line feed first, then carriage return, and an empty line keeps its place,
    // so two separators stand next to each other.
    EXPECT_EQ(JoinMessageLines({"a", "", "b"}), "a\n\r\n\rb");

    auto scripted = std::make_shared<ScriptedInteraction>();
    auto previous = SetUserInteraction(scripted);
    InfoMessageLines({"Wystąpił błąd", "opis"});
    // The previous interaction is put back before the assertions, so a failing one cannot leave
    // the scripted one in place for later tests.
    SetUserInteraction(previous);
    // ASSERT, not EXPECT: the next line would index an empty list if no message had arrived.
    ASSERT_EQ(scripted->infos.size(), 1u);
    EXPECT_EQ(scripted->infos[0], "Wystąpił błąd\n\ropis");
}
