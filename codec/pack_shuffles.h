// Byte shuffles that move the kept bytes among eight to the front, for the
// decoders, which drop the digits of each escape.
#pragma once

#include <array>
#include <cstdint>

namespace wendlet::detail {

struct alignas(8) PackShuffle {
    std::uint8_t order[8];
};

constexpr std::array<PackShuffle, 256> make_pack_shuffles() {
    std::array<PackShuffle, 256> table{};
    for (int kept = 0; kept < 256; ++kept) {
        int length = 0;
        for (int j = 0; j < 8; ++j)
            if (kept >> j & 1) table[kept].order[length++] = static_cast<std::uint8_t>(j);
        while (length < 8) table[kept].order[length++] = 0;
    }
    return table;
}

// Indexed by the mask of kept bytes among the eight.
inline constexpr auto kPackShuffles = make_pack_shuffles();

constexpr std::array<std::uint8_t, 256> make_kept_counts() {
    std::array<std::uint8_t, 256> table{};
    for (int kept = 0; kept < 256; ++kept) table[kept] = static_cast<std::uint8_t>(__builtin_popcount(kept));
    return table;
}

inline constexpr auto kKeptCount = make_kept_counts();

}  // namespace wendlet::detail
