#pragma once
// What the benchmarks share: the plain operation they are measured against
// (a POSIX open, read and close), and a main that runs every benchmark as
// repetitions interleaved at random (so that a loaded machine weighs on both
// sides of a pair alike) and prints, per pair, the ratio of the medians.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <map>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vm::bench {

// Reads a whole file with open, read until the end, close; its byte count.
inline long long PosixReadFile(const char* path, std::vector<char>& buffer)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (buffer.size() < 65536)
        buffer.resize(65536);
    long long total = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n <= 0)
            break;
        total += n;
    }
    ::close(fd);
    return total;
}

// A pair: the benchmark measured and its anchor, by function name; each
// argument they share gives one line.
struct Pair {
    std::string ours;
    std::string anchor;
    bool wallOnly = false;  // the anchor runs in a child process: no CPU time of ours
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median")
                continue;
            Times& t = m_times[r.run_name.function_name][r.run_name.args];
            t.real = r.GetAdjustedRealTime();
            t.cpu = r.GetAdjustedCPUTime();
        }
    }

    void PrintRatios(const std::vector<Pair>& pairs) const
    {
        std::printf("\n%-22s %-22s %-10s %12s %12s %8s %8s\n", "measured", "anchor", "size", "median ms",
                    "anchor ms", "wall", "cpu");
        for (const Pair& p : pairs) {
            const auto ours = m_times.find(p.ours);
            const auto anchor = m_times.find(p.anchor);
            if (ours == m_times.end() || anchor == m_times.end())
                continue;
            for (const auto& [args, t] : ours->second) {
                const auto a = anchor->second.find(args);
                if (a == anchor->second.end() || a->second.real <= 0 || a->second.cpu <= 0)
                    continue;
                std::printf("%-22s %-22s %-10s %12.1f %12.1f %7.2fx", p.ours.c_str(), p.anchor.c_str(),
                            args.c_str(), t.real, a->second.real, t.real / a->second.real);
                if (p.wallOnly)
                    std::printf(" %8s\n", "-");
                else
                    std::printf(" %7.2fx\n", t.cpu / a->second.cpu);
            }
        }
    }

private:
    struct Times {
        double real = 0;
        double cpu = 0;
    };
    std::map<std::string, std::map<std::string, Times>> m_times;
};

// Runs the benchmarks (repetitions interleaved at random unless the command
// line says otherwise) and prints the ratios.
inline int RunWithRatios(int argc, char** argv, const std::vector<Pair>& pairs)
{
    std::vector<char*> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {interleave, aggregates});
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(pairs);
    benchmark::Shutdown();
    return 0;
}

} // namespace vm::bench
