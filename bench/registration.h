// Puts the measurements on Google Benchmark's list.
#pragma once

#include "cases.h"

namespace bench {

// Every contender on every case, and memcpy of each case's output size.
void register_comparisons(const Cases& cases);
// Ours alone on every case, under the group "scale-encode" / "scale-decode".
void register_scaling(const Cases& cases);

}  // namespace bench
