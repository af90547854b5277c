/*
 * Runs inside the program's thread: the hook procedure recognises the registered request as it
 * leaves the queue, gathers the requested data and sends it back before the message goes on. Every
 * reply has the fixed size of its kind, even when there is nothing to report.
 */
#include "control_probe_hook.h"

namespace {

// WM_COPYDATA has to be sent, not posted: data may point to a caller's local, which must live
// until the receiver has copied it.
void Reply(HWND reply, HWND window, ProbeKind kind, const void* data, DWORD size) {
    COPYDATASTRUCT copy{static_cast<ULONG_PTR>(kind), size, const_cast<void*>(data)};
    SendMessageA(reply, WM_COPYDATA, reinterpret_cast<WPARAM>(window), reinterpret_cast<LPARAM>(&copy));
}

void Answer(HWND window, HWND reply, ProbeKind kind) {
    switch (kind) {
    case kProbeFont: {
        LOGFONTA font{};
        auto handle = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
        if (!handle || !GetObjectA(handle, sizeof font, &font)) font = LOGFONTA{};
        Reply(reply, window, kind, &font, sizeof font);
        break;
    }
    case kProbeHandCursor: {
        // GetCursor reports the calling thread's cursor, hence the need to run here. System
        // cursors are shared, so comparing handles is enough.
        BOOL hand = GetCursor() == LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND));
        Reply(reply, window, kind, &hand, sizeof hand);
        break;
    }
    case kProbeBigIcon:
    case kProbeSmallIcon: {
        static IconPixels icon;
        auto handle = reinterpret_cast<HICON>(
            SendMessageA(window, WM_GETICON, kind == kProbeBigIcon ? ICON_BIG : ICON_SMALL, 0));
        // Zero dimensions mean no usable icon; the pixels then carry no meaning.
        if (!DrawIconPixels(handle, icon)) icon.width = icon.height = 0;
        Reply(reply, window, kind, &icon, sizeof icon);
        break;
    }
    }
}

}  // namespace

bool DrawIconPixels(HICON icon, IconPixels& pixels, COLORREF background) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return false;
    BITMAP mask{};
    GetObjectA(info.hbmMask, sizeof mask, &mask);
    // A monochrome icon has no colour bitmap and stacks two masks in one, so a 32 x 64 mask means
    // a 32 x 32 icon.
    const LONG width = mask.bmWidth, height = info.hbmColor ? mask.bmHeight : mask.bmHeight / 2;
    // GetIconInfo creates these bitmaps for the caller, who must delete them.
    DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (width <= 0 || height <= 0 || width > 64 || height > 64) return false;

    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    // A negative height makes the rows run from the top down.
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP target = CreateDIBSection(screen, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(dc, target);
    RECT all{0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    DrawIconEx(dc, 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
    // GDI may batch drawing, so it must be flushed before bits is read directly.
    GdiFlush();
    pixels.width = width;
    pixels.height = height;
    // Rows are packed at the icon's own width, not at 64: pixel (x, y) is at y * width + x. A 32 x
    // 32 icon fills 4096 bytes, and 64 x 64 fills the array exactly.
    CopyMemory(pixels.pixels, bits, static_cast<SIZE_T>(width) * height * 4);
    SelectObject(dc, previous);
    DeleteObject(target);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return true;
}

extern "C" LRESULT CALLBACK ControlProbeHook(int code, WPARAM removal, LPARAM message) {
    static const UINT request = RegisterWindowMessageA(kControlProbeRequest);
    const auto* posted = reinterpret_cast<const MSG*>(message);
    // Requiring PM_REMOVE avoids a second answer when the program first peeks at the message and
    // leaves it queued.
    if (code == HC_ACTION && removal == PM_REMOVE && posted->message == request)
        Answer(posted->hwnd, reinterpret_cast<HWND>(posted->wParam), static_cast<ProbeKind>(posted->lParam));
    return CallNextHookEx(nullptr, code, removal, message);
}
