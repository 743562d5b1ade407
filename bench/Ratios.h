#pragma once

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

// A benchmark measured against its anchor: after the run, the time per iteration of the first divided by
// that of the second. With repetitions the medians are compared.
struct Ratio {
    std::string measure;
    std::string anchor;
};

// The console output as usual, then a table of the ratios whose both sides ran.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    explicit RatioReporter(std::vector<Ratio> ratios)
        : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular), ratios(std::move(ratios))
    {
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median)
                times[run.run_name.str()][median] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        bool header = false;
        for (const Ratio &r : ratios) {
            const double measure = Time(r.measure), anchor = Time(r.anchor);
            if (measure <= 0 || anchor <= 0)
                continue;
            if (!header) {
                std::printf("\n%-44s %-36s %8s\n", "measure", "anchor", "ratio");
                header = true;
            }
            std::printf("%-44s %-36s %8.2f\n", r.measure.c_str(), r.anchor.c_str(), measure / anchor);
        }
        std::fflush(stdout);
    }

private:
    double Time(const std::string &name) const
    {
        const auto found = times.find(name);
        if (found == times.end())
            return 0;
        const auto median = found->second.find(true);
        return median != found->second.end() ? median->second : found->second.begin()->second;
    }

    std::vector<Ratio> ratios;
    // Per name: the single run's time (false) and the median of the repetitions (true).
    std::map<std::string, std::map<bool, double>> times;
};

// Runs the benchmarks selected on the command line and prints the ratios after them.
inline int RunWithRatios(int argc, char **argv, std::vector<Ratio> ratios)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
