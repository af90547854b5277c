// A picture as palette indices, and the two shapes the program's pictures take.
#pragma once

#include <cstdint>
#include <vector>

namespace wendlet::pictures {

struct Picture {
    int width = 0;
    int height = 0;
    // Palette indices, row by row from the top.
    std::vector<std::uint8_t> pixels;

    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

struct PictureShape {
    int width;
    int height;
    bool red_border;
};

// The program icon and the About picture.
inline constexpr PictureShape kIconShape{32, 32, true};
// A button glyph: the normal and the disabled image, 16 x 16 each, side by side.
inline constexpr PictureShape kGlyphShape{32, 16, false};

}  // namespace wendlet::pictures
