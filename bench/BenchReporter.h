#pragma once
// The console report that also keeps each benchmark's time (real time in its
// own unit) by function name, for the figures a benchmark prints at the end:
// the median when the runs are repeated, else the run itself.
//
// Every benchmark program ends with one "figure:" line per benchmark: its
// time in milliseconds, the goal a user's wait sets for it (where one is
// registered with QEL_BENCH_GOAL) and whether it was met. scripts/bench.sh
// gathers these lines of every program into one table.
#include "QelIndexStatistics.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace qel::bench {

// The suffix of a figure measured over a database whose index statistics
// were never computed (see IndexStatistics).
inline constexpr const char* kNoStatisticsSuffix = "[no-statistics]";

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
    if (g == Goals().end()) {
        const std::string::size_type cut = name.find(kNoStatisticsSuffix);
        if (cut != std::string::npos)
            g = Goals().find(name.substr(0, cut));
    }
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

// Index statistics of a benchmark's database. A clinic's database is filled
// after its indexes were made, so it keeps the selectivity figures of empty
// tables until something recomputes them. A program that measures its
// figures both ways builds its data with IndexStatistics in place of
// RecomputeIndexStatistics and runs through RunBenchmarksOverStatistics:
// first over the data as made (figures never computed), then over the same
// data once they are recomputed. --statistics=never or --statistics=fresh
// runs one pass of the two.
enum class StatisticsPass { Never, Fresh };

inline StatisticsPass& CurrentStatisticsPass()
{
    static StatisticsPass pass = StatisticsPass::Fresh;
    return pass;
}

// The databases whose figures wait for the second pass.
inline std::vector<qel::Connection*>& DeferredStatistics()
{
    static std::vector<qel::Connection*> connections;
    return connections;
}

// A benchmark's database made: its figures recomputed in the fresh pass,
// left as the empty tables made them in the other (and recomputed before
// the fresh pass comes).
inline void IndexStatistics(qel::Connection& connection)
{
    if (CurrentStatisticsPass() == StatisticsPass::Fresh)
        qel::RecomputeIndexStatistics(connection);
    else if (std::find(DeferredStatistics().begin(), DeferredStatistics().end(), &connection) ==
             DeferredStatistics().end())
        DeferredStatistics().push_back(&connection);
}

class TimesReporter : public benchmark::ConsoleReporter {
public:
    // Added to the names of the figures this reporter keeps (the pass they
    // were measured in); the goal is the one of the plain name.
    std::string suffix;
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
                const std::string name = r.run_name.function_name + suffix;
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

// RunBenchmarks over both passes of the index statistics (see
// IndexStatistics): every figure twice, the pass without statistics first,
// then each figure's two times side by side.
inline int RunBenchmarksOverStatistics(int argc, char** argv)
{
    bool never = true, fresh = true;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--statistics=never") == 0)
            fresh = false;
        else if (std::strcmp(argv[i], "--statistics=fresh") == 0)
            never = false;
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    TimesReporter reporter;
    if (never) {
        std::printf("index statistics never computed:\n");
        CurrentStatisticsPass() = StatisticsPass::Never;
        reporter.suffix = kNoStatisticsSuffix;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        for (qel::Connection* c : DeferredStatistics())
            qel::RecomputeIndexStatistics(*c);
        DeferredStatistics().clear();
    }
    if (fresh) {
        std::printf("index statistics fresh:\n");
        CurrentStatisticsPass() = StatisticsPass::Fresh;
        reporter.suffix.clear();
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    if (never && fresh) {
        std::printf("%-44s %14s %14s\n", "milliseconds", "fresh", "never computed");
        for (const std::string& name : reporter.order) {
            if (name.find(kNoStatisticsSuffix) != std::string::npos)
                continue;
            auto n = reporter.milliseconds.find(name + kNoStatisticsSuffix);
            std::printf("%-44s %14.3f %14.3f\n", name.c_str(), reporter.milliseconds.at(name),
                        n == reporter.milliseconds.end() ? 0.0 : n->second);
        }
    }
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
#define QEL_BENCH_MAIN_OVER_STATISTICS() \
    int main(int argc, char** argv) { return ::qel::bench::RunBenchmarksOverStatistics(argc, argv); }
