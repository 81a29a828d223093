// Printing the records of a master data: groups (with a page per group and
// bands hidden while their caption is empty), the detail band, the event
// before each record (the form's and the layout's) and the sub-reports after
// it.
#include "QelReportEngine.h"

#include "QelClientDataSet.h"
#include "QelErrors.h"

namespace qel {

bool TQelReportEngine::GroupBandShown(const ReportGroup& group)
{
    if (group.HideWhenEmpty.empty()) return true;
    return !ValueOf(group.HideWhenEmpty).AsString().empty();
}

void TQelReportEngine::RunData(const ReportMasterData& md, bool top)
{
    TQelClientDataSet* master = FindDataSet(md.DataSet);
    if (!master) throw Error("Brak zbioru danych raportu: " + md.DataSet);
    TQelClientDataSet* detail = nullptr;
    if (md.Detail.Present) {
        detail = FindDataSet(md.Detail.DataSet);
        if (!detail) throw Error("Brak zbioru danych raportu: " + md.Detail.DataSet);
    }
    for (const auto& sub : md.SubReports)
        if (!FindDataSet(sub.Data.DataSet)) throw Error("Brak zbioru danych raportu: " + sub.Data.DataSet);
    if (!master->Active() || master->IsEmpty()) return;

    // Group keys of every record first, so a footer is printed while its
    // last record is still current.
    const std::size_t levels = md.Groups.size();
    std::vector<std::vector<std::string>> keys;
    for (master->First(); !master->Eof(); master->Next()) {
        std::vector<std::string> k;
        for (const auto& g : md.Groups) k.push_back(Expand(g.Condition));
        keys.push_back(std::move(k));
    }
    std::size_t row = 0;
    const std::size_t keepLine = line_;
    for (master->First(); !master->Eof(); master->Next(), ++row) {
        line_ = row + 1;
        if (top && OnBeforeMasterRecord) OnBeforeMasterRecord(*master);
        // The layout's own function for the record (the form refills the
        // datasets its band prints from).
        if (!md.BeforeRecord.empty() && !(OnFunction && OnFunction(md.BeforeRecord, {})))
            throw Error("Nieznana funkcja raportu: " + md.BeforeRecord + "()");
        std::size_t changed = levels;
        if (row == 0) changed = 0;
        else
            for (std::size_t l = 0; l < levels; ++l)
                if (keys[row][l] != keys[row - 1][l]) { changed = l; break; }
        for (std::size_t l = changed; l < levels; ++l) {
            ResetAggregates(l + 1);
            const ReportGroup& g = md.Groups[l];
            if (g.NewPage && row > 0) {
                FinishPage();
                NewPage();
            }
            if (!GroupBandShown(g)) continue;
            EnsureRoom(g.Header.Height);
            PlaceBand(g.Header);
        }
        Accumulate();
        if (BandShown(md.Band)) {
            EnsureRoom(md.Band.Height);
            PlaceBand(md.Band);
        }
        if (detail && detail->Active()) {
            std::vector<Variant> masterValues;
            for (const auto& f : md.Detail.MasterFields) masterValues.push_back(master->FieldByName(f).Value());
            for (detail->First(); !detail->Eof(); detail->Next()) {
                bool match = true;
                for (std::size_t i = 0; i < masterValues.size() && match; ++i)
                    match = detail->FieldByName(md.Detail.DetailFields[i]).Value().AsString() == masterValues[i].AsString();
                if (!match) continue;
                EnsureRoom(md.Detail.Band.Height);
                PlaceBand(md.Detail.Band);
            }
        }
        for (const auto& sub : md.SubReports) RunSubReport(sub);
        line_ = row + 1;
        std::size_t closing = levels;
        if (row + 1 == keys.size()) closing = 0;
        else
            for (std::size_t l = 0; l < levels; ++l)
                if (keys[row][l] != keys[row + 1][l]) { closing = l; break; }
        for (std::size_t l = levels; l-- > closing;) {
            if (!GroupBandShown(md.Groups[l])) continue;
            aggregateLevel_ = l + 1;
            EnsureRoom(md.Groups[l].Footer.Height);
            PlaceBand(md.Groups[l].Footer);
        }
        aggregateLevel_ = 0;
    }
    master->First();
    line_ = keepLine;
}

void TQelReportEngine::RunSubReport(const ReportSubReport& sub)
{
    TQelClientDataSet* ds = FindDataSet(sub.Data.DataSet);
    if (OnBeforeSubReport) OnBeforeSubReport(sub.Name, *ds);
    // An empty sub-report prints nothing, not even its header, unless asked.
    const bool empty = !ds->Active() || ds->IsEmpty();
    if (empty && !sub.PrintEmpty) return;

    // The sub-report keeps sums of its own; the master's are restored after it.
    std::vector<Aggregate> keepAggregates;
    keepAggregates.swap(aggregates_);
    const std::size_t keepLevel = aggregateLevel_, keepDepth = aggregateDepth_;
    struct Restore {
        TQelReportEngine* e;
        std::vector<Aggregate>& a;
        std::size_t level, depth;
        ~Restore()
        {
            e->aggregates_.swap(a);
            e->aggregateLevel_ = level;
            e->aggregateDepth_ = depth;
        }
    } restore{this, keepAggregates, keepLevel, keepDepth};

    aggregateDepth_ = sub.Data.Groups.size() + 1;
    aggregateLevel_ = 0;
    for (const auto& g : sub.Data.Groups) CollectAggregates(g.Footer);
    CollectAggregates(sub.Footer);
    if (!empty) ds->First();
    if (sub.NewPage) {
        FinishPage();
        NewPage();
    }
    EnsureRoom(sub.Header.Height);
    PlaceBand(sub.Header);
    RunData(sub.Data, false);
    aggregateLevel_ = 0;
    EnsureRoom(sub.Footer.Height);
    PlaceBand(sub.Footer);
}

}  // namespace qel
