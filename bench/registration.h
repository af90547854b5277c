// Puts the measurements on Google Benchmark's list.
#pragma once

#include "cases.h"

namespace bench {

// Every contender on every case, and memcpy of each case's output size.
void register_comparisons(const Cases& cases);
// Ours alone on every case, under the groups "scale-encode" and
// "scale-decode", beside a copy of the output into a fresh string.
void register_scaling(const Cases& cases);

// The name of that copy among the contenders of a scaling case.
inline constexpr const char* kFreshCopy = "fresh-copy";

}  // namespace bench
