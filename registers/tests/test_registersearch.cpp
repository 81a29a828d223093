// The conditions the look-ups of firms, units and persons share: the chosen
// column matched by the typed text, the group and the activity, as each of
// the three registers asks for them.
#include "RegisterSupport.h"

#include "QelErrors.h"
#include "QelOpenData.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace qel;

namespace {

// The flag marks a text column. NIP and NAZWA are compared through UPPER with upper-cased text,
// KLUCZ with = and a single value. The three registers share this list, so their conditions differ
// just by alias and options.
constexpr SearchColumn kColumns[] = {{"NIP", true}, {"NAZWA", true}, {"KLUCZ", false}};

// With nipDigitsColumn set, a search by NIP gives two comparisons and two parameters: 526-02 5 as
// typed for NIP, and 526025 for NIPBEZKRESEK. No textMatch is given, and the cases expect STARTING
// WITH.
const RegisterSearch kFirms{
    .alias = "F", .columns = kColumns, .nipDigitsColumn = "NIPBEZKRESEK", .activeField = "Aktywna"};
// Contains makes the text match anywhere, through POSITION. Without a digits column a NIP search
// stays one comparison. activeField names both the column and the condition that is read, so a
// unit ignores a value under "Aktywna".
const RegisterSearch kUnits{
    .alias = "Z", .columns = kColumns, .textMatch = NameMatch::Contains, .activeField = "Aktywny"};
// numberAsTyped binds 33 for a number column as text, where a firm's 12 is bound as a number.
// blankIsActive adds the comparison with '' because an empty text is not NULL in SQL.
const RegisterSearch kPersons{
    .alias = "O", .columns = kColumns, .numberAsTyped = true, .activeField = "Aktywna", .blankIsActive = true};

// Parameters as "kind:value", so that a number and its text differ.
std::vector<std::string> Shown(const std::vector<Variant>& params)
{
    std::vector<std::string> out;
    // Every kind other than Text is labelled a number, so a null would show as one too.
    for (const Variant& v : params)
        out.push_back(std::string(v.Kind() == VariantKind::Text ? "text:" : "number:") + v.AsString());
    return out;
}

TEST(RegisterSearch, ConditionsOfTheThreeRegisters)
{
    const struct Case {
        const char* name;
        const RegisterSearch* search;
        // A case lists just the fields it fills. The value " med " also shows the trimming and
        // upper-casing, as it arrives as text:MED.
        std::vector<std::pair<const char*, const char*>> conditions;
        bool nameTyped;
        // The text is compared exactly, so the brackets and the order of column, group and
        // activity are part of the expectation. The order matters because each ? takes its
        // parameter by position.
        std::string where;
        std::vector<std::string> params;
    } cases[] = {
        {"nothing asked", &kFirms, {}, false, "", {}},
        {"a firm's text column", &kFirms, {{"Rodzaj", "nazwa"}, {"Pozostale", " med "}}, false,
         "UPPER(F.NAZWA) STARTING WITH ?", {"text:MED"}},
        {"a firm's NIP, also without dashes", &kFirms, {{"Rodzaj", "NIP"}, {"Pozostale", "526-02 5"}}, false,
         "(UPPER(F.NIP) STARTING WITH ? OR F.NIPBEZKRESEK STARTING WITH ?)", {"text:526-02 5", "text:526025"}},
        {"a firm's number column", &kFirms, {{"Rodzaj", "klucz"}, {"Pozostale", "12"}}, false, "F.KLUCZ = ?",
         {"number:12"}},
        {"a firm's number column, no number typed", &kFirms, {{"Rodzaj", "klucz"}, {"Pozostale", "x"}}, false,
         "F.KLUCZ = ?", {"number:0"}},
        {"a typed name leaves the column out", &kFirms, {{"Rodzaj", "nazwa"}, {"Pozostale", "med"}}, true, "", {}},
        {"a column without a text", &kFirms, {{"Rodzaj", "nazwa"}, {"Pozostale", "  "}}, false, "", {}},
        {"a text without a column", &kFirms, {{"Rodzaj", ""}, {"Pozostale", "med"}}, false, "", {}},
        {"group and active firms", &kFirms, {{"Grupa", "K"}, {"Aktywna", "T"}}, false,
         "F.Grupa = ? AND (F.Aktywna IS NULL OR F.Aktywna = 'T')", {"text:K"}},
        {"inactive firms", &kFirms, {{"Aktywna", "N"}}, false, "F.Aktywna = 'N'", {}},
        {"firms of any activity", &kFirms, {{"Aktywna", "W"}}, false, "", {}},
        {"a unit's text anywhere, no NIP digits", &kUnits, {{"Rodzaj", "nip"}, {"Pozostale", "5-2"}}, false,
         "POSITION(? IN UPPER(Z.NIP)) > 0", {"text:5-2"}},
        {"everything of a unit, in order", &kUnits,
         {{"Rodzaj", "klucz"}, {"Pozostale", "7"}, {"Grupa", "P"}, {"Aktywny", "T"}}, false,
         "Z.KLUCZ = ? AND Z.Grupa = ? AND (Z.Aktywny IS NULL OR Z.Aktywny = 'T')", {"number:7", "text:P"}},
        {"a unit's activity under its own name", &kUnits, {{"Aktywna", "N"}, {"Aktywny", "N"}}, false,
         "Z.Aktywny = 'N'", {}},
        {"a person's number column as typed", &kPersons, {{"Rodzaj", "KLUCZ"}, {"Pozostale", "33"}}, false,
         "O.KLUCZ = ?", {"text:33"}},
        {"a blank person's activity is active", &kPersons, {{"Aktywna", "T"}}, false,
         "(O.Aktywna IS NULL OR O.Aktywna = 'T' OR O.Aktywna = '')", {}},
    };
    for (const Case& c : cases) {
        TQelOpenDataObject conditions;
        conditions.SetState("SZUKANIE");
        // Values go in as text, even for number columns, so the conversion happens in the tested
        // function: "12" becomes 12 and "x" becomes 0.
        for (const auto& [name, value] : c.conditions)
            conditions.FieldByName(name).SetValue(Variant(std::string(value)));
        std::string where;
        std::vector<Variant> params;
        AddRegisterSearchConditions(where, params, *c.search, conditions, c.nameTyped);
        EXPECT_EQ(where, c.where) << c.name;
        EXPECT_EQ(Shown(params), c.params) << c.name;
    }
}

// A condition already written is kept and the new one follows after AND. The name flag is true
// here and the group is still added, so the flag drops nothing but the chosen column and its text.
TEST(RegisterSearch, JoinsWhatTheRegisterWroteBefore)
{
    TQelOpenDataObject conditions;
    conditions.FieldByName("Grupa").SetValue(Variant(std::string("K")));
    std::string where = "F.Nazwa STARTING WITH ?";
    std::vector<Variant> params{Variant(std::string("Med"))};
    AddRegisterSearchConditions(where, params, kFirms, conditions, true);
    EXPECT_EQ(where, "F.Nazwa STARTING WITH ? AND F.Grupa = ?");
    // "Med" keeps its case, so parameters put in earlier are left as they were, and K comes after
    // it to match the second ?.
    EXPECT_EQ(Shown(params), (std::vector<std::string>{"text:Med", "text:K"}));
}

// A column name becomes part of the statement text, where no parameter can stand for it. It
// therefore has to equal a name of the list, apart from case, or an Error is raised.
TEST(RegisterSearch, AColumnOffTheListIsRefused)
{
    // A name that is not listed, a listed name with more text behind it, and a listed name with an
    // alias in front: a partial match is not enough.
    for (const char* rodzaj : {"HASLO", "NAZWA) OR (1=1", "F.NAZWA"}) {
        TQelOpenDataObject conditions;
        conditions.FieldByName("Rodzaj").SetValue(Variant(std::string(rodzaj)));
        conditions.FieldByName("Pozostale").SetValue(Variant(std::string("x")));
        std::string where;
        std::vector<Variant> params;
        try {
            AddRegisterSearchConditions(where, params, kPersons, conditions, false);
            ADD_FAILURE() << rodzaj << " was taken";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Niedozwolone pole wyszukiwania: ") + rodzaj);
        }
        // The refusal comes before anything is appended, so a caller that catches the error still
        // holds its old condition and parameters.
        EXPECT_EQ(where, "") << rodzaj;
        EXPECT_TRUE(params.empty()) << rodzaj;
    }
}

} // namespace
