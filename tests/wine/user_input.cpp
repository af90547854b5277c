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

void ClickAt(POINT point) {
    // Absolute positions run from 0 to 65535 across the screen. Each event
    // carries the position, so that none lands where the pointer was before.
    LONG x = MulDiv(point.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    LONG y = MulDiv(point.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    const DWORD at = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    MouseEvent(at, x, y);
    for (int tries = 0; tries < 100; ++tries) {
        POINT now{};
        GetCursorPos(&now);
        if (now.x == point.x && now.y == point.y) break;
        Pause(5);
    }
    Pause(30);
    MouseEvent(at | MOUSEEVENTF_LEFTDOWN, x, y);
    Pause(kHoldMilliseconds);
    MouseEvent(at | MOUSEEVENTF_LEFTUP, x, y);
}

}  // namespace

void Pause(DWORD milliseconds) { Sleep(milliseconds); }

void Click(HWND window) {
    RECT frame{};
    if (!GetWindowRect(window, &frame)) throw std::runtime_error("no window to click");
    ClickAt({(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2});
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
