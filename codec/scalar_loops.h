// The byte-at-a-time loops: the whole of the scalar kernels, and the tails
// and irregular stretches of the vector ones.
#pragma once

#include <cstddef>
#include <cstring>

#include "char_classes.h"
#include "kernels.h"

namespace wendlet::detail {

// Encodes src[0, n); may write up to three bytes past what it returns.
inline char* encode_bytes(const unsigned char* src, std::size_t n, char* out) {
    for (std::size_t i = 0; i < n; ++i) {
        const EncodeEntry& entry = kEncodeTable[src[i]];
        std::memcpy(out, entry.bytes, 4);
        out += entry.length;
    }
    return out;
}

// The byte of the escape whose "%" is src[at]. Two hexadecimal digits are
// the common case; anything else, failures included, is decode_escape's.
inline char escape_at(const unsigned char* src, std::size_t n, std::size_t at) {
    if (n - at > 2 && (kHexValue[src[at + 1]] | kHexValue[src[at + 2]]) < 16)
        return static_cast<char>(kHexValue[src[at + 1]] << 4 | kHexValue[src[at + 2]]);
    return static_cast<char>(decode_escape(src, n, at));
}

// Decodes from src[i] until i reaches `end` (the digits of an escape may
// take it up to two bytes further) and returns where it stopped. src holds
// n bytes in all, so that escapes near its end and failures see all of it.
inline std::size_t decode_bytes(const unsigned char* src, std::size_t n, std::size_t i, std::size_t end, char*& out) {
    while (i < end) {
        unsigned char c = src[i];
        if (c == '%') {
            *out++ = escape_at(src, n, i);
            i += 3;
        } else {
            *out++ = static_cast<char>(c == '+' ? ' ' : c);
            ++i;
        }
    }
    return i;
}

}  // namespace wendlet::detail
