// Drives a running copy of the program from another process, as a user
// would: finds its windows, types, clicks, presses keys and reads back.
#pragma once

#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

namespace pilot {

// The ids the program gives its controls follow the order in which each
// window's description creates them, starting at 100.
namespace main_window {
inline constexpr int Label1 = 100, Label2 = 101, Label3 = 102, Edit1 = 103, Edit2 = 104, Edit3 = 105, BtnExit = 106,
                     btnAbout = 107, btnRun = 108;
}
namespace about_box {
inline constexpr int Label1 = 100, Label2 = 101, Label3 = 102, Label4 = 103, Label5 = 104, Label6 = 105,
                     Image1 = 106, btnOK = 107;
}
// The box of a message: its text, then its button.
namespace message_box {
inline constexpr int Text = 100, OK = 101;
}

// The caption of the program's message boxes.
inline constexpr const char* kTitle = "Wendlet v1.0";

// Polls cond every `every` (10 ms unless told) until it holds or the time is
// up; returns whether it held.
template <class Condition>
bool WaitUntil(Condition cond, std::chrono::milliseconds limit = std::chrono::milliseconds(10000),
               std::chrono::milliseconds every = std::chrono::milliseconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!cond()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Sleep(static_cast<DWORD>(every.count()));
    }
    return true;
}

std::string WindowText(HWND window);
void SetWindowTextTo(HWND window, const std::string& text);
std::string ClassOf(HWND window);
RECT ScreenRect(HWND window);
SIZE ClientSize(HWND window);
// The top-level windows of any process, shown or hidden.
std::vector<HWND> TopLevelWindowsOf(DWORD process_id);
// Puts text in the system's code page on the clipboard, as a program the user copied from would.
void PutOnClipboard(const std::string& ansi);
// Starts the program at path; throws if it cannot.
PROCESS_INFORMATION StartProcess(const std::string& path);


// The program, started fresh, and ended when this object goes. Its main
// window must come to the front within start_limit.
class Program {
public:
    explicit Program(const std::string& path,
                     std::chrono::milliseconds start_limit = std::chrono::milliseconds(10000));
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    HANDLE Process() const { return process_.hProcess; }
    HWND Main() const { return main_; }
    HWND Control(HWND window, int id) const { return GetDlgItem(window, id); }
    // The About box, shown or hidden.
    HWND About() const;
    // The visible message box of the program, or nullptr.
    HWND MessageBox() const;
    // The visible box of a failure that escaped a handler, or nullptr.
    HWND StopBox() const;
    // The window that has the keyboard focus inside the program.
    HWND Focus() const;
    std::vector<HWND> TopLevelWindows() const;

    bool HasEnded(std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) const;
    DWORD ExitCode() const;

private:
    PROCESS_INFORMATION process_{};
    HWND main_ = nullptr;
};

// Where the test prefix's browser and mailer record the addresses they are handed.
std::vector<std::string> RecordedLinks();

}  // namespace pilot
