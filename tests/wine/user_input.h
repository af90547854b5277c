// Input as a user gives it: through the system's input queue (SendInput),
// so that the double-click logic, the focus and the dialog keys all apply,
// at a user's pace.
#pragma once

#include <windows.h>

#include <chrono>
#include <string>

namespace user {

// A move that is done: when its first input went out, before which the
// program under test cannot have seen the pointer rest there; when its last
// one went out, by which it has (a move sent again restarts what it times
// unless its queue merges the input sent again into one move to where the
// pointer already was); and how often it had to be sent again before the
// pointer stayed.
struct Arrival {
    std::chrono::steady_clock::time_point first_sent, sent;
    int resends;
};

// Moves the pointer to the middle of the window, then presses and releases the left button.
void Click(HWND window);
// Moves the pointer to the middle of the window in one jump, as a tap, a
// remote screen or a program moves it, and leaves it resting there.
Arrival RestOn(HWND window);
// Moves the pointer from where it is to the middle of the window in several
// moves that shrink as they near it, as a hand comes to rest.
Arrival ComeToRestOn(HWND window);
// Presses the left button in the middle of the window and holds it down.
void PressOn(HWND window);
// Moves the pointer, the button held or not, to a point of the screen.
Arrival MoveTo(POINT point);
// Clicks the window's title bar left of its buttons, which activates the
// window and leaves the focus inside it alone.
void ClickTitleBar(HWND window);
// Releases the left button where the pointer is.
void Release();
// Clicks the close box in the window's title bar.
void ClickCloseBox(HWND window);
// Presses and releases a key; it goes to whatever window has the focus.
void Key(WORD key);
void KeyDown(WORD key);
void KeyUp(WORD key);
// Presses key while modifier (such as VK_SHIFT or VK_CONTROL) is held.
void KeyWith(WORD modifier, WORD key);
// Types printable ASCII text key by key, with Shift where the layout needs it.
void Type(const std::string& ascii);
// Waits as long as a user takes between two steps.
void Pause(DWORD milliseconds);

}  // namespace user
