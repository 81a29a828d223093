#pragma once
// Small pieces the register modules share: the search-column whitelists, the
// WHERE-clause builder and the joining of description parts (internal).
#include "QelText.h"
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
