#pragma once
// The speed targets compare the system's path with the raw engine on the same
// work, in one run: this runs the benchmarks and prints their ratios, taking
// the median where repetitions were asked for, each repetition against the
// other side's nearest in time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace vuk::bench {

// When each repetition of a ratio benchmark started, counted over all of
// them: a busy machine runs at one speed for seconds, then at another, and
// a repetition is best compared with the other side's nearest in time.
inline std::map<std::string, std::vector<long>>& startOrder() {
    static std::map<std::string, std::vector<long>> order;
    return order;
}
inline long nextStart() {
    static long n = 0;
    return n++;
}

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& r : runs) {
            const std::string name = r.run_name.function_name;
            if (r.run_type == Run::RT_Iteration) {
                // Each repetition in the order it ran; a failed one keeps
                // its place, unpaired, and is shown.
                repetitions[name].push_back(r.error_occurred ? -1 : r.GetAdjustedRealTime());
                if (!r.error_occurred) times[name] = r.GetAdjustedRealTime();
                if (aggregatesOnly && r.repetitions > 1 && !r.error_occurred) continue;
            } else if (!r.error_occurred && r.aggregate_name == "median") {
                medians[name] = r.GetAdjustedRealTime();
            }
            shown.push_back(r);
        }
        for (const auto& [name, t] : medians) times[name] = t;
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    }
    // The median over `ours`'s repetitions of its time against that of the
    // repetition of `raw` that started nearest to it; 0 when the two did not
    // both run repetitions that ratioBenchmark registered.
    double pairedRatio(const std::string& ours, const std::string& raw) const {
        const auto a = repetitions.find(ours), b = repetitions.find(raw);
        const auto& order = startOrder();
        const auto oa = order.find(ours), ob = order.find(raw);
        if (a == repetitions.end() || b == repetitions.end() || oa == order.end() ||
            ob == order.end() || oa->second.size() != a->second.size() ||
            ob->second.size() != b->second.size() || a->second.size() < 2)
            return 0;
        std::vector<double> ratios;
        for (size_t i = 0; i < a->second.size(); ++i) {
            if (a->second[i] <= 0) continue;
            long best = -1;
            double near = 0;
            for (size_t j = 0; j < b->second.size(); ++j) {
                const long d = std::labs(oa->second[i] - ob->second[j]);
                if (b->second[j] > 0 && (best < 0 || d < best)) best = d, near = b->second[j];
            }
            if (best >= 0) ratios.push_back(a->second[i] / near);
        }
        if (ratios.empty()) return 0;
        std::sort(ratios.begin(), ratios.end());
        const size_t n = ratios.size();
        return n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
    }
    std::map<std::string, double> times, medians;
    std::map<std::string, std::vector<double>> repetitions;
    // The runs of each repetition are kept for the pairing, but shown only
    // as their aggregates, as the flag of that name asked.
    bool aggregatesOnly = false;
};

// PostgreSQL plans a prepared statement for its values this many times
// before it may settle on a generic plan.
inline constexpr int kCustomPlans = 5;

// A benchmark of a ratio, run a fixed number of times a repetition: the
// repetitions of both sides can then be interleaved (the library wants the
// same count in each) and each paired with the other side's nearest in
// time. ratioBenchmark runs past kCustomPlans, so a prepared statement's
// switch to a generic plan falls inside the measurement; pairedBenchmark
// is for work whose statements run many times within one run.
template <class Fn, class... A>
benchmark::internal::Benchmark* pairedBenchmark(const std::string& name, int runs, Fn fn,
                                                A... args) {
    return benchmark::RegisterBenchmark(name.c_str(),
                                        [name, fn, args...](benchmark::State& state) {
                                            startOrder()[name].push_back(nextStart());
                                            fn(state, args...);
                                        })
        ->Iterations(runs);
}
template <class Fn, class... A>
benchmark::internal::Benchmark* ratioBenchmark(const std::string& name, int runs, Fn fn,
                                               A... args) {
    return pairedBenchmark(name, std::max(runs, 2 * kCustomPlans + 2), fn, args...);
}

// One target: the system's benchmark against the raw engine's.
struct Ratio {
    std::string label, ours, raw;
    double target = 1.5;
};

// main() of a ratio benchmark: "ratio <label>: X.XX (target <= T)" for each
// ratio whose two benchmarks ran: the paired median where both sides ran
// repetitions of ratioBenchmark, else the ratio of their medians.
inline int runWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    RatioReporter reporter;
    // The reporter needs every repetition: it takes the flag over.
    std::vector<char*> args;
    for (int k = 0; k < argc; ++k) {
        const std::string a = argv[k];
        if (a == "--benchmark_report_aggregates_only" ||
            a == "--benchmark_report_aggregates_only=true") {
            reporter.aggregatesOnly = true;
            continue;
        }
        args.push_back(argv[k]);
    }
    int n = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Ratio& r : ratios) {
        const auto a = reporter.times.find(r.ours);
        const auto b = reporter.times.find(r.raw);
        if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0) continue;
        const double paired = reporter.pairedRatio(r.ours, r.raw);
        std::printf("ratio %s: %.2f (target <= %.2f)\n", r.label.c_str(),
                    paired > 0 ? paired : a->second / b->second, r.target);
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
