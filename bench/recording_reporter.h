// The console report of Google Benchmark, one line a benchmark: its fastest
// repetition, whose time it also keeps for the comparisons printed after
// all have run. Times are the thread's CPU time, as in the rates Google
// Benchmark prints: other work on a shared machine takes turns on the
// cores, which counts against wall time only, and it can only slow a run
// down, so the fastest repetition is the best estimate of the code's cost.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // CPU seconds per call of the benchmark registered under `name` in its
    // fastest repetition; none when it was filtered out or failed.
    std::optional<double> seconds(const std::string& name) const;

private:
    std::map<std::string, double> seconds_;
};

}  // namespace bench
