#include "user_input.h"

#include <stdexcept>

namespace user {

namespace {

// A hand holds a button or a key down for about this long.
constexpr DWORD kHoldMilliseconds = 60;

void Send(INPUT input) {
    if (SendInput(1, &input, sizeof input) != 1) throw std::runtime_error("SendInput refused an input");
}

void MouseEvent(DWORD flags, LONG x = 0, LONG y = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = x;
    input.mi.dy = y;
    input.mi.dwFlags = flags;
    Send(input);
}

void KeyEvent(WORD key, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = flags;
    Send(input);
}

const DWORD kAt = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;

// Absolute positions run from 0 to 65535 across the screen. Each event
// carries the position, so that none lands where the pointer was before.
POINT Absolute(POINT point) {
    return {MulDiv(point.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1),
            MulDiv(point.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1)};
}

POINT Middle(HWND window) {
    RECT frame{};
    if (!GetWindowRect(window, &frame)) throw std::runtime_error("no window to point at");
    return {(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
}

void ButtonAt(DWORD button, POINT point) {
    POINT absolute = Absolute(point);
    MouseEvent(kAt | button, absolute.x, absolute.y);
}

void PressAt(POINT point) {
    MoveTo(point);
    Pause(30);
    ButtonAt(MOUSEEVENTF_LEFTDOWN, point);
}

void ClickAt(POINT point) {
    PressAt(point);
    Pause(kHoldMilliseconds);
    ButtonAt(MOUSEEVENTF_LEFTUP, point);
}

}  // namespace

void Pause(DWORD milliseconds) { Sleep(milliseconds); }

void MoveTo(POINT point) {
    POINT absolute = Absolute(point);
    MouseEvent(kAt, absolute.x, absolute.y);
    for (int tries = 0; tries < 100; ++tries) {
        POINT now{};
        GetCursorPos(&now);
        if (now.x == point.x && now.y == point.y) break;
        Pause(5);
    }
}

void Click(HWND window) { ClickAt(Middle(window)); }

void RestOn(HWND window) { MoveTo(Middle(window)); }

void PressOn(HWND window) { PressAt(Middle(window)); }

void Release() {
    POINT now{};
    GetCursorPos(&now);
    ButtonAt(MOUSEEVENTF_LEFTUP, now);
}

void ClickCloseBox(HWND window) {
    TITLEBARINFO title{};
    title.cbSize = sizeof title;
    if (!GetTitleBarInfo(window, &title)) throw std::runtime_error("the window has no title bar");
    // The close box is the title bar's last button, at its right end.
    const RECT& bar = title.rcTitleBar;
    ClickAt({bar.right - GetSystemMetrics(SM_CXSIZE) / 2 - 2, (bar.top + bar.bottom) / 2});
}

void KeyDown(WORD key) { KeyEvent(key, 0); }
void KeyUp(WORD key) { KeyEvent(key, KEYEVENTF_KEYUP); }

void Key(WORD key) {
    KeyDown(key);
    Pause(kHoldMilliseconds);
    KeyUp(key);
}

void KeyWith(WORD modifier, WORD key) {
    KeyDown(modifier);
    Pause(kHoldMilliseconds);
    Key(key);
    KeyUp(modifier);
}

void Type(const std::string& ascii) {
    for (char c : ascii) {
        SHORT scan = VkKeyScanA(c);
        if (scan == -1) throw std::runtime_error(std::string("no key types ") + c);
        WORD key = LOBYTE(scan);
        if (HIBYTE(scan) & 1) KeyWith(VK_SHIFT, key);
        else Key(key);
        Pause(kHoldMilliseconds);
    }
}

}  // namespace user
