#pragma once
// The yearly accounting expressions as the warehouse and fixed-asset modules
// evaluate them (the percentages of a posting, the repairs and
// modernisations of an asset); the expression module implements it.
#include "QelDateTime.h"
#include "QelDecimal.h"

#include <cstdint>
#include <string>

namespace qel {

class AccountingExpressions {
public:
    virtual ~AccountingExpressions() = default;
    // Starts a new calculation (NoweObliczenia).
    virtual void StartCalculation() = 0;
    // The key of the expression of that identifier; 0 when there is none.
    virtual std::int64_t FindExpressionKey(const std::string& identifier) = 0;
    // Its value over the dates [from, to) and the months, for the subject.
    virtual Decimal ExpressionValue(std::int64_t key, TDateTime from, TDateTime to, int monthFrom, int monthTo,
                                    const std::string& subjectType, std::int64_t subject) = 0;
};

} // namespace qel
