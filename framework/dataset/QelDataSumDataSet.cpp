/*
 * Rolls the records of a source dataset up into group rows in a single pass. Field names are first
 * resolved to indexes, and a map from key text to row position is built from the group rows
 * already present, so a call without AClear adds to earlier totals. Each source record then finds
 * or appends its group row and is added to it in an edit of its own. The dataset's own filter and
 * order are off meanwhile, because the map relies on positions that stay put.
 */
#include "QelDataSumDataSet.h"

#include "QelErrors.h"
#include "QelNumbers.h"
#include "QelText.h"

#include <unordered_map>
#include <vector>

namespace qel {

namespace {

// Blank parts are dropped: "A; ;B;" gives A and B, and an empty text gives an empty list.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t p = text.find(';', start);
        std::string part = Trim(text.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (!part.empty()) out.push_back(part);
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return out;
}

bool IsText(TFieldType t) { return t == TFieldType::ftString || t == TFieldType::ftMemo; }

} // namespace

// With no key fields every record has the same empty key, so all of them fall into one total row.
void TQelDataSumDataSet::QelCalculateSum(bool AClear, bool ASorted, const std::string& AKeyFields,
                                         const std::string& ACountField, const std::string& ASumFields,
                                         TQelClientDataSet* ASumDataDataSet) {
    TQelClientDataSet* source = ASumDataDataSet ? ASumDataDataSet : SumDataDataSet;
    if (!source) throw Error("Zbiór sumujący " + Name + " nie ma zbioru źródłowego");
    if (!source->Active()) source->Open();
    SetLogChanges(false);
    if (!Active()) CreateDataSet();
    CheckBrowseMode();
    if (AClear) EmptyDataSet();
    // Reset on entry, so only a stop requested during the run counts; the record in hand is still
    // finished.
    QelBreak = false;

    struct KeyField { int source; int own; };
    std::vector<KeyField> keys;
    // A key field must exist under the same name in both datasets.
    for (const auto& name : SplitList(AKeyFields))
        keys.push_back({source->FieldByName(name).Index(), FieldByName(name).Index()});
    struct SumPair { int source; int target; };
    std::vector<SumPair> sums;
    for (const auto& pair : SplitList(ASumFields)) {
        auto eq = pair.find('=');
        if (eq == std::string::npos) throw Error("Niepoprawna para pól sumowania: " + pair);
        sums.push_back({source->FieldByName(Trim(pair.substr(0, eq))).Index(), FieldByName(Trim(pair.substr(eq + 1))).Index()});
    }
    int countField = Trim(ACountField).empty() ? -1 : FieldByName(Trim(ACountField)).Index();
    // Marks the sum and count columns, which start at zero in a new row even when the source has
    // fields of the same names.
    std::vector<bool> filled(static_cast<std::size_t>(FieldCount()), false);
    for (const auto& s : sums) filled[static_cast<std::size_t>(s.target)] = true;
    if (countField >= 0) filled[static_cast<std::size_t>(countField)] = true;

    // Group rows are found by position, so the own order must not move them.
    std::string ownIndex = IndexFieldNames();
    bool ownFiltered = Filtered();
    SetIndexFieldNames("");
    // A group hidden by the filter would be missing from the map and get a second row.
    SetFiltered(false);

    std::unordered_map<std::string, int> groups;
    auto ownKey = [&](int pos) {
        std::string key;
        // The separator keeps "AB", "C" apart from "A", "BC"; the key of a source record is built
        // the same way.
        for (const auto& k : keys) { key += ValueAt(pos, k.own).AsString(); key += '\x1f'; }
        return key;
    };
    for (int pos = 0; pos < RecordCount(); ++pos) groups.emplace(ownKey(pos), pos);

    TBookmark sourceMark = source->GetBookmark();
    source->DisableControls();
    DisableControls();
    try {
        std::string lastKey;
        int lastGroup = -1;
        int read = 0;
        for (source->First(); !source->Eof() && !QelBreak; source->Next()) {
            std::string key;
            for (const auto& k : keys) { key += source->CurrentValue(k.source).AsString(); key += '\x1f'; }
            int group = -1;
            // ASorted only saves the map lookup for runs of equal keys; records out of order still
            // find their group through the map.
            if (ASorted && lastGroup >= 0 && key == lastKey) {
                group = lastGroup;
            } else {
                auto it = groups.find(key);
                if (it != groups.end()) group = it->second;
            }
            if (group < 0) {
                Append();
                for (int i = 0; i < FieldCount(); ++i) {
                    const auto& def = FieldDefs()[static_cast<std::size_t>(i)];
                    if (def.Kind != TFieldKind::fkData || def.ReadOnly || filled[static_cast<std::size_t>(i)]) continue;
                    int s = source->FieldIndex(def.Name);
                    if (s < 0) continue;
                    const Variant& v = source->CurrentValue(s);
                    if (const std::string* text = v.TextIf(); text && IsText(def.DataType)) Fields(i).SetAsString(Trim(*text));
                    else Fields(i).SetValue(v);
                }
                for (const auto& s : sums) Fields(s.target).SetAsFloat(0);
                if (countField >= 0) Fields(countField).SetAsInteger(0);
                // Runs before Post, so what the handler sets is stored with the new row.
                if (OnQelSumAppend) OnQelSumAppend(*this, *source);
                Post();
                // RecNo counts from 1, the map's positions from 0.
                group = RecNo() - 1;
                groups.emplace(key, group);
            } else {
                SetRecNo(group + 1);
            }
            // A group's first record passes here too: amounts 10.5 and 2.25 take a new row from 0
            // to 10.5, then 12.75, with a count of 2.
            Edit();
            for (const auto& s : sums) {
                const Variant& add = source->CurrentValue(s.source);
                if (add.IsNull()) continue;
                // Rounding at each step keeps binary residue from building up: 0.1 + 0.2 is stored
                // as 0.3.
                Fields(s.target).SetAsFloat(RoundValue(4, Fields(s.target).AsFloat() + add.AsFloat()));
            }
            if (countField >= 0) Fields(countField).SetAsInteger(Fields(countField).AsInteger() + 1);
            if (OnQelSumValue) OnQelSumValue(*this, *source);
            Post();
            lastKey = std::move(key);
            lastGroup = group;
            ++read;
            if (OnQelSumRead && QelSumReadStep > 0 && read % QelSumReadStep == 0) OnQelSumRead(*this, read);
        }
    } catch (...) {
        Cancel();
        EnableControls();
        source->EnableControls();
        throw;
    }
    // The source returns to its row before its controls wake, so they don't show the last record
    // read.
    if (source->BookmarkValid(sourceMark)) source->GotoBookmark(sourceMark);
    source->EnableControls();
    SetFiltered(ownFiltered);
    SetIndexFieldNames(ownIndex);
    EnableControls();
    First();
}

} // namespace qel
