// Rules that need no database: password rules and age, rights, resource
// conflicts, the program object's lists and periods.
#include "QelErrors.h"
#include "QelPasswordRules.h"
#include "QelProgram.h"
#include "QelRights.h"
#include "QelSessions.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using qel::PasswordAgeAction;
using qel::RightKind;

TEST(PasswordRules, FirstBrokenRuleGivesItsMessage)
{
    // Every rule is switched on here, while the second set below is built from no settings at all
    // and shows what holds regardless.
    qel::TQelParamList all("[Domyslne]\nMinDlHasla=10\nMaxDlHasla=16\nLiteryWHasle=T\nCyfryWHasle=T\nZnakiWHasle=T\n");
    const qel::PasswordRules strict = qel::PasswordRulesFromVariables(all);
    const qel::PasswordRules none = qel::PasswordRulesFromVariables(qel::TQelParamList());
    struct Case {
        // A pointer lets one table mix both rule sets. They are locals declared above, so they
        // outlive the cases.
        const qel::PasswordRules* rules;
        std::string password;
        std::string message;
    };
    // Apart from the empty password, each refused one breaks a single rule, so its message can
    // come from that rule only. The bounds are inclusive: "Abcdefgh1#" has exactly 10 characters
    // and passes, while the long one has 17 against a maximum of 16. "krotkie" has 7 characters
    // and misses the floor of 8 by one.
    const Case cases[] = {
        {&strict, "", "Brak hasła"},
        {&strict, "Ab1#", "Za krótkie hasło, minimum znaków : 10"},
        {&strict, "Abcdefgh1#xyzuvw7", "Za długie hasło, maksimum znaków : 16"},
        {&strict, "Abcdefghij#", "W haśle musi wystąpić conajmniej jedna cyfra"},
        {&strict, "abcdefgh1#", "W haśle musi wystąpić conajmniej jedna duża litera"},
        {&strict, "ABCDEFGH1#", "W haśle musi wystąpić conajmniej jedna mała litera"},
        {&strict, "Abcdefgh12", "W haśle musi wystąpić conajmniej jeden znak specjalny"},
        {&strict, "Abcdefgh1#", ""},
        // Checked past the eighth character: the digit is only at the end.
        {&strict, "Abcdefgh#xyz1", ""},
        {&strict, "Abcdefgh#xyzu", "W haśle musi wystąpić conajmniej jedna cyfra"},
        // Polish letters count as letters, by characters not bytes.
        {&strict, "Żółwiaczek1#", ""},
        {&strict, "żółwiaczek1#", "W haśle musi wystąpić conajmniej jedna duża litera"},
        // Without rules the floor of 8 characters still holds.
        {&none, "krotkie", "Za krótkie hasło, minimum znaków : 8"},
        {&none, "zażółćgę", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        EXPECT_EQ(qel::CheckPasswordRules(c.password, *c.rules), c.message);
    }
    // The same rules in throwing form: where CheckPasswordRules returns a message, this raises an
    // Error. The second password is all lower-case letters and passes, because this set asks for
    // length only.
    EXPECT_THROW(qel::EnforcePasswordRules("x", none), qel::Error);
    EXPECT_NO_THROW(qel::EnforcePasswordRules("dlugiehaslo", none));
}

TEST(PasswordRules, LengthSettingsBelowTheFloorAreRaised)
{
    auto rules = qel::PasswordRulesFromVariables(qel::TQelParamList("[Domyslne]\nMinDlHasla=3\nMaxDlHasla=5\n"));
    // Both limits are raised, not just the minimum. With 8 and 5 no password could fit, whereas 8
    // and 8 still lets one of exactly eight characters through.
    EXPECT_EQ(rules.minLength, 8);
    EXPECT_EQ(rules.maxLength, 8);
}

TEST(PasswordAge, RemindForceAndReset)
{
    // Dates count in days, so adding 0.5 means noon and subtracting a whole daysAgo gives a
    // difference of exactly that many days.
    const qel::TDateTime now = qel::EncodeDate(2026, 6, 30) + 0.5;
    struct Case {
        // No value means that no date of the last change is known, which is different from a
        // change made today.
        std::optional<double> daysAgo;
        int remind;
        int force;
        PasswordAgeAction action;
        int daysLeft;
    };
    // Both limits take effect on the day itself: with 30 and 90, day 29 gives nothing, day 30
    // reminds with 90 - 30 = 60 days left, day 89 leaves 1 and day 90 forces. A limit of 0
    // switches that step off, so a reminder without a forced change has no days to count and gives
    // 0. An unknown date asks for a reset only when a limit is set.
    const Case cases[] = {
        {10, 0, 0, PasswordAgeAction::None, 0},
        {std::nullopt, 0, 0, PasswordAgeAction::None, 0},
        {std::nullopt, 30, 90, PasswordAgeAction::ResetDate, 0},
        {29, 30, 90, PasswordAgeAction::None, 0},
        {30, 30, 90, PasswordAgeAction::Remind, 60},
        {89, 30, 90, PasswordAgeAction::Remind, 1},
        {90, 30, 90, PasswordAgeAction::Force, 0},
        {400, 0, 90, PasswordAgeAction::Force, 0},
        {400, 30, 0, PasswordAgeAction::Remind, 0},
    };
    for (const auto& c : cases) {
        // The -1 is only a mark in the failure output for a missing date.
        SCOPED_TRACE(testing::Message() << (c.daysAgo ? *c.daysAgo : -1) << " " << c.remind << " " << c.force);
        std::optional<qel::TDateTime> last;
        if (c.daysAgo)
            last = now - *c.daysAgo;
        auto age = qel::EvaluatePasswordAge(last, now, c.remind, c.force);
        EXPECT_EQ(age.action, c.action);
        EXPECT_EQ(age.daysLeft, c.daysLeft);
    }
    EXPECT_EQ(qel::PasswordReminderText(5), "Hasło wygasa za 5 dni. Czy zmienić hasło teraz ?");
}

TEST(Rights, HasUserRightDecision)
{
    struct Case {
        const char* name;
        // The initializers below give the sysdba flag first and then the entity number, where 0
        // means none.
        qel::RightContext context;
        std::optional<std::string> stored;
        bool communities;
        bool defaultValue;
        std::string accepted;
        bool expected;
    };
    // The stored value must equal a whole item of the accepted list, ignoring case and blanks: "N"
    // is part of NEW and "EE" of SEEK, yet both fail. The default counts only when there is no
    // value or an empty one, so an unknown "XYZ" is refused even with a default of true. The
    // communities rule needs both its flag and a nonzero entity, and then it passes even a stored
    // NOT.
    const Case cases[] = {
        {"item match", {}, "EDIT", false, false, "SEEK;EDIT;NEW", true},
        {"case and blanks", {}, " edit ", false, false, "SEEK; EDIT ;NEW", true},
        {"substring trap N", {}, "N", false, true, "SEEK;EDIT;NEW", false},
        {"substring trap EE", {}, "EE", false, true, "SEEK;EDIT;NEW", false},
        {"not in list", {}, "NOT", false, true, "SEEK;EDIT;NEW", false},
        {"unknown value", {}, "XYZ", false, true, "YES", false},
        {"no row: default true", {}, std::nullopt, false, true, "YES", true},
        {"no row: default false", {}, std::nullopt, false, false, "YES", false},
        {"empty value is no value", {}, "", false, true, "YES", true},
        {"SYSDBA passes", {true, 0}, "NOT", false, false, "YES", true},
        {"communities with entity", {false, 7}, "NOT", true, false, "YES", true},
        {"communities without entity", {false, 0}, "NOT", true, false, "YES", false},
        {"entity without communities", {false, 7}, "NOT", false, false, "YES", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qel::EvaluateUserRight(c.context, c.stored, c.communities, c.defaultValue, c.accepted), c.expected);
    }
}

TEST(Rights, KindsScalesAndRanks)
{
    // The code is read without regard to case, and an unknown letter gives no kind rather than a
    // fallback.
    EXPECT_EQ(qel::RightKindFromCode("f"), RightKind::F);
    EXPECT_EQ(qel::RightKindFromCode("Z"), std::nullopt);
    EXPECT_EQ(qel::RightScale(RightKind::U), (std::vector<std::string>{"NOT", "SEEK", "EDIT"}));
    EXPECT_EQ(qel::RightScale(RightKind::P), (std::vector<std::string>{"N", "T"}));
    // The rank is the position on the scale of that kind, counted from 0: NOT, SEEK, EDIT, NEW
    // gives 3 for NEW.
    EXPECT_EQ(qel::RightValueRank(RightKind::F, "NEW"), 3);
    EXPECT_EQ(qel::RightValueRank(RightKind::F, "NOT"), 0);
    // An empty value ranks below NOT, so a caller comparing ranks can tell no value from an
    // explicit refusal.
    EXPECT_EQ(qel::RightValueRank(RightKind::F, ""), -1);
    // The scale of kind U ends at EDIT, so NEW has no place on it and gets the same -1 as an empty
    // value.
    EXPECT_EQ(qel::RightValueRank(RightKind::U, "NEW"), -1);
    EXPECT_EQ(qel::RightValueRank(RightKind::Q, "SQL"), 1);
    EXPECT_EQ(qel::UnitGroupOfTab("rejestracja"), 'R');
    // The letter is not always the first one of the tab: MAGAZYNY belongs to group G.
    EXPECT_EQ(qel::UnitGroupOfTab("MAGAZYNY"), 'G');
    // A tab without units has no group, so callers must handle the empty result before using the
    // letter.
    EXPECT_EQ(qel::UnitGroupOfTab("ADMINISTRACYJNE"), std::nullopt);
}

TEST(Rights, WindowLevels)
{
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        std::optional<RightKind> kind;
        std::optional<std::string> stored;
        std::string defaultValue;
        bool sysdba;
        bool readOnly;
        V expected;
    };
    // Levels build up from SEEK to the value held, so EDIT gives SEEK and EDIT, and NOT gives an
    // empty list. A stored value outside the scale also gives an empty list: it is neither
    // replaced by the default nor lowered, as NEW for kind U shows. SYSDBA gets the whole scale of
    // the kind, and read-only cuts even that to SEEK. With no kind, or kind L, the answer is SEEK
    // whatever is stored.
    const Case cases[] = {
        {"F NEW", RightKind::F, "NEW", "", false, false, {"SEEK", "EDIT", "NEW"}},
        {"F EDIT", RightKind::F, "EDIT", "", false, false, {"SEEK", "EDIT"}},
        {"R SEEK", RightKind::R, "SEEK", "NEW", false, false, {"SEEK"}},
        {"F NOT", RightKind::F, "NOT", "NEW", false, false, {}},
        {"F garbage", RightKind::F, "XYZ", "NEW", false, false, {}},
        {"F default", RightKind::F, std::nullopt, "EDIT", false, false, {"SEEK", "EDIT"}},
        {"F empty stored uses default", RightKind::F, "", "SEEK", false, false, {"SEEK"}},
        {"F no value no default", RightKind::F, std::nullopt, "", false, false, {}},
        {"U cannot reach NEW", RightKind::U, "NEW", "", false, false, {}},
        {"U EDIT", RightKind::U, "EDIT", "", false, false, {"SEEK", "EDIT"}},
        {"SYSDBA F", RightKind::F, "NOT", "", true, false, {"SEEK", "EDIT", "NEW"}},
        {"SYSDBA U", RightKind::U, std::nullopt, "", true, false, {"SEEK", "EDIT"}},
        {"read-only", RightKind::F, "NEW", "", false, true, {"SEEK"}},
        {"read-only SYSDBA", RightKind::R, "NEW", "", true, true, {"SEEK"}},
        {"no kind", std::nullopt, "NOT", "", false, false, {"SEEK"}},
        {"kind L", RightKind::L, "YES", "", false, false, {"SEEK"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qel::UserRightLevels(c.kind, c.stored, c.defaultValue, c.sysdba, c.readOnly), c.expected);
    }
}

TEST(Resources, ItemsAndConflictMatrix)
{
    EXPECT_EQ(qel::ParseResourceItem("SYSTEM=1").name, "SYSTEM");
    EXPECT_TRUE(qel::ParseResourceItem("SYSTEM=1").exclusive);
    EXPECT_FALSE(qel::ParseResourceItem("SYSTEM=0").exclusive);
    // Without "=1" the resource is shared, whether the number is 0 or left out.
    EXPECT_FALSE(qel::ParseResourceItem("PACJENT.12*").exclusive);
    // Blanks around the name and around the number are dropped, so they cannot make two names
    // differ.
    EXPECT_EQ(qel::ParseResourceItem(" PACJENT.12* = 1 ").name, "PACJENT.12*");

    struct Case {
        std::string held;
        bool heldX;
        std::string wanted;
        bool wantedX;
        bool conflict;
    };
    // Two items clash when one name is the beginning of the other and at least one is exclusive.
    // The closing star keeps numbers apart: "PACJENT.12*" does not begin "PACJENT.123*", while
    // "PACJENT." covers every patient. Plain names have no such end mark, so SYSTEM also clashes
    // with SYSTEMY.
    const Case cases[] = {
        {"PACJENT.12*", true, "PACJENT.12*", false, true},
        {"PACJENT.12*", false, "PACJENT.12*", true, true},
        {"PACJENT.12*", false, "PACJENT.12*", false, false},
        {"PACJENT.12*", true, "PACJENT.123*", true, false},
        {"PACJENT.12*", true, "PACJENT.", false, true},
        {"PACJENT.", true, "PACJENT.12*", false, true},
        {"PACJENT.", false, "PACJENT.12*", false, false},
        {"POBYTWIZYTA.5*", false, "POBYTWIZYTA.5*7*", true, true},
        {"POBYTWIZYTA.5*7*", true, "POBYTWIZYTA.5*8*", true, false},
        {"SYSTEM", true, "SYSTEMY", false, true},
        {"SYSTEM", true, "PACJENT.1*", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held + (c.heldX ? "=1 / " : " / ") + c.wanted + (c.wantedX ? "=1" : ""));
        EXPECT_EQ(qel::ResourcesConflict(c.held, c.heldX, c.wanted, c.wantedX), c.conflict);
        // The answer must not depend on who came first, so each case is also asked with the sides
        // swapped.
        EXPECT_EQ(qel::ResourcesConflict(c.wanted, c.wantedX, c.held, c.heldX), c.conflict);
    }
}

TEST(Program, OneInstancePerProcessAndThread)
{
    {
        // The id is given in lower case to show that it is stored in capitals.
        qel::TQelProgram program("dozodor", "Dozodor", 17.02, 17.02);
        EXPECT_EQ(program.ProgramId(), "DOZODOR");
        EXPECT_EQ(qel::TQelProgram::Current(), &program);
        // Refused while the first object is alive, even under another id.
        EXPECT_THROW(qel::TQelProgram("ADMIN", "Administrator", 1, 1), qel::Error);
        // Starts as a valid address, so the null found later can only have been written by the
        // thread. The join comes before the read, which makes the shared variable safe to look at.
        qel::TQelProgram* seen = &program;
        std::thread([&] { seen = qel::TQelProgram::Current(); }).join();
        EXPECT_EQ(seen, nullptr);
        EXPECT_EQ(program.UserKey(), 0);
        EXPECT_FALSE(program.Connected());
    }
    // The destructor clears the current program, and only then can another one be built, as the
    // next lines do.
    EXPECT_EQ(qel::TQelProgram::Current(), nullptr);
    qel::TQelProgram again("ADMIN", "Administrator", 1, 1);
    EXPECT_EQ(qel::TQelProgram::Current(), &again);
}

TEST(Program, DefaultDictionariesRegistrationAndListeners)
{
    // Registered before the program object is built. Its dictionary then stands in ProgramParams
    // beside the ones the program brings itself.
    qel::TQelProgram::RegisterDefaultParams("testy", "[TestowySlownik]\nA=Alfa\n");
    qel::TQelProgram program("DOZODOR", "Dozodor", 17.02, 17.02);
    auto& params = program.ProgramParams();
    EXPECT_EQ(params.ReadAsString("SladuTyp", "X"), "Odblokowanie użytkownika");
    EXPECT_EQ(params.ReadAsString("SladuKod", "B"), "Błędne");
    EXPECT_EQ(params.ReadAsString("PracujacegoTyp", "Y"), "Systemowe");
    EXPECT_EQ(params.ReadAsString("TestowySlownik", "A"), "Alfa");

    std::vector<std::string> told;
    // The listener writes to a local vector by reference, so the vector has to live at least until
    // the listener is removed. Group and name arrive as two separate arguments.
    int id = program.AddDictionaryListener([&](const std::string& g, const std::string& n) { told.push_back(g + "|" + n); });
    program.SetDictionary("2026", "ProcentyVat", qel::DictionaryLoadMode::Clear, "23=23%\n8=8%");
    // Inside the parameters the dictionary is filed as group, colon, name. With an empty group, as
    // for TestowySlownik below, the name stands alone.
    EXPECT_EQ(params.ReadAsString("2026:ProcentyVat", "8"), "8%");
    // Merge adds 5 and leaves 23 in place, where Clear would have dropped it.
    program.SetDictionary("2026", "ProcentyVat", qel::DictionaryLoadMode::Merge, "5=5%");
    EXPECT_EQ(params.ReadAsString("2026:ProcentyVat", "23"), "23%");
    EXPECT_EQ(params.ReadAsString("2026:ProcentyVat", "5"), "5%");
    program.SetDictionary("", "TestowySlownik", qel::DictionaryLoadMode::Clear, "B=Beta");
    // Clear removed A, so the read falls back to the default given by the caller.
    EXPECT_EQ(params.ReadAsString("TestowySlownik", "A", "-"), "-");
    program.RemoveDictionaryListener(id);
    program.SetDictionary("", "TestowySlownik", qel::DictionaryLoadMode::Clear, "C=Gamma");
    // Four changes after the listener was added but only three reports: the last one came after
    // its removal. Merge is reported just as Clear is.
    EXPECT_EQ(told, (std::vector<std::string>{"2026|ProcentyVat", "2026|ProcentyVat", "|TestowySlownik"}));
}

TEST(Program, TempFilesArePrivate)
{
    qel::TQelProgram program("DOZODOR", "Dozodor", 17.02, 17.02);
    std::string dir = program.TempDirectory();
    ASSERT_FALSE(dir.empty());
    // The closing slash is part of the result, so callers add a file name directly.
    EXPECT_EQ(dir.back(), '/');
    // The struct keyword is needed because the function stat hides the type of the same name.
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    // No permission bit may be set for the group or for others, since temporary files can hold
    // data of the user.
    EXPECT_EQ(st.st_mode & 077, 0u);
    std::string a = program.TempFileName();
    std::string b = program.TempFileName();
    EXPECT_EQ(a.rfind(dir + "0_", 0), 0u);
    EXPECT_NE(a, b);
    // The search starts behind the directory, which may contain a dot itself. The file name has no
    // extension, so callers add their own.
    EXPECT_EQ(a.find('.', dir.size()), std::string::npos);

    program.SetIniText("[PROGRAM]\nKatalogRoboczy=/srv/robocze\n");
    // The setting takes effect on the next call, even though another directory has already been
    // handed out, and the missing slash is added.
    EXPECT_EQ(program.TempDirectory(), "/srv/robocze/");
}

} // namespace
