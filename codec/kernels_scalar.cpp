#include <cstring>

#include "char_classes.h"
#include "kernels.h"

namespace wendlet::detail {
namespace {

std::size_t escaped_count_scalar(const unsigned char* src, std::size_t n) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i) count += kEncodeTable[src[i]].length == 3;
    return count;
}

char* encode_scalar(const unsigned char* src, std::size_t n, char* out) {
    for (std::size_t i = 0; i < n; ++i) {
        const EncodeEntry& entry = kEncodeTable[src[i]];
        std::memcpy(out, entry.bytes, 4);
        out += entry.length;
    }
    return out;
}

char* decode_scalar(const unsigned char* src, std::size_t n, char* out) {
    std::size_t i = 0;
    while (i < n) {
        unsigned char c = src[i];
        if (c == '+') {
            *out++ = ' ';
            ++i;
        } else if (c == '%') {
            *out++ = static_cast<char>(decode_escape(src, n, i));
            i += 3;
        } else {
            *out++ = static_cast<char>(c);
            ++i;
        }
    }
    return out;
}

}  // namespace

const Kernels& scalar_kernels() {
    static constexpr Kernels kernels{"scalar", escaped_count_scalar, encode_scalar, decode_scalar};
    return kernels;
}

}  // namespace wendlet::detail
