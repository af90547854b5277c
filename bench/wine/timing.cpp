/*
 * Reduces a series of runs to its median or minimum, and throws on an empty one.
 */
#include "timing.h"

#include <algorithm>
#include <stdexcept>

namespace winbench {

double Times::Median() const {
    if (runs.empty()) throw std::logic_error("no runs to take the median of");
    std::vector<double> sorted = runs;
    std::sort(sorted.begin(), sorted.end());
    std::size_t middle = sorted.size() / 2;
    // Of 15 runs this takes sorted[7]; of 20, the mean of sorted[9] and sorted[10].
    return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

double Times::Min() const {
    if (runs.empty()) throw std::logic_error("no runs to take the minimum of");
    return *std::min_element(runs.begin(), runs.end());
}

}  // namespace winbench
