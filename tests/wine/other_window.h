// A window of another program, for the tests that take the activation away
// from the program under test: a top-level window of the test's own, with a
// thread of its own that keeps its messages flowing.
#pragma once

#include <windows.h>

#include <thread>

namespace pilot {

class OtherWindow {
public:
    // A small window at the screen's top-left corner, away from the program's windows.
    OtherWindow();
    ~OtherWindow();
    OtherWindow(const OtherWindow&) = delete;
    OtherWindow& operator=(const OtherWindow&) = delete;

    HWND Handle() const { return window_; }
    // Clicks the window, as a user brings another program to the front;
    // throws unless it is then in front.
    void Activate() const;

private:
    void Run(HANDLE ready);

    HWND window_ = nullptr;
    DWORD thread_id_ = 0;
    std::thread thread_;
};

}  // namespace pilot
