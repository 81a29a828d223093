#pragma once
// What the declaration module's files share: the open end of a
// declaration's period, and the list's provider.
#include "QelDataSetProvider.h"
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
class DeclarationListRows : public TQelDataSetProvider {
public:
    DeclarationListRows(TQelSqlProvider& rows, std::function<void(TQelProviderResult&)> fill)
        : rows_(rows), fill_(std::move(fill))
    {
    }
    TQelProviderResult Open(const std::string& sql, const std::vector<Variant>& params) override
    {
        rows_.CustomState = CustomState;
        TQelProviderResult result = rows_.Open(sql, params);
        fill_(result);
        return result;
    }
    std::int64_t Execute(const std::string& sql, const std::vector<Variant>& params) override
    {
        rows_.CustomState = CustomState;
        return rows_.Execute(sql, params);
    }
    TQelApplyResult ApplyUpdates(const TQelDataSetDelta& delta, const std::string& table, int maxErrors) override
    {
        rows_.CustomState = CustomState;
        return rows_.ApplyUpdates(delta, table, maxErrors);
    }
    bool CalculateRecord(TQelFields& fields) override
    {
        rows_.CustomState = CustomState;
        return rows_.CalculateRecord(fields);
    }

    // The declaration's columns that are never null, read once.
    std::set<std::string> NotNull;
    bool NotNullRead = false;

private:
    TQelSqlProvider& rows_;
    std::function<void(TQelProviderResult&)> fill_;
};

} // namespace qel
