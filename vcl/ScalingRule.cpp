// The arithmetic of the scaling rule, free of window code so that it is tested natively.
#include "ScalingRule.h"

#include <cstdint>

namespace scaling_rule {

int MulDivRounded(int value, int numerator, int denominator) {
    const std::int64_t product = std::int64_t{value} * numerator;
    const std::int64_t half = denominator / 2;
    return static_cast<int>(product < 0 ? (product - half) / denominator : (product + half) / denominator);
}

int WindowFontHeight(int designed_height, int pixels_per_inch) {
    return MulDivRounded(designed_height, pixels_per_inch, kDesignPixelsPerInch);
}

}  // namespace scaling_rule
