#include "recording_reporter.h"

namespace bench {

void RecordingReporter::ReportRuns(const std::vector<Run>& runs) {
    // One call brings every repetition of one benchmark; a later call its
    // statistics, which the fastest repetition stands in for.
    std::vector<Run> fastest;
    for (const Run& run : runs) {
        if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
        double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
        auto [kept, added] = seconds_.try_emplace(run.run_name.function_name, seconds);
        if (!added && seconds >= kept->second) continue;
        kept->second = seconds;
        std::erase_if(fastest, [&](const Run& other) { return other.run_name.function_name == run.run_name.function_name; });
        fastest.push_back(run);
    }
    if (!fastest.empty()) ConsoleReporter::ReportRuns(fastest);
}

std::optional<double> RecordingReporter::seconds(const std::string& name) const {
    auto found = seconds_.find(name);
    if (found == seconds_.end()) return std::nullopt;
    return found->second;
}

}  // namespace bench
