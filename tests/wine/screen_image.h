// A copy of a rectangle of the screen as it was when grabbed: read back
// pixel by pixel, compared with another grab, saved as a BMP file.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pilot {

class ScreenImage {
public:
    // area is in screen coordinates.
    static ScreenImage Grab(const RECT& area);

    const RECT& Area() const { return area_; }
    // How many pixels of part (screen coordinates) have a colour that `which`
    // accepts, leaving out those inside except and those outside the image.
    int CountPixels(const RECT& part, const std::function<bool(COLORREF)>& which, const RECT& except = {}) const;
    bool operator==(const ScreenImage& other) const;
    // Whether part (screen coordinates) looks the same in both, leaving out
    // the pixels inside except and those either image does not hold.
    bool SamePart(const ScreenImage& other, const RECT& part, const RECT& except = {}) const;
    // As a 24-bit BMP file; returns whether it was written whole.
    bool Save(const std::string& path) const;

private:
    ScreenImage(const RECT& area, std::vector<unsigned char> rows) : area_(area), rows_(std::move(rows)) {}
    int Width() const { return area_.right - area_.left; }
    int Height() const { return area_.bottom - area_.top; }
    // Bytes per row: three a pixel, padded to four as a BMP holds them.
    static std::size_t RowBytes(int width) { return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3}; }
    // The pixel at screen point (x, y), inside the image.
    COLORREF Pixel(int x, int y) const;

    RECT area_;
    std::vector<unsigned char> rows_;  // bottom row first, blue, green, red
};

}  // namespace pilot
