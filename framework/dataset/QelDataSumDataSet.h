#pragma once
// A dataset of group rows summed from a source dataset: one row per distinct
// combination of key fields, with counted records and summed columns.
#include "QelClientDataSet.h"

#include <functional>
#include <string>

namespace qel {

class TQelDataSumDataSet : public TQelClientDataSet {
public:
    using SourceEvent = std::function<void(TQelDataSumDataSet&, TQelClientDataSet& source)>;

    // The source used when QelCalculateSum is given none.
    TQelClientDataSet* SumDataDataSet = nullptr;

    // A new group row, after its fields were copied from the group's first record.
    SourceEvent OnQelSumAppend;
    // Every source record joining a group, after its values were added.
    SourceEvent OnQelSumValue;
    // Every QelSumReadStep records read.
    std::function<void(TQelDataSumDataSet&, int recordsRead)> OnQelSumRead;
    int QelSumReadStep = 50;
    // Set by the user (from an event) to stop the summing.
    bool QelBreak = false;

    // Key fields separated by ";", sum pairs "source=target" separated by ";".
    // Sums are rounded to 4 decimals. Opens itself when closed, without a
    // change log.
    void QelCalculateSum(bool AClear, bool ASorted, const std::string& AKeyFields, const std::string& ACountField,
                         const std::string& ASumFields, TQelClientDataSet* ASumDataDataSet = nullptr);
};

} // namespace qel
