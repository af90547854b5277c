#include "user_input.h"

#include <cmath>
#include <stdexcept>

#include "pointer_trace.h"

namespace user {

namespace {

// A hand holds a button or a key down for about this long.
constexpr DWORD kHoldMilliseconds = 60;
// A hand coming to rest: so many moves, so far apart.
constexpr int kRestingMoves = 8;
constexpr DWORD kRestingMoveMilliseconds = 15;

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

using Clock = std::chrono::steady_clock;

// Returns the time just before the input went out.
Clock::time_point ButtonAt(DWORD button, POINT point) {
    POINT absolute = Absolute(point);
    pointer_trace::Record sending{};
    sending.kind = pointer_trace::kSent;
    sending.message = button;
    sending.point = point;
    sending.message_time = GetTickCount();
    pointer_trace::Note(sending);
    const auto sent = Clock::now();
    MouseEvent(kAt | button, absolute.x, absolute.y);
    return sent;
}

bool PointerAt(POINT point) {
    // The trace holds each place the pointer is read at, once.
    static POINT last{-1, -1};
    POINT now{};
    if (!GetCursorPos(&now)) return false;
    if (now.x != last.x || now.y != last.y) pointer_trace::Note(pointer_trace::kTestCursor, now);
    last = now;
    return now.x == point.x && now.y == point.y;
}

// One move, done once the pointer is reported there; returns when it went out.
Clock::time_point Move(POINT point) {
    const auto sent = ButtonAt(0, point);
    for (int tries = 0; tries < 100 && !PointerAt(point); ++tries) Pause(5);
    return sent;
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

// Under Wine a move from this process can leave Wine's own record of the
// pointer at the place it left, while the screen shows it at the new one: a
// late event of the display reports the old place. The program under test is
// then told of a move back that never happened, and a later move to that
// place would change nothing. GetCursorPos reads the record for 100 ms after
// it changes and the screen after that, so the move is done once both have
// said the point for a while; when the record falls back, it is set again,
// by way of a pixel aside so that it changes even where it holds the point.
// A move sent again mostly restarts what the program times from the
// pointer's rest, so the arrival names the first send and the last one.
Arrival MoveTo(POINT point) {
    constexpr auto kAgreeing = std::chrono::milliseconds(150);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    const auto first_sent = Move(point);
    Arrival arrival{first_sent, first_sent, 0};
    auto agreeing_since = Clock::now();
    while (Clock::now() - agreeing_since < kAgreeing) {
        if (Clock::now() > deadline) throw std::runtime_error("the pointer does not stay where it was moved");
        if (!PointerAt(point)) {
            Move({point.x + 1, point.y});
            arrival.sent = Move(point);
            ++arrival.resends;
            agreeing_since = Clock::now();
        }
        Pause(5);
    }
    return arrival;
}

void Click(HWND window) { ClickAt(Middle(window)); }

Arrival RestOn(HWND window) { return MoveTo(Middle(window)); }

Arrival ComeToRestOn(HWND window) {
    POINT from{};
    if (!GetCursorPos(&from)) throw std::runtime_error("no pointer to move");
    const POINT to = Middle(window);
    for (int move = 1; move < kRestingMoves; ++move) {
        // The share of the way covered grows ever more slowly, reaching all of it at the last move.
        const double left = static_cast<double>(kRestingMoves - move) / kRestingMoves;
        const double share = 1.0 - left * left;
        Move({from.x + std::lround((to.x - from.x) * share), from.y + std::lround((to.y - from.y) * share)});
        Pause(kRestingMoveMilliseconds);
    }
    return MoveTo(to);
}

void PressOn(HWND window) { PressAt(Middle(window)); }

void Release() {
    POINT now{};
    GetCursorPos(&now);
    ButtonAt(MOUSEEVENTF_LEFTUP, now);
}

namespace {

RECT TitleBar(HWND window) {
    TITLEBARINFO title{};
    title.cbSize = sizeof title;
    if (!GetTitleBarInfo(window, &title)) throw std::runtime_error("the window has no title bar");
    return title.rcTitleBar;
}

}  // namespace

void ClickCloseBox(HWND window) {
    // The close box is the title bar's last button, at its right end.
    const RECT bar = TitleBar(window);
    ClickAt({bar.right - GetSystemMetrics(SM_CXSIZE) / 2 - 2, (bar.top + bar.bottom) / 2});
}

void ClickTitleBar(HWND window) {
    // A third of the way along: past the icon, short of the caption's buttons.
    const RECT bar = TitleBar(window);
    ClickAt({bar.left + (bar.right - bar.left) / 3, (bar.top + bar.bottom) / 2});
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
