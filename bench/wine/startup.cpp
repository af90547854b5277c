/*
 * Starts a program, times it until its window is usable, then closes it and insists on exit code
 * 0. The clock starts before the process is created and is read before the closing, so the
 * shutdown is not counted. Each start has a StartedProcess of its own, whose destructor ends the
 * program if a step throws, so a failed run does not leave it open.
 */
#include "startup.h"

#include <chrono>
#include <stdexcept>

#include "drawn.h"
#include "pilot.h"

namespace winbench {
namespace {

using std::chrono::milliseconds;
// Fine enough for start-ups of tens of milliseconds, coarse enough to leave
// the machine to the program.
constexpr milliseconds kPoll{1};
// Applies to each wait separately, not to a whole start.
constexpr milliseconds kLimit{10000};

// Owns both handles of the process, hence no copying: a copy would close them twice.
class StartedProcess {
public:
    explicit StartedProcess(const std::string& path) : info_(pilot::StartProcess(path)) {}
    ~StartedProcess() {
        // A wait of zero only asks whether the process has already ended, as it has after a normal
        // close.
        if (WaitForSingleObject(info_.hProcess, 0) != WAIT_OBJECT_0) {
            TerminateProcess(info_.hProcess, 1);
            // Termination is only requested by the call above, so this gives it up to five seconds
            // to take effect.
            WaitForSingleObject(info_.hProcess, 5000);
        }
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }
    StartedProcess(const StartedProcess&) = delete;
    StartedProcess& operator=(const StartedProcess&) = delete;

    HANDLE Handle() const { return info_.hProcess; }
    DWORD Id() const { return info_.dwProcessId; }

private:
    PROCESS_INFORMATION info_;
};

HWND ShownMainWindow(DWORD process_id, const std::string& window_class) {
    for (HWND window : pilot::TopLevelWindowsOf(process_id))
        if (IsWindowVisible(window) && !GetWindow(window, GW_OWNER) && pilot::ClassOf(window) == window_class)
            return window;
    // Null means not yet, and the caller polls again.
    return nullptr;
}

void CloseAndWait(const StartedProcess& process, HWND window, const std::string& path) {
    PostMessageA(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.Handle(), static_cast<DWORD>(kLimit.count())) != WAIT_OBJECT_0)
        throw std::runtime_error(path + " did not end after WM_CLOSE");
    // STILL_ACTIVE is not zero, so if the exit code cannot be read, the run counts as failed.
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process.Handle(), &code);
    if (code != 0) throw std::runtime_error(path + " ended with exit code " + std::to_string(code));
}

}  // namespace

double TimeStartUp(const std::string& path, const std::string& window_class) {
    Stopwatch clock;
    StartedProcess process(path);
    HWND window = nullptr;
    // The condition also stores the handle, so window is valid once the wait succeeds.
    if (!pilot::WaitUntil([&] { return (window = ShownMainWindow(process.Id(), window_class)) != nullptr; }, kLimit,
                          kPoll))
        throw std::runtime_error("the main window of " + path + " did not appear");
    // Idle: its message loop has run out of work at least once.
    if (WaitForInputIdle(process.Handle(), static_cast<DWORD>(kLimit.count())) != 0)
        throw std::runtime_error(path + " did not become idle");
    WaitUntilDrawn(window, "the main window of " + path);
    double elapsed = clock.Milliseconds();
    CloseAndWait(process, window, path);
    return elapsed;
}

StartUpTimes TimeStartUps(const std::string& ours, const std::string& bare, int runs) {
    // These must equal the class names the two programs register; with another name the wait runs
    // to its limit and throws.
    const char ours_class[] = "WendletForm", bare_class[] = "BareWindow";
    // The times are dropped, but a program that fails to start or close still throws here.
    TimeStartUp(ours, ours_class);
    TimeStartUp(bare, bare_class);
    StartUpTimes times;
    for (int run = 0; run < runs; ++run) {
        times.ours.runs.push_back(TimeStartUp(ours, ours_class));
        times.bare.runs.push_back(TimeStartUp(bare, bare_class));
    }
    return times;
}

}  // namespace winbench
