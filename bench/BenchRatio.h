#pragma once
// Runs the registered benchmarks and ends the output with one line comparing two of them:
// "<label> ratio: X", X being the time per iteration of the first over the second (the best of
// the repetitions when --benchmark_repetitions is given).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace bench {

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                // With repetitions, the best run: the least disturbed by the rest of the machine.
                const double t = run.GetAdjustedRealTime();
                const auto [it, fresh] = times.emplace(run.run_name.function_name, t);
                if (!fresh && t < it->second) {
                    it->second = t;
                }
            }
        }
    }
    std::map<std::string, double> times;
};

inline int runWithRatio(int argc, char** argv, const std::string& numerator, const std::string& denominator,
                        const std::string& label) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto top = reporter.times.find(numerator);
    const auto bottom = reporter.times.find(denominator);
    if (top == reporter.times.end() || bottom == reporter.times.end() || bottom->second <= 0) {
        std::printf("%s ratio: unavailable\n", label.c_str());
        return 1;
    }
    std::printf("%s ratio: %.2f\n", label.c_str(), top->second / bottom->second);
    return 0;
}

} // namespace bench
