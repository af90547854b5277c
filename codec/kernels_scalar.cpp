/*
 * Byte-at-a-time kernels that use no vector instructions, built straight from the shared scalar
 * loops.
 */
#include "char_classes.h"
#include "kernels.h"
#include "scalar_loops.h"

namespace wendlet::detail {
namespace {

char* decode_scalar(const DecodeRules& rules, const unsigned char* src, std::size_t n, char* out) {
    // The returned index is dropped; out, advanced by reference, marks the output's end.
    decode_bytes(rules, src, n, 0, n, out);
    return out;
}

}  // namespace

const Kernels& scalar_kernels() {
    static constexpr Kernels kernels{"scalar", escaped_count_bytes, encode_bytes, decode_scalar};
    return kernels;
}

}  // namespace wendlet::detail
