// Where a hint goes: measured from the cursor's masks, and placed by the
// layer itself as the hint window shows, so that no coordinate passes
// through a word and the window shows nowhere else first.
#include "HintPlacement.h"

#include <algorithm>
#include <vector>

#include "Handles.h"

namespace {

// A bitmap's rows, top first, as 32-bit pixels (bits == 32) or as 1-bit ones
// packed in rows of whole 32-bit words (bits == 1).
std::vector<DWORD> ReadRows(HBITMAP bitmap, int width, int height, WORD bits) {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = width;
    info.header.biHeight = -height;
    info.header.biPlanes = 1;
    info.header.biBitCount = bits;
    info.header.biCompression = BI_RGB;
    const int words_per_row = bits == 1 ? (width + 31) / 32 : width;
    std::vector<DWORD> rows(static_cast<std::size_t>(words_per_row) * height);
    HDC screen = GetDC(nullptr);
    const int read = GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), rows.data(),
                               reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (read != height) rows.clear();
    return rows;
}

bool MaskBit(const std::vector<DWORD>& mask, int width, int x, int y) {
    const auto* row = reinterpret_cast<const BYTE*>(mask.data() + static_cast<std::size_t>(y) * ((width + 31) / 32));
    return row[x / 8] & (0x80 >> (x % 8));
}

}  // namespace

int CursorDepthBelowHotspot(HCURSOR cursor) noexcept {
    const int cell = GetSystemMetrics(SM_CYCURSOR);
    ICONINFO icon{};
    if (!cursor || !GetIconInfo(cursor, &icon)) return cell;
    // GetIconInfo hands over copies of the cursor's bitmaps, which are ours to free.
    const TBitmapHandle mask_owner(icon.hbmMask), colour_owner(icon.hbmColor);
    BITMAP mask_size{};
    if (!GetObjectA(icon.hbmMask, sizeof mask_size, &mask_size)) return cell;
    const int width = mask_size.bmWidth;
    // Without colour, the AND mask lies over the XOR mask in one bitmap twice as high.
    const int height = icon.hbmColor ? mask_size.bmHeight : mask_size.bmHeight / 2;
    const std::vector<DWORD> mask = ReadRows(icon.hbmMask, width, mask_size.bmHeight, 1);
    const std::vector<DWORD> colour = icon.hbmColor ? ReadRows(icon.hbmColor, width, height, 32) : std::vector<DWORD>{};
    if (mask.empty() || (icon.hbmColor && colour.empty())) return cell;
    const bool alpha = std::any_of(colour.begin(), colour.end(), [](DWORD pixel) { return pixel >> 24; });
    // A pixel is drawn where the AND mask keeps nothing of the screen or the
    // XOR part changes it; with alpha, where it is not fully transparent.
    auto drawn = [&](int x, int y) {
        if (icon.hbmColor) {
            const DWORD pixel = colour[static_cast<std::size_t>(y) * width + x];
            return alpha ? (pixel >> 24) != 0 : !MaskBit(mask, width, x, y) || (pixel & 0xFFFFFF) != 0;
        }
        return !MaskBit(mask, width, x, y) || MaskBit(mask, width, x, y + height);
    };
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x)
            if (drawn(x, y)) return std::max(0, y + 1 - static_cast<int>(icon.yHotspot));
    return 0;
}

namespace {

// The hint being shown and where it belongs: one at a time in the program,
// as only the form in front shows one.
struct Anchor {
    HWND window;
    POINT pointer;
    int below;
};
Anchor shown{};
WNDPROC system_hint_procedure = nullptr;

POINT PlaceInWorkArea(const Anchor& anchor, SIZE size) noexcept {
    POINT place{anchor.pointer.x, anchor.pointer.y + anchor.below};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoA(MonitorFromPoint(anchor.pointer, MONITOR_DEFAULTTONEAREST), &monitor)) return place;
    const RECT& work = monitor.rcWork;
    if (place.y + size.cy > work.bottom) place.y = anchor.pointer.y - size.cy;
    place.x = std::max(work.left, std::min(place.x, work.right - size.cx));
    place.y = std::max(work.top, std::min(place.y, work.bottom - size.cy));
    return place;
}

// Each placing of the shown hint goes where it belongs before it takes
// effect, whatever the hint window made of the tracking position (Wine's
// reads its words as unsigned, which takes a point left of or above the main
// screen to its far side): so it never shows anywhere else first.
LRESULT CALLBACK PlaceBeforeShown(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_WINDOWPOSCHANGING && window == shown.window) {
        auto& position = *reinterpret_cast<WINDOWPOS*>(lparam);
        if (!(position.flags & SWP_HIDEWINDOW)) {
            SIZE size{position.cx, position.cy};
            RECT frame{};
            if ((position.flags & SWP_NOSIZE) && GetWindowRect(window, &frame))
                size = {frame.right - frame.left, frame.bottom - frame.top};
            const POINT place = PlaceInWorkArea(shown, size);
            position.x = place.x;
            position.y = place.y;
            position.flags &= ~SWP_NOMOVE;
        }
    }
    return CallWindowProcA(system_hint_procedure, window, message, wparam, lparam);
}

}  // namespace

bool TakeOverHintPlacement(HWND window) noexcept {
    WNDPROC previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PlaceBeforeShown)));
    if (!previous) return false;
    // Every hint window is of the same class, with the same procedure.
    system_hint_procedure = previous;
    return true;
}

void ShowTrackedHint(HWND window, TOOLINFOA& tool, POINT pointer, int below) noexcept {
    shown = {window, pointer, below};
    // Only a start: the window is placed as it shows.
    SendMessageA(window, TTM_TRACKPOSITION, 0,
                 MAKELPARAM(std::max<LONG>(0, pointer.x), std::max<LONG>(0, pointer.y + below)));
    SendMessageA(window, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}
