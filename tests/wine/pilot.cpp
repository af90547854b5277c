/*
 * Starts the program as a separate process, finds its windows and reads or sets their text.
 * Windows are told apart by class, owner and caption, and looked up afresh on each call, so a
 * caller polls until the one it expects is there; the main window's handle is kept. Constructing a
 * Program ends with that window in front, and destroying one terminates the process if it still
 * runs.
 */
#include "pilot.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>

namespace pilot {

std::string WindowText(HWND window) {
    auto length = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
    // The size given to WM_GETTEXT includes the terminating zero, its reply does not: "abc" needs
    // 4 bytes and returns 3. Cutting to the reply drops the zero.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    auto copied = SendMessageA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

void SetWindowTextTo(HWND window, const std::string& text) {
    // Sent as a message because SetWindowText cannot change a control of another process. The text
    // ends at its first zero byte.
    SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

RECT ScreenRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

SIZE ClientSize(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return {rect.right, rect.bottom};
}

void PutOnClipboard(const std::string& ansi) {
    // The clipboard wants movable memory, and CF_TEXT ends with a zero byte.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, ansi.size() + 1);
    if (!memory) throw std::runtime_error("no memory for the clipboard");
    char* text = static_cast<char*>(GlobalLock(memory));
    std::copy(ansi.begin(), ansi.end(), text);
    text[ansi.size()] = '\0';
    GlobalUnlock(memory);
    if (!OpenClipboard(nullptr)) {
        GlobalFree(memory);
        throw std::runtime_error("cannot open the clipboard");
    }
    EmptyClipboard();
    // Once set, the memory belongs to the clipboard.
    const bool set = SetClipboardData(CF_TEXT, memory) != nullptr;
    CloseClipboard();
    if (!set) {
        // A refused block still belongs to this function.
        GlobalFree(memory);
        throw std::runtime_error("cannot put the text on the clipboard");
    }
}

PROCESS_INFORMATION StartProcess(const std::string& path) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // The quotes keep a path with spaces together as one argument.
    std::string command = "\"" + path + "\"";
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        throw std::runtime_error("cannot start " + path + " (error " + std::to_string(GetLastError()) + ")");
    return process;
}

Program::Program(const std::string& path, std::chrono::milliseconds start_limit) : process_(StartProcess(path)) {
    // The first visible form without an owner is taken as the main window; the About box and
    // message boxes have it as their owner. The result is left in main_, which stays null when
    // time runs out.
    WaitUntil([&] {
        for (HWND window : TopLevelWindows())
            if (ClassOf(window) == "WendletForm" && IsWindowVisible(window) && !GetWindow(window, GW_OWNER)) {
                main_ = window;
                return true;
            }
        return false;
    }, start_limit);
    if (!main_) throw std::runtime_error("the main window of " + path + " did not appear");
    // A user acts once the window is in front and the program waits for input.
    if (!WaitUntil([&] { return GetForegroundWindow() == main_; }, start_limit))
        throw std::runtime_error("the main window of " + path + " did not come to the front");
    WaitForInputIdle(process_.hProcess, static_cast<DWORD>(start_limit.count()));
}

Program::~Program() {
    if (!HasEnded(std::chrono::milliseconds(0))) {
        TerminateProcess(process_.hProcess, 1);
        // TerminateProcess returns before the process is gone, so wait for its end, up to 5
        // seconds.
        WaitForSingleObject(process_.hProcess, 5000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

namespace {

struct WindowSearch {
    DWORD process_id;
    std::vector<HWND> windows;
};

BOOL CALLBACK CollectWindowOfProcess(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<WindowSearch*>(context);
    DWORD owner_process = 0;
    GetWindowThreadProcessId(window, &owner_process);
    if (owner_process == search->process_id) search->windows.push_back(window);
    // TRUE keeps the enumeration going to the last window.
    return TRUE;
}

}  // namespace

std::vector<HWND> TopLevelWindowsOf(DWORD process_id) {
    WindowSearch search{process_id, {}};
    EnumWindows(CollectWindowOfProcess, reinterpret_cast<LPARAM>(&search));
    return search.windows;
}

std::vector<HWND> Program::TopLevelWindows() const { return TopLevelWindowsOf(process_.dwProcessId); }

// The About box and a message box are both forms owned by the main window;
// a message box has the title as its caption.
HWND Program::About() const {
    for (HWND window : TopLevelWindows())
        if (ClassOf(window) == "WendletForm" && GetWindow(window, GW_OWNER) == main_ && WindowText(window) != kTitle)
            return window;
    return nullptr;
}

HWND Program::MessageBox() const {
    for (HWND window : TopLevelWindows())
        if (ClassOf(window) == "WendletForm" && GetWindow(window, GW_OWNER) == main_ && IsWindowVisible(window) &&
            WindowText(window) == kTitle)
            return window;
    return nullptr;
}

// #32770 is the window class of the system's own dialogs, which sets this box apart from the
// program's forms.
HWND Program::StopBox() const {
    for (HWND window : TopLevelWindows())
        if (ClassOf(window) == "#32770" && IsWindowVisible(window)) return window;
    return nullptr;
}

// GetFocus sees only the caller's own thread, so the program's first thread is asked about
// instead. The result is null when no window there has the focus.
HWND Program::Focus() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(process_.dwThreadId, &info);
    return info.hwndFocus;
}

bool Program::HasEnded(std::chrono::milliseconds limit) const {
    return WaitForSingleObject(process_.hProcess, static_cast<DWORD>(limit.count())) == WAIT_OBJECT_0;
}

DWORD Program::ExitCode() const {
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

std::vector<std::string> RecordedLinks() {
    std::vector<std::string> links;
    const char* log = getenv("WENDLET_LINK_LOG");
    if (!log) return links;
    // Wine by default maps drive Z: to the root of the Unix file system, so a Unix path in the
    // variable becomes one that a Windows process can open.
    std::string path = std::string("Z:") + log;
    std::ifstream file(path, std::ios::binary);
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        links.push_back(line);
    }
    return links;
}

}  // namespace pilot
