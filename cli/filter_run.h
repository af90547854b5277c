// One run of the filter over an opened input, as the program makes it.
#pragma once

#include <cstddef>

#include "arguments.h"
#include "filter.h"
#include "input.h"
#include "unit_counts.h"

namespace wendlet::cli {

// What becomes of an input whose whole result a charset failure withholds.
enum class Withheld {
    // Nothing of it goes out: the one input of a run.
    left_out,
    // It goes out unchanged, as a failing line does: one of several inputs,
    // whose output keeps every input's place.
    copied,
};

struct RunOutcome {
    Outcome outcome;
    LineCount lines;
    // recode withheld the input only because the target lacks a character of its text.
    bool target_lacked = false;
};

// Converts input into out_fd as options say, through the first of
// charsets.tried that converts it, and reports every failure, unless options
// ask for quiet. A whole result that a late charset failure may withhold is
// found out in a first pass that writes nothing, for each charset in turn
// until one converts it, and only then written in a second; its reports came
// in the first pass, so the second makes none; a second pass that finds
// otherwise than the first throws InputChanged. What is converted goes out
// before a read that would wait, and what is settled before a failure of the
// input, which is reported even when quiet if the output fails as well.
// counts, when not null, gets each unit's outcome. Throws InputError and
// WriteFailure.
RunOutcome run_filter(Input& input, const Options& options, Charsets& charsets, std::size_t block, int out_fd,
                      const Filter::Report& report, Withheld withheld = Withheld::left_out,
                      UnitCounts* counts = nullptr);

}  // namespace wendlet::cli
