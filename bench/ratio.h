#pragma once
// The speed targets compare the system's path with the raw engine on the same
// work, in one run: this runs the benchmarks and prints their ratios, taking
// the median where repetitions were asked for.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace vuk::bench {

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const std::string name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians[name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration)
                times[name] = r.GetAdjustedRealTime();
        }
        for (const auto& [name, t] : medians) times[name] = t;
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times, medians;
};

// PostgreSQL plans a prepared statement for its values this many times
// before it may settle on a generic plan.
inline constexpr int kCustomPlans = 5;

// A benchmark of a ratio, run a fixed number of times a repetition: the
// repetitions of both sides can then be interleaved (the library wants the
// same count in each), and past kCustomPlans a prepared statement's switch
// to a generic plan falls inside the measurement.
template <class Fn, class... A>
benchmark::internal::Benchmark* ratioBenchmark(const std::string& name, int runs, Fn fn,
                                               A... args) {
    return benchmark::RegisterBenchmark(name.c_str(), fn, args...)
        ->Iterations(std::max(runs, 2 * kCustomPlans + 2));
}

// One target: the system's benchmark against the raw engine's.
struct Ratio {
    std::string label, ours, raw;
    double target = 1.5;
};

// main() of a ratio benchmark: "ratio <label>: X.XX (target <= T)" for each
// ratio whose two benchmarks ran.
inline int runWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Ratio& r : ratios) {
        const auto a = reporter.times.find(r.ours);
        const auto b = reporter.times.find(r.raw);
        if (a != reporter.times.end() && b != reporter.times.end() && b->second > 0)
            std::printf("ratio %s: %.2f (target <= %.2f)\n", r.label.c_str(), a->second / b->second,
                        r.target);
    }
    benchmark::Shutdown();
    return 0;
}

// main() of a ratio benchmark: "ratio <label>: X.XX (target <= T)".
inline int runWithRatio(int argc, char** argv, const char* label, const char* ours, const char* raw,
                        double target = 1.5) {
    return runWithRatios(argc, argv, {{label, ours, raw, target}});
}

}  // namespace vuk::bench
