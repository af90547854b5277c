// The standard 16-colour palette in the classic VGA index order, and the
// letter that stands for each colour in the picture sources: lower case for
// the dark half of the palette, upper case for the bright half.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace wendlet::pictures {

struct PaletteColour {
    char letter;
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

inline constexpr std::array<PaletteColour, 16> kPalette{{
    {'k', 0x00, 0x00, 0x00},  // black
    {'r', 0x80, 0x00, 0x00},  // maroon
    {'g', 0x00, 0x80, 0x00},  // green
    {'y', 0x80, 0x80, 0x00},  // olive
    {'b', 0x00, 0x00, 0x80},  // navy
    {'m', 0x80, 0x00, 0x80},  // purple
    {'c', 0x00, 0x80, 0x80},  // teal
    {'S', 0xC0, 0xC0, 0xC0},  // silver
    {'s', 0x80, 0x80, 0x80},  // grey
    {'R', 0xFF, 0x00, 0x00},  // red
    {'G', 0x00, 0xFF, 0x00},  // lime
    {'Y', 0xFF, 0xFF, 0x00},  // yellow
    {'B', 0x00, 0x00, 0xFF},  // blue
    {'M', 0xFF, 0x00, 0xFF},  // fuchsia
    {'C', 0x00, 0xFF, 0xFF},  // aqua
    {'W', 0xFF, 0xFF, 0xFF},  // white
}};

inline constexpr std::uint8_t kBrightRed = 9;

// The palette index a source letter stands for, if any.
std::optional<std::uint8_t> palette_index(char letter);

}  // namespace wendlet::pictures
