#pragma once
// What the declaration module's files share: the open end of a
// declaration's period, and the list's provider.
#include "QelFilledProvider.h"
#include "QelSqlProvider.h"

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace qel {

// The zero date (30 December 1899) stands for an open end, as null does.
inline constexpr const char* kOpenEnd = "(D.koniec IS NULL OR D.koniec = CAST('1899-12-30' AS TIMESTAMP))";

// The list's provider: the rows of the list's own provider, the carers,
// units and schools filled in by the module once for the list.
class DeclarationListRows : public TQelFilledProvider {
public:
    DeclarationListRows(TQelSqlProvider& rows, std::function<void(TQelProviderResult&)> fill)
        : TQelFilledProvider(rows, [fill = std::move(fill)](const std::string&, const std::vector<Variant>&,
                                                             TQelProviderResult& result) { fill(result); })
    {
    }

    // The declaration's columns that are never null, read once.
    std::set<std::string> NotNull;
    bool NotNullRead = false;
};

} // namespace qel
