// Prints, after the usual table, the ratio of each measured operation to the
// least work that does the same job, measured in the same run. Benchmarks are
// paired by name: "<Job>/quill" against "<Job>/baseline".
//
// Each side gives its answer (a count, a digest of what it read or wrote)
// with ReportAnswer; a ratio is printed only when both sides of a job gave
// the same answer, since a side that silently does less work is no measure.
// A job without answers, answers that differ, or a run that stopped with an
// error make the program exit with status 1.
//
// Scaling checks (the same side at two sizes) are printed apart from the
// least-work ratios: they show how time grows, not what the code costs.
//
// Options, besides Google Benchmark's own:
//   --fail_on_missed_target   exit with status 1 when a ratio misses its target
// Environment:
//   QUILL_BENCH_SMOKE=1       a smoke run: small sizes, short runs, answers
//                             compared and targets not judged (timings of a
//                             run this short say nothing)
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Whether this is a smoke run (QUILL_BENCH_SMOKE=1).
inline bool BenchSmokeRun()
{
    static const bool smoke = [] {
        const char *value = std::getenv("QUILL_BENCH_SMOKE");
        return value && *value && std::strcmp(value, "0") != 0;
    }();
    return smoke;
}

// A size: the full one, or the small one of a smoke run.
inline int BenchSize(int full, int smoke) { return BenchSmokeRun() ? smoke : full; }
// Settings of a benchmark's registration, cut short in a smoke run.
inline double BenchMinTime(double seconds) { return BenchSmokeRun() ? 0.001 : seconds; }
inline int BenchIterations(int iterations) { return BenchSmokeRun() ? 1 : iterations; }
inline int BenchRepetitions(int repetitions) { return BenchSmokeRun() ? 1 : repetitions; }

// A digest of what a side computed, for ReportAnswer. Kept to 48 bits so the
// counter, a double, holds it exactly.
class CBenchDigest {
public:
    CBenchDigest &Add(std::string_view bytes)
    {
        for (const char c : bytes) {
            m_hash ^= static_cast<unsigned char>(c);
            m_hash *= 1099511628211ull;
        }
        m_hash ^= 0xff; // keeps "ab"+"c" apart from "a"+"bc"
        m_hash *= 1099511628211ull;
        return *this;
    }
    CBenchDigest &Add(std::int64_t value) { return Add(std::to_string(value)); }
    CBenchDigest &Add(const unsigned char *text) { return Add(text ? reinterpret_cast<const char *>(text) : "<null>"); }
    CBenchDigest &Add(const char *text) { return Add(std::string_view(text ? text : "<null>")); }
    std::uint64_t Value() const { return m_hash & ((1ull << 48) - 1); }

private:
    std::uint64_t m_hash = 14695981039346656037ull;
};

// What one side computed in its last iteration: compared with the other
// side's before the ratio is printed.
inline void ReportAnswer(benchmark::State &state, std::uint64_t answer)
{
    state.counters["answer"] = static_cast<double>(answer & ((1ull << 48) - 1));
}

class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const std::string name = run.run_name.str();
            if (run.error_occurred) {
                m_errors.push_back(name + ": " + run.error_message);
                continue;
            }
            if (run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            // With repetitions the fastest run counts: the others measured
            // the machine's other work as well.
            const double time = run.GetAdjustedRealTime();
            const auto known = m_times.find(name);
            if (known == m_times.end() || time < known->second)
                m_times[name] = time;
            const auto answer = run.counters.find("answer");
            if (answer != run.counters.end())
                m_answers[name] = static_cast<std::uint64_t>(answer->second.value);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (BenchSmokeRun())
            std::printf("\nSmoke run: answers compared, ratios not judged.\n");
        std::printf("\nRatios (quill / baseline, real time; a target names the largest acceptable ratio):\n");
        for (const auto &[name, time] : m_times) {
            const auto slash = name.find("/quill");
            if (slash == std::string::npos)
                continue;
            const std::string job = name.substr(0, slash);
            const std::string rest = name.substr(slash + 6);
            const std::string baseName = job + "/baseline" + rest;
            const auto base = m_times.find(baseName);
            if (base == m_times.end() || base->second <= 0) {
                Fail("  %-40s no baseline ran\n", (job + rest).c_str());
                continue;
            }
            if (!SameAnswers(name, baseName, (job + rest).c_str()))
                continue;
            PrintRatio(job, rest, time / base->second, "");
        }
        if (!m_scalings.empty())
            std::printf("\nScaling (the same work at two sizes; not a least-work ratio):\n");
        for (const Scaling &scaling : m_scalings) {
            const auto large = FindRun(scaling.large), small = FindRun(scaling.small);
            if (large == m_times.end() || small == m_times.end() || small->second <= 0) {
                Fail("  %-40s did not run\n", scaling.title.c_str());
                continue;
            }
            const double ratio = large->second / small->second;
            if (scaling.limit > 0 && !BenchSmokeRun()) {
                const bool met = ratio <= scaling.limit;
                m_missed |= !met;
                std::printf("  %-40s %6.2fx  (target <= %.1fx: %s)\n", scaling.title.c_str(), ratio, scaling.limit,
                            met ? "met" : "MISSED");
            } else {
                std::printf("  %-40s %6.2fx\n", scaling.title.c_str(), ratio);
            }
        }
        for (const std::string &error : m_errors)
            Fail("error: %s\n", error.c_str());
    }

    void SetTarget(const std::string &job, double ratio) { m_targets[job] = ratio; }
    // `title`: the time of run `large` over that of run `small`, with a
    // largest acceptable ratio (0: none).
    void AddScaling(const std::string &title, const std::string &large, const std::string &small, double limit)
    {
        m_scalings.push_back({title, large, small, limit});
    }

    bool Failed() const { return m_failed; }
    bool MissedTarget() const { return m_missed; }

private:
    struct Scaling {
        std::string title, large, small;
        double limit;
    };

    // A run by its benchmark's name: the name alone, or with the settings
    // Google Benchmark appends ("/iterations:2", "/real_time").
    std::map<std::string, double>::const_iterator FindRun(const std::string &name) const
    {
        const auto at = m_times.lower_bound(name);
        if (at != m_times.end() && (at->first == name || at->first.compare(0, name.size() + 1, name + "/") == 0))
            return at;
        return m_times.end();
    }

    template <typename... Args>
    void Fail(const char *format, Args... args)
    {
        std::printf(format, args...);
        m_failed = true;
    }

    bool SameAnswers(const std::string &quill, const std::string &baseline, const char *title)
    {
        const auto a = m_answers.find(quill), b = m_answers.find(baseline);
        if (a == m_answers.end() || b == m_answers.end()) {
            Fail("  %-40s ERROR: %s gave no answer\n", title, (a == m_answers.end() ? quill : baseline).c_str());
            return false;
        }
        if (a->second != b->second) {
            Fail("  %-40s ERROR: the two sides' answers differ (%llu against %llu)\n", title,
                 static_cast<unsigned long long>(a->second), static_cast<unsigned long long>(b->second));
            return false;
        }
        return true;
    }

    void PrintRatio(const std::string &job, const std::string &rest, double ratio, const char *note)
    {
        const auto target = m_targets.find(job);
        if (target != m_targets.end() && !BenchSmokeRun()) {
            const bool met = ratio <= target->second;
            m_missed |= !met;
            std::printf("  %-40s %6.2fx  (target <= %.1fx: %s)%s\n", (job + rest).c_str(), ratio, target->second,
                        met ? "met" : "MISSED", note);
        } else {
            std::printf("  %-40s %6.2fx%s\n", (job + rest).c_str(), ratio, note);
        }
    }

    std::map<std::string, double> m_times;
    std::map<std::string, std::uint64_t> m_answers;
    std::map<std::string, double> m_targets;
    std::vector<Scaling> m_scalings;
    std::vector<std::string> m_errors;
    bool m_failed = false;
    bool m_missed = false;
};

// Takes --fail_on_missed_target out of the arguments; true when it was there.
inline bool TakeFailOnMissedFlag(int &argc, char **argv)
{
    bool found = false;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--fail_on_missed_target") == 0)
            found = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return found;
}

// Runs the registered benchmarks through `reporter`; the exit status.
inline int RunRatioBenchmarks(int argc, char **argv, CRatioReporter &reporter)
{
    const bool failOnMissed = TakeFailOnMissedFlag(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.Failed())
        return 1;
    return failOnMissed && reporter.MissedTarget() ? 1 : 0;
}

// main() of a ratio benchmark: targets as {job, largest ratio} pairs.
inline int RunRatioBenchmarks(int argc, char **argv, const std::map<std::string, double> &targets)
{
    CRatioReporter reporter;
    for (const auto &[job, ratio] : targets)
        reporter.SetTarget(job, ratio);
    return RunRatioBenchmarks(argc, argv, reporter);
}
