#include "char_classes.h"
#include "kernels.h"
#include "scalar_loops.h"

namespace wendlet::detail {
namespace {

std::size_t escaped_count_scalar(const unsigned char* src, std::size_t n) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i) count += kEncodeTable[src[i]].length == 3;
    return count;
}

char* decode_scalar(const unsigned char* src, std::size_t n, char* out) {
    decode_bytes(src, n, 0, n, out);
    return out;
}

}  // namespace

const Kernels& scalar_kernels() {
    static constexpr Kernels kernels{"scalar", escaped_count_scalar, encode_bytes, decode_scalar};
    return kernels;
}

}  // namespace wendlet::detail
