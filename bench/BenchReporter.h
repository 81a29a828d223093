#pragma once
// The console report that also keeps each benchmark's time (real time in its
// own unit) by function name, for the figures a benchmark prints at the end:
// the median when the runs are repeated, else the run itself.
//
// Every benchmark program ends with one "figure:" line per benchmark: its
// time in milliseconds, the goal a user's wait sets for it (where one is
// registered with QEL_BENCH_GOAL) and whether it was met. scripts/bench.sh
// gathers these lines of every program into one table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace qel::bench {

// Upper bounds in milliseconds, by benchmark function name.
inline std::map<std::string, double>& Goals()
{
    static std::map<std::string, double> goals;
    return goals;
}

inline int RegisterGoal(const char* name, double milliseconds)
{
    Goals()[name] = milliseconds;
    return 0;
}

// One figure line, for a measurement a program times by itself; false when
// its registered goal was missed.
inline bool PrintFigure(const std::string& name, double ms, std::FILE* out = stdout)
{
    auto g = Goals().find(name);
    bool met = true;
    if (g == Goals().end()) {
        std::fprintf(out, "figure: %s %.3f ms goal: - -\n", name.c_str(), ms);
    } else {
        met = ms < g->second;
        std::fprintf(out, "figure: %s %.3f ms goal: < %g ms %s\n", name.c_str(), ms, g->second, met ? "met" : "missed");
    }
    std::fflush(out);
    return met;
}

class TimesReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    std::map<std::string, double> milliseconds;
    std::vector<std::string> order;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            if (r.run_type == Run::RT_Iteration || (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")) {
                const std::string& name = r.run_name.function_name;
                if (!times.count(name))
                    order.push_back(name);
                times[name] = r.GetAdjustedRealTime();
                milliseconds[name] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e3;
            }
        }
    }
    // 0 when the benchmark did not run.
    double Time(const std::string& name) const
    {
        auto i = times.find(name);
        return i == times.end() ? 0 : i->second;
    }

    // The figure lines; false when a registered goal was missed.
    bool PrintFigures(std::FILE* out = stdout) const
    {
        bool allMet = true;
        for (const std::string& name : order)
            allMet = PrintFigure(name, milliseconds.at(name), out) && allMet;
        return allMet;
    }
};

// Runs the benchmarks and prints the figure lines; exits 0 whether or not
// the goals were met (the table says it).
inline int RunBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintFigures();
    benchmark::Shutdown();
    return 0;
}

} // namespace qel::bench

#define QEL_BENCH_GOAL_CAT2(a, b) a##b
#define QEL_BENCH_GOAL_CAT(a, b) QEL_BENCH_GOAL_CAT2(a, b)
// A benchmark's goal in milliseconds: what a user may wait for it.
#define QEL_BENCH_GOAL(function, ms) \
    [[maybe_unused]] static const int QEL_BENCH_GOAL_CAT(qel_bench_goal_, __LINE__) = \
        ::qel::bench::RegisterGoal(#function, ms)
#define QEL_BENCH_MAIN() \
    int main(int argc, char** argv) { return ::qel::bench::RunBenchmarks(argc, argv); }
