/*
 * Finds a letter's palette index by scanning the table; case matters: 's' gives 8, 'S' 7.
 */
#include "palette.h"

namespace wendlet::pictures {

std::optional<std::uint8_t> palette_index(char letter) {
    for (std::size_t i = 0; i < kPalette.size(); ++i)
        if (kPalette[i].letter == letter) return static_cast<std::uint8_t>(i);
    return std::nullopt;
}

}  // namespace wendlet::pictures
