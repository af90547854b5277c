/*
 * Finds how far a cursor's picture reaches below its hotspot by drawing it over black and over
 * white and scanning each result upwards for a changed pixel. Either failure, to read or to draw,
 * throws.
 */
#include "cursor_shape.h"

#include <algorithm>
#include <stdexcept>

#include "control_probe_hook.h"

namespace pilot {

namespace {

// The lowest row, counted from the top, that the cursor changes on this colour; -1 for none.
int LowestDrawnRow(HCURSOR cursor, COLORREF background) {
    static IconPixels drawn;
    if (!DrawIconPixels(cursor, drawn, background)) throw std::runtime_error("cannot draw the cursor");
    // A COLORREF keeps red in its low byte, the drawn pixels keep blue there: red 0x0000FF is
    // compared as 0xFF0000.
    const DWORD blank = RGB(GetBValue(background), GetGValue(background), GetRValue(background));
    for (LONG y = drawn.height - 1; y >= 0; --y)
        for (LONG x = 0; x < drawn.width; ++x)
            if ((drawn.pixels[y * drawn.width + x] & 0xFFFFFF) != blank) return y;
    return -1;
}

}  // namespace

int DrawnDepthBelowHotspot(HCURSOR cursor) {
    ICONINFO icon{};
    if (!GetIconInfo(cursor, &icon)) throw std::runtime_error("cannot read the cursor");
    // GetIconInfo hands over copies of the bitmaps, which the caller must delete.
    DeleteObject(icon.hbmMask);
    if (icon.hbmColor) DeleteObject(icon.hbmColor);
    // Black parts leave no trace over black, nor white parts over white, so the lower of both
    // results counts.
    const int lowest = std::max(LowestDrawnRow(cursor, RGB(0, 0, 0)), LowestDrawnRow(cursor, RGB(0xFF, 0xFF, 0xFF)));
    // Lowest row 20 with the hotspot in row 5 gives 16; a cursor that draws nothing gives -1 and
    // ends at 0.
    return std::max(0, lowest + 1 - static_cast<int>(icon.yHotspot));
}

}  // namespace pilot
