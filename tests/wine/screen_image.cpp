/*
 * Copies a screen rectangle into memory as 24-bit rows and answers questions about its pixels. The
 * rows keep the layout of a BMP file from Grab to Save, so saving only puts headers before them.
 * Callers speak in screen coordinates throughout; Pixel alone translates these into a place in the
 * rows, and the counting and comparing methods clip to the image before they call it.
 */
#include "screen_image.h"

#include <fstream>
#include <stdexcept>

namespace pilot {

namespace {

// A positive height means the bottom row comes first, which Pixel relies on.
BITMAPINFOHEADER Header24(int width, int height) {
    return {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
}

}  // namespace

ScreenImage ScreenImage::Grab(const RECT& area) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0) throw std::runtime_error("an empty area of the screen to grab");
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = Header24(width, height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool copied = false;
    std::vector<unsigned char> rows;
    if (bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        // GDI may batch its drawing, so GdiFlush has to finish the copy before bits is read
        // directly.
        copied = BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY) && GdiFlush();
        const auto* first = static_cast<const unsigned char*>(bits);
        // The bitmap owns the memory behind bits, so the rows are copied out before DeleteObject.
        // A width of 5 takes 16 bytes a row: 15 of colour and one of padding.
        if (copied) rows.assign(first, first + RowBytes(width) * static_cast<std::size_t>(height));
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (!copied) throw std::runtime_error("cannot copy the screen");
    return ScreenImage(area, std::move(rows));
}

COLORREF ScreenImage::Pixel(int x, int y) const {
    // With top 100 and bottom 110, y 109 is row 0 and y 100 is row 9. Nothing checks the range
    // here.
    const std::size_t row = static_cast<std::size_t>(area_.bottom - 1 - y),
                      column = static_cast<std::size_t>(x - area_.left);
    const unsigned char* blue = &rows_[row * RowBytes(Width()) + column * 3];
    return RGB(blue[2], blue[1], blue[0]);
}

int ScreenImage::CountPixels(const RECT& part, const std::function<bool(COLORREF)>& which, const RECT& except) const {
    RECT inside{};
    // Clipping keeps Pixel within the rows; a part wholly outside the image counts as 0.
    if (!IntersectRect(&inside, &part, &area_)) return 0;
    int found = 0;
    for (int y = inside.top; y < inside.bottom; ++y)
        for (int x = inside.left; x < inside.right; ++x) found += !PtInRect(&except, {x, y}) && which(Pixel(x, y));
    return found;
}

bool ScreenImage::operator==(const ScreenImage& other) const {
    // Position counts too: the same picture grabbed elsewhere on the screen is not equal.
    return EqualRect(&area_, &other.area_) && rows_ == other.rows_;
}

bool ScreenImage::SamePart(const ScreenImage& other, const RECT& part, const RECT& except) const {
    RECT here{}, both{};
    // With no pixel in common there is nothing to differ, so the answer is true.
    if (!IntersectRect(&here, &part, &area_) || !IntersectRect(&both, &here, &other.area_)) return true;
    for (int y = both.top; y < both.bottom; ++y)
        for (int x = both.left; x < both.right; ++x)
            if (!PtInRect(&except, {x, y}) && Pixel(x, y) != other.Pixel(x, y)) return false;
    return true;
}

bool ScreenImage::Save(const std::string& path) const {
    const BITMAPINFOHEADER header = Header24(Width(), Height());
    BITMAPFILEHEADER file{0x4D42, 0, 0, 0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    file.bfSize = file.bfOffBits + static_cast<DWORD>(rows_.size());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(rows_.data()), static_cast<std::streamsize>(rows_.size()));
    // Closing flushes what is still buffered, so a late write failure also shows in the result.
    out.close();
    return out.good();
}

}  // namespace pilot
