// One run of the filter over an opened input, as the program makes it.
#pragma once

#include <cstddef>

#include "arguments.h"
#include "filter.h"
#include "input.h"

namespace wendlet::cli {

// Converts input into out_fd as options say, through charset when it is not
// null, and reports every failure. A whole result that a late charset
// failure may withhold is found out in a first pass that writes nothing, and
// only then written in a second; its reports came in the first pass, so the
// second makes none; a second pass that finds otherwise than the first throws
// InputChanged. What is converted goes out before a read that would wait, and
// what is settled before a failure of the input. Throws InputError and
// WriteFailure.
Outcome run_filter(Input& input, const Options& options, Charset* charset, std::size_t block, int out_fd,
                   const Filter::Report& report);

}  // namespace wendlet::cli
