// Byte shuffles that lay out the encoded form of eight input bytes in one
// go, whichever of them are escaped.
#pragma once

#include <array>
#include <cstdint>

namespace wendlet::detail {

// Input byte j of eight arrives as the pair at 2j, 2j+1: the byte and a
// digit left unused when it stays single, its high and low digits when it
// is escaped. kZero makes the shuffle yield a zero, which the caller raises
// to "%".
struct alignas(16) EncodeShuffle {
    std::uint8_t first[16];   // output bytes 0 to 15
    std::uint8_t second[16];  // output bytes 16 to 23
};

inline constexpr std::uint8_t kZero = 0x80;

constexpr std::array<EncodeShuffle, 256> make_encode_shuffles() {
    std::array<EncodeShuffle, 256> table{};
    for (int escaped = 0; escaped < 256; ++escaped) {
        std::uint8_t order[32];
        int length = 0;
        for (int j = 0; j < 8; ++j) {
            if (escaped >> j & 1) order[length++] = kZero;
            order[length++] = static_cast<std::uint8_t>(2 * j);
            if (escaped >> j & 1) order[length++] = static_cast<std::uint8_t>(2 * j + 1);
        }
        while (length < 32) order[length++] = kZero;
        for (int k = 0; k < 16; ++k) {
            table[escaped].first[k] = order[k];
            table[escaped].second[k] = order[16 + k];
        }
    }
    return table;
}

// Indexed by the mask of escaped bytes among the eight.
inline constexpr auto kEncodeShuffles = make_encode_shuffles();

constexpr std::array<std::uint8_t, 256> make_encoded_lengths() {
    std::array<std::uint8_t, 256> table{};
    for (int escaped = 0; escaped < 256; ++escaped)
        table[escaped] = static_cast<std::uint8_t>(8 + 2 * __builtin_popcount(escaped));
    return table;
}

inline constexpr auto kEncodedLength = make_encoded_lengths();

}  // namespace wendlet::detail
