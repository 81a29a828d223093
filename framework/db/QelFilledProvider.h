#pragma once
// A provider that hands the rows another provider read to a routine of its
// module before the dataset gets them (to fill columns read once for the
// whole list, or to put the rows in order); everything else goes straight
// to the provider it wraps.
#include "QelDataSetProvider.h"
#include "QelSqlProvider.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class TQelFilledProvider : public TQelDataSetProvider {
public:
    using Fill = std::function<void(const std::string& sql, const std::vector<Variant>& params, TQelProviderResult&)>;

    TQelFilledProvider(TQelSqlProvider& rows, Fill fill) : rows_(rows), fill_(std::move(fill)) {}

    TQelProviderResult Open(const std::string& sql, const std::vector<Variant>& params) override
    {
        rows_.CustomState = CustomState;
        rows_.RowRoom = RowRoom;
        TQelProviderResult result = rows_.Open(sql, params);
        fill_(sql, params, result);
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

private:
    TQelSqlProvider& rows_;
    Fill fill_;
};

} // namespace qel
