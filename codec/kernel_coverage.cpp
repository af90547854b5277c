/*
 * Sorts the kernel sets of this build by whether this CPU runs them, matching pointers against
 * available_kernels(), and joins both groups into one line.
 */
#include <algorithm>

#include "kernels.h"

namespace wendlet::detail {

Text kernel_coverage_line() {
    Text tested = "kernels tested:";
    Text missing;
    for (const Kernels* kernels : built_kernels()) {
        bool runs = std::ranges::find(available_kernels(), kernels) != available_kernels().end();
        (runs ? tested : missing) += Text(" ") + kernels->name;
    }
    return tested + "; not on this CPU:" + (missing.empty() ? Text(" none") : missing);
}

}  // namespace wendlet::detail
