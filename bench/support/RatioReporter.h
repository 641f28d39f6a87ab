// Prints, after the usual table, the ratio of each measured operation to the
// least work that does the same job, measured in the same run. Benchmarks are
// paired by name: "<Job>/quill" against "<Job>/baseline".
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            // With repetitions the fastest run counts: the others measured
            // the machine's other work as well.
            const std::string name = run.run_name.str();
            const double time = run.GetAdjustedRealTime();
            const auto known = m_times.find(name);
            if (known == m_times.end() || time < known->second)
                m_times[name] = time;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nRatios (quill / baseline, real time; a target names the largest acceptable ratio):\n");
        for (const auto &[name, time] : m_times) {
            const auto slash = name.find("/quill");
            if (slash == std::string::npos)
                continue;
            const std::string job = name.substr(0, slash);
            std::string rest = name.substr(slash + 6);
            const auto base = m_times.find(job + "/baseline" + rest);
            if (base == m_times.end() || base->second <= 0)
                continue;
            const double ratio = time / base->second;
            const auto target = m_targets.find(job);
            if (target != m_targets.end())
                std::printf("  %-40s %6.2fx  (target <= %.1fx: %s)\n", (job + rest).c_str(), ratio, target->second,
                            ratio <= target->second ? "met" : "MISSED");
            else
                std::printf("  %-40s %6.2fx\n", (job + rest).c_str(), ratio);
        }
    }

    void SetTarget(const std::string &job, double ratio) { m_targets[job] = ratio; }

private:
    std::map<std::string, double> m_times;
    std::map<std::string, double> m_targets;
};

// main() of a ratio benchmark: targets as {job, largest ratio} pairs.
inline int RunRatioBenchmarks(int argc, char **argv, const std::map<std::string, double> &targets)
{
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    for (const auto &[job, ratio] : targets)
        reporter.SetTarget(job, ratio);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
