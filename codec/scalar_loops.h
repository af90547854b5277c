// The byte-at-a-time loops: the whole of the scalar kernels, and the tails
// and irregular stretches of the vector ones.
#pragma once

#include <cstddef>
#include <cstring>

#include "char_classes.h"
#include "kernels.h"

namespace wendlet::detail {

// Encodes src[0, n); may write up to three bytes past what it returns.
inline char* encode_bytes(const EncodeRules& rules, const unsigned char* src, std::size_t n, char* out) {
    for (std::size_t i = 0; i < n; ++i) {
        const EncodeEntry& entry = rules.table[src[i]];
        std::memcpy(out, entry.bytes, 4);
        out += entry.length;
    }
    return out;
}

inline std::size_t escaped_count_bytes(const EncodeRules& rules, const unsigned char* src, std::size_t n) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i) count += rules.table[src[i]].length == 3;
    return count;
}

// Decodes the escape whose "%" is src[at] and returns how many bytes it
// took. Two hexadecimal digits are the common case; anything else, failures
// included, is decode_escape's.
inline std::size_t escape_at(const DecodeRules& rules, const unsigned char* src, std::size_t n, std::size_t at,
                             char*& out) {
    if (n - at > 2 && (kHexValue[src[at + 1]] | kHexValue[src[at + 2]]) < 16) {
        *out++ = static_cast<char>(kHexValue[src[at + 1]] << 4 | kHexValue[src[at + 2]]);
        return 3;
    }
    // Through a copy: decode_escape is not inlined, and handing it the
    // caller's out itself would keep that in memory for the whole loop.
    char* written_to = out;
    std::size_t taken = decode_escape(rules, src, n, at, written_to);
    out = written_to;
    return taken;
}

// Decodes from src[i] until i reaches `end` (the digits of an escape may
// take it up to two bytes further) and returns where it stopped. src holds
// n bytes in all, so that escapes near its end and failures see all of it.
inline std::size_t decode_bytes(const DecodeRules& rules, const unsigned char* src, std::size_t n, std::size_t i,
                                std::size_t end, char*& out) {
    while (i < end) {
        unsigned char c = src[i];
        if (c == '%') {
            i += escape_at(rules, src, n, i, out);
        } else {
            *out++ = static_cast<char>(c == '+' ? rules.plus_becomes : c);
            ++i;
        }
    }
    return i;
}

}  // namespace wendlet::detail
