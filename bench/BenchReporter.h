#pragma once
// The console report that also keeps each benchmark's time (real time in its
// own unit) by function name, for the figures a benchmark prints at the end:
// the median when the runs are repeated, else the run itself.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace qel::bench {

class TimesReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            if (r.run_type == Run::RT_Iteration || (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median"))
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
    }
    // 0 when the benchmark did not run.
    double Time(const std::string& name) const
    {
        auto i = times.find(name);
        return i == times.end() ? 0 : i->second;
    }
};

} // namespace qel::bench
