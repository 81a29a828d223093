#pragma once
// The catalogue of rights every program's rights are kept in: the tabs of
// the rights editor with their titles and unit groups, the fixed rights of
// each tab (code, caption, kind, default, main right), the value texts of
// each kind, and the rights of the generated tabs read from the accounting,
// cash and bank definitions and the housing communities.
#include "QelParamList.h"
#include "QelRights.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class Transaction;

struct RightDefinition {
    std::string code;        // the right's code within its tab
    std::string caption;
    RightKind kind = RightKind::L;
    std::string defaultValue;
    bool main = false;       // the tab's main right (at most one per tab)
};

struct RightsTab {
    std::string code;        // stored in PRAWA_UZYTKOWNIKOW.ZAKLADKA
    std::string page;        // the editor's page caption
    std::string title;
    std::optional<char> unitGroup;   // rights held per unit of this group
    std::optional<char> generated;   // the letter of a generated tab
    std::vector<RightDefinition> rights;   // fixed rights, catalogue order
};

// The 28 tabs in the editor's order with their fixed rights (a generated tab
// has none here).
const std::vector<RightsTab>& FixedRightsTabs();
// The tab of a code (compared upper-cased); null when unknown.
const RightsTab* FindRightsTab(const std::string& code);
// A fixed right of a tab (codes compared upper-cased); null when unknown.
const RightDefinition* FindRight(const std::string& tab, const std::string& right);

// "CODE=Text" for every value of the kind, lowest first; empty for no kind.
std::vector<std::string> RightValueTexts(std::optional<RightKind> kind);
// Orders two values of a kind: negative, 0 or positive as a stands below, with
// or above b; an empty or unknown value stands below every value.
int CompareRightValues(RightKind kind, const std::string& a, const std::string& b);
std::string RightKindCode(RightKind kind);

// The tab as a parameter text: section ZAKLADKA (NAZWA, TYPDOTYCZY,
// TYPSPECJALNY for a generated tab) and one section per right (NAZWA,
// RODZAJ, DOMYSLNIE, GLOWNE "T" for the main right).
TQelParamList RightsTabParams(const RightsTab& tab);

// The rights of a generated tab as the database holds them now: each with
// default "NOT", never main; the caption is the code text padded to 10
// characters, " -> " and the definition's name (text columns through the
// thread's DOS 852 setting). An unknown letter gives none.
std::vector<RightDefinition> GeneratedRights(Transaction& transaction, char letter);

// The whole catalogue: every tab, the generated ones filled from the database.
std::vector<RightsTab> RightsCatalogue(Transaction& transaction);
// The same as (tab code, parameter list) pairs.
std::vector<std::pair<std::string, TQelParamList>> RightsCatalogueParams(Transaction& transaction);

} // namespace qel
