/*
 * Keeps a plain window alive on a thread of its own, so that it can take the foreground. The
 * constructor starts the thread and waits on an event; Run stores the thread id and the window
 * before it signals, so both can be read afterwards without a lock. The destructor ends the
 * message loop and joins.
 */
#include "other_window.h"

#include <stdexcept>

#include "pilot.h"
#include "user_input.h"

namespace pilot {

namespace {

const char kClass[] = "WendletTestOtherProgram";

void RegisterClassOnce() {
    // Initialised once per process, as registering the same class name again would fail.
    static const ATOM atom = [] {
        WNDCLASSA window_class{};
        window_class.lpfnWndProc = DefWindowProcA;
        window_class.hInstance = GetModuleHandleA(nullptr);
        window_class.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        window_class.lpszClassName = kClass;
        return RegisterClassA(&window_class);
    }();
    if (!atom) throw std::runtime_error("cannot register the other program's window class");
}

}  // namespace

OtherWindow::OtherWindow() {
    RegisterClassOnce();
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!ready) throw std::runtime_error("cannot create an event");
    thread_ = std::thread([this, ready] { Run(ready); });
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
    if (!window_) {
        // A std::thread that is destroyed while joinable ends the process, so join before
        // throwing.
        thread_.join();
        throw std::runtime_error("cannot create the other program's window");
    }
}

void OtherWindow::Run(HANDLE ready) {
    thread_id_ = GetCurrentThreadId();
    window_ = CreateWindowExA(0, kClass, "Another program", WS_OVERLAPPEDWINDOW, 10, 10, 220, 120, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    // Shown behind the program under test: the test chooses when it comes to the front.
    if (window_) ShowWindow(window_, SW_SHOWNOACTIVATE);
    // Signalled on failure too, or the constructor would wait forever.
    SetEvent(ready);
    if (!window_) return;
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // Only the thread that created a window can destroy it.
    DestroyWindow(window_);
}

OtherWindow::~OtherWindow() {
    PostThreadMessageA(thread_id_, WM_QUIT, 0, 0);
    thread_.join();
}

void OtherWindow::Activate() const {
    user::Click(window_);
    if (!WaitUntil([&] { return GetForegroundWindow() == window_; }))
        throw std::runtime_error("the other program's window did not come to the front");
}

}  // namespace pilot
