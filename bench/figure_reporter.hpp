// The console table of a benchmark program, remembering each benchmark's time per iteration
// and its counters, so that the program can print its figures against their goals at the end.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace hm {

class FigureReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> nanoseconds;                         // by benchmark name
    std::map<std::string, std::map<std::string, double>> counters;     // by benchmark, then counter

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            nanoseconds[run.benchmark_name()] =
                run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto& [name, counter] : run.counters) counters[run.benchmark_name()][name] = counter.value;
        }
    }
};

// A benchmark program's main: runs the benchmarks the command line asks for, then lets
// `printFigures` state the figures of the reporter against their goals.
template <class PrintFigures>
int RunBenchmarksWithFigures(int argc, char** argv, PrintFigures printFigures) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printFigures(reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace hm
