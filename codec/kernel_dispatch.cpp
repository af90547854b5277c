#include <array>

#include "kernels.h"

namespace wendlet::detail {

std::span<const Kernels* const> available_kernels() {
    static const std::array<const Kernels*, 1> kernels{&scalar_kernels()};
    return kernels;
}

const Kernels& active_kernels() {
    static const Kernels& best = *available_kernels().back();
    return best;
}

}  // namespace wendlet::detail
