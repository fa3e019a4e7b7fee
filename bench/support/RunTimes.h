#pragma once

// A console reporter that also keeps the time per iteration of every run, by run name ("BM_Step"
// or "BM_Step/1000"): the median over the repetitions when there are several (steadier on a
// busy machine; --benchmark_repetitions=5), else the single run. Header-only: each benchmark
// program includes it once.

#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace bench {

class RunTimesReporter : public benchmark::ConsoleReporter {
public:
    struct Time {
        double value = 0; // in `unit`
        benchmark::TimeUnit unit = benchmark::kNanosecond;
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.iterations > 0;
            if (median)
                medians_.insert(name);
            if (median || (single && !medians_.contains(name)))
                times_[name] = {run.GetAdjustedRealTime(), run.time_unit};
        }
        ConsoleReporter::ReportRuns(runs);
    }

    const std::map<std::string, Time>& times() const { return times_; }
    // The time of run `name` in its own unit; 0 when it did not run.
    double Of(const std::string& name) const {
        const auto it = times_.find(name);
        return it == times_.end() ? 0.0 : it->second.value;
    }
    double NanosecondsOf(const std::string& name) const {
        const auto it = times_.find(name);
        if (it == times_.end())
            return 0.0;
        return it->second.value * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
               benchmark::GetTimeUnitMultiplier(it->second.unit);
    }

private:
    std::map<std::string, Time> times_;
    std::set<std::string> medians_;
};

// Initialises Google Benchmark from the command line, runs the benchmarks it selects into
// `reporter` and shuts it down. False, with nothing run, for an argument it does not know.
inline bool RunBenchmarks(int& argc, char** argv, RunTimesReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

} // namespace bench
