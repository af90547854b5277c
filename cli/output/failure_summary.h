// What --quiet says at the end instead of a message for each failure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "filter.h"
#include "mode.h"
#include "named_inputs.h"

namespace wendlet::cli {

// The inputs converted in a run (not those that could not be read) and
// their lines, with how many of each failed.
struct RunCount {
    std::uint64_t inputs = 0;
    std::uint64_t failed_inputs = 0;
    LineCount lines;
};

// "2 of 5 lines did not decode", "1 of 3 files did not decode", "standard
// input did not decode": the lines with --lines, otherwise the inputs, named
// by what they were (kind: that of the run's inputs, texts or files, the
// latter with any "-"); nothing when nothing failed.
std::optional<std::string> failure_summary(const RunCount& count, Mode mode, bool by_line, NamedInput::Kind kind,
                                           bool standard_input_alone);

}  // namespace wendlet::cli
