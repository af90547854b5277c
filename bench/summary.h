// The comparisons the benchmarks exist for, printed after the runs.
#pragma once

#include "cases.h"
#include "recording_reporter.h"

namespace bench {

// Speed of each contender and ours against the faster peer and memcpy.
void print_comparisons(const RecordingReporter& times, const Cases& cases);
// Ours in nanoseconds per input byte at every size.
void print_scaling(const RecordingReporter& times, const Cases& cases);

}  // namespace bench
