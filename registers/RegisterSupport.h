#pragma once
// Small pieces the register modules share: the search-column whitelists, the
// WHERE-clause builder, the name-search condition, the conditions every
// register's look-up has and the joining of description parts.
#include "QelCodePages.h"
#include "QelText.h"
#include "QelVariant.h"
#include "dSystem.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace qel {

class TQelOpenDataObject;

struct SearchColumn {
    const char* name;
    bool text;
};

// True when `column` (any case, blanks around) is one of `columns`; isText
// tells whether the column holds text.
inline bool FindSearchColumn(std::span<const SearchColumn> columns, const std::string& column, bool& isText)
{
    const std::string upper = UpperCase(Trim(column));
    for (const SearchColumn& c : columns)
        if (upper == c.name) {
            isText = c.text;
            return true;
        }
    return false;
}

inline void AddCondition(std::string& where, const std::string& condition)
{
    if (!where.empty())
        where += " AND ";
    where += condition;
}

// Where a typed word may stand in a name: at its start, or anywhere in it.
enum class NameMatch { StartsWith, Contains };

// The typed word tried in its four spellings (capitalised, as typed, upper
// case, and against the upper-cased column) on each of the columns for a
// start; anywhere in the column, one case-insensitive CONTAINING per
// spelling: it ignores letter case by the column's character set, and only
// the Polish letters of a database kept in DOS 852 (no character set), which
// differ by case in their bytes alone, need the word typed, capitalised and
// in capitals. Every name search of the system goes through here.
inline void AddNameSearch(std::string& where, std::vector<Variant>& params, const std::vector<std::string>& columns,
                          const std::string& word, NameMatch match)
{
    std::string any;
    if (match == NameMatch::Contains) {
        std::vector<std::string> spellings = {word};
        if (CurrentTextCoding() == TextCoding::Dos852 &&
            std::any_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            for (const std::string& spelling : {CapitalizeFirst(word), UpperCase(word)})
                if (std::find(spellings.begin(), spellings.end(), spelling) == spellings.end())
                    spellings.push_back(spelling);
        for (const std::string& column : columns)
            for (const std::string& spelling : spellings) {
                any += (any.empty() ? "" : " OR ") + column + " CONTAINING ?";
                params.emplace_back(spelling);
            }
        AddCondition(where, "(" + any + ")");
        return;
    }
    for (const std::string& column : columns) {
        if (!any.empty())
            any += " OR ";
        any += column + " STARTING WITH ? OR " + column + " STARTING WITH ? OR UPPER(" + column +
               ") STARTING WITH ? OR " + column + " STARTING WITH ?";
        params.insert(params.end(), {Variant(CapitalizeFirst(word)), Variant(word), Variant(UpperCase(word)),
                                     Variant(UpperCase(word))});
    }
    AddCondition(where, "(" + any + ")");
}

// "column STARTING WITH" in the four spellings.
inline void AddStartsWith(std::string& where, std::vector<Variant>& params, const std::vector<std::string>& columns,
                          const std::string& word)
{
    AddNameSearch(where, params, columns, word, NameMatch::StartsWith);
}

// The word anywhere in the column, in any letter case.
inline void AddContains(std::string& where, std::vector<Variant>& params, const std::vector<std::string>& columns,
                        const std::string& word)
{
    AddNameSearch(where, params, columns, word, NameMatch::Contains);
}

// How one register's look-up turns the conditions its search form filled in
// (TQelOpenDataObject in state "SZUKANIE") into a WHERE clause.
struct RegisterSearch {
    std::string alias{};                   // of the register's table in the statement
    std::span<const SearchColumn> columns{}; // the columns one may choose under "Rodzaj"
    NameMatch textMatch = NameMatch::StartsWith;   // a chosen text column, upper-cased
    // A chosen number column is compared with the text as typed (the server
    // converts it); otherwise with its value, 0 when it is none.
    bool numberAsTyped = false;
    // The column of the NIP without dashes and blanks: a chosen NIP is also
    // matched there by the typed text without them (empty: none).
    std::string nipDigitsColumn{};
    std::string activeField{};             // "Aktywna" or "Aktywny": the field and its column
    bool blankIsActive = false;            // an empty activity counts as active
};

// The conditions every register's look-up shares, in this order: unless a
// name was typed, the column chosen under "Rodzaj" matched by the text under
// "Pozostale" (both given; a column off the list is refused with
// "Niedozwolone pole wyszukiwania: <column>"); the group under "Grupa"
// when one is chosen; the activity (T: active, N: inactive, else both).
void AddRegisterSearchConditions(std::string& where, std::vector<Variant>& params, const RegisterSearch& search,
                                 const TQelOpenDataObject& conditions, bool nameTyped);

// A module's own provider and the one of its look-up query: both or neither
// (the first goes back to the system when the second cannot be had).
inline void NewProviderPair(TdmSystem& system, TQelSqlProvider*& provider, TQelSqlProvider*& queryProvider)
{
    provider = system.NewProvider();
    try {
        queryProvider = system.NewProvider();
    } catch (...) {
        system.FreeProvider(provider);
        provider = nullptr;
        throw;
    }
}

// The columns of a table the database keeps NOT NULL (by themselves or by
// their domain), upper-cased. A statement that outer-joins the table reports
// all of its columns as nullable: these give them back their required flag.
std::set<std::string> NotNullColumns(TQelDataSetProvider& provider, const std::string& table);

} // namespace qel
