#pragma once
// The speed targets compare the system's path with the raw engine on the same
// work, in one run: this runs the benchmarks and prints their ratio, taking
// the median where repetitions were asked for.

#include <benchmark/benchmark.h>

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

// One comparison: the system's benchmark against the raw engine's.
struct Ratio {
    const char* label;
    const char* ours;
    const char* raw;
    double target = 1.5;
};

// main() of a benchmark of several comparisons: one line each,
// "ratio <label>: X.XX (target <= T)".
inline int runWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Ratio& r : ratios) {
        const auto a = reporter.times.find(r.ours);
        const auto b = reporter.times.find(r.raw);
        if (a != reporter.times.end() && b != reporter.times.end() && b->second > 0)
            std::printf("ratio %s: %.2f (target <= %.2f)\n", r.label, a->second / b->second,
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
