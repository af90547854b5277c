// Puts the measurements on Google Benchmark's list.
#pragma once

#include "cases.h"

namespace bench {

// Every contender on every case, and memcpy of each case's output size.
void register_comparisons(const Cases& cases);
// Ours alone on every case, under the groups "scale-encode" and
// "scale-decode": as a whole, its kernels alone into a buffer used over and
// over, and a copy of its output into a fresh buffer of its size.
void register_scaling(const Cases& cases);

// The names of the last two among the contenders of a scaling case.
inline constexpr const char* kKernelOnly = "kernel";
inline constexpr const char* kFreshCopy = "fresh-copy";

}  // namespace bench
