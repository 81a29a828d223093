#pragma once
// Small pieces the register modules share: the search-column whitelists, the
// WHERE-clause builder, the name-search condition and the joining of description parts.
#include "QelText.h"
#include "QelVariant.h"
#include "dSystem.h"

#include <span>
#include <string>
#include <vector>

namespace qel {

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

// "column STARTING WITH" in the four forms a typed word is tried in (as typed, capitalised,
// upper case, and the upper-cased column): every name search of the system goes through here.
inline void AddStartsWith(std::string& where, std::vector<Variant>& params, const std::vector<std::string>& columns,
                   const std::string& word)
{
    std::string any;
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

} // namespace qel
