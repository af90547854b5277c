/*
 * Turns a run's counts into one short sentence, or into nothing when the count that by_line
 * selects shows no failure.
 */
#include "failure_summary.h"

namespace wendlet::cli {
namespace {

// The plural follows the total, not the failures: "1 of 3 files", but "1 of 1 file".
std::string counted(std::uint64_t failed, std::uint64_t total, const std::string& noun) {
    return std::to_string(failed) + " of " + std::to_string(total) + " " + noun + (total == 1 ? "" : "s");
}

}  // namespace

std::optional<std::string> failure_summary(const RunCount& count, Mode mode, bool by_line, NamedInput::Kind kind,
                                           bool standard_input_alone) {
    std::uint64_t failed = by_line ? count.lines.failed : count.failed_inputs;
    if (failed == 0) return std::nullopt;
    std::string verb = mode == Mode::encode   ? " did not encode"
                       : mode == Mode::recode ? " did not recode"
                                              : " did not decode";
    if (by_line) return counted(failed, count.lines.total, "line") + verb;
    // Reached only without by_line, so lines that came from standard input are still reported as a
    // count.
    if (standard_input_alone) return "standard input" + verb;
    return counted(failed, count.inputs, kind == NamedInput::Kind::text ? "text" : "file") + verb;
}

}  // namespace wendlet::cli
