/*
 * Sets two hooks on the thread of a program's window and later prints what they and the test
 * logged. The constructor opens the shared log, marks the starting time and only then hooks the
 * thread; the destructor removes the hooks. Print takes a snapshot of the log, drops what is older
 * than the starting time and formats each record by its kind. Names given to windows beforehand
 * replace their raw handles in that output.
 */
#include "pointer_trace_session.h"

#include <commctrl.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "pointer_trace.h"
#include "pointer_trace_hook.h"

namespace pilot {

namespace {

// A hook on another process's thread needs the module that holds the procedure, so that the system
// can load it there. The module is looked up from the procedure's own address, and its reference
// count is left alone, so there is nothing to free afterwards.
HHOOK Hook(int kind, HOOKPROC procedure, DWORD thread) {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(procedure), &module);
    return SetWindowsHookExA(kind, procedure, module, thread);
}

// Covers the messages that Retrieved and Handled let through in the hook; one added there prints
// as "?" until it is named here too.
const char* MessageName(UINT message) {
    switch (message) {
    case WM_MOUSEMOVE: return "WM_MOUSEMOVE";
    case WM_NCMOUSEMOVE: return "WM_NCMOUSEMOVE";
    case WM_MOUSELEAVE: return "WM_MOUSELEAVE";
    case WM_NCMOUSELEAVE: return "WM_NCMOUSELEAVE";
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP: return "WM_LBUTTONUP";
    case WM_TIMER: return "WM_TIMER";
    case 0x0118: return "WM_SYSTIMER";
    case WM_NCHITTEST: return "WM_NCHITTEST";
    case WM_SETCURSOR: return "WM_SETCURSOR";
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case TTM_TRACKACTIVATE: return "TTM_TRACKACTIVATE";
    case TTM_TRACKPOSITION: return "TTM_TRACKPOSITION";
    }
    return "?";
}

}  // namespace

PointerTraceSession::PointerTraceSession(HWND window) {
    // The log must exist before the hooks do: the program looks for it once, at its first record,
    // and would write nothing for the rest of its life if it found none.
    pointer_trace::Open();
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    began_ = now.QuadPart;
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    retrieved_ = Hook(WH_GETMESSAGE, &PointerTraceRetrieved, thread);
    handled_ = Hook(WH_CALLWNDPROCRET, &PointerTraceHandled, thread);
    // The destructor does not run when a constructor throws, so a hook that was set has to be
    // removed here.
    if (!retrieved_ || !handled_) {
        if (retrieved_) UnhookWindowsHookEx(retrieved_);
        if (handled_) UnhookWindowsHookEx(handled_);
        throw std::runtime_error("cannot hook the program's thread for the pointer trace");
    }
}

PointerTraceSession::~PointerTraceSession() {
    UnhookWindowsHookEx(handled_);
    UnhookWindowsHookEx(retrieved_);
}

// Zero, as when no leave is tracked, gives "-", and a window without a name gives its handle in
// hexadecimal, such as 0x1a2b.
std::string PointerTraceSession::NameOf(UINT64 window) const {
    if (!window) return "-";
    const auto named = names_.find(reinterpret_cast<HWND>(static_cast<UINT_PTR>(window)));
    if (named != names_.end()) return named->second;
    char text[32];
    std::snprintf(text, sizeof text, "%#llx", static_cast<unsigned long long>(window));
    return text;
}

void PointerTraceSession::Print(std::ostream& out, std::size_t most) const {
    std::vector<pointer_trace::Record> records;
    std::size_t from_the_program = 0;
    for (const auto& record : pointer_trace::Records())
        if (record.ticks >= began_) {
            records.push_back(record);
            if (record.process != GetCurrentProcessId()) ++from_the_program;
        }
    // Drops the oldest: of 250 records with most at 100, the first 150 go.
    if (records.size() > most) records.erase(records.begin(), records.end() - static_cast<std::ptrdiff_t>(most));
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    out << "pointer trace, " << records.size() << " records (" << from_the_program
        << " from the program), ms since the test began:\n";
    for (const auto& record : records) {
        char line[320];
        // With a clock of 10,000,000 ticks a second, a record 25,000 ticks after the start prints
        // as 2.5.
        const double at = 1000.0 * static_cast<double>(record.ticks - began_) / static_cast<double>(frequency.QuadPart);
        const long x = record.point.x, y = record.point.y;
        switch (record.kind) {
        // In these records message holds the MOUSEEVENTF flags of the input, not a window message;
        // with neither button flag set, it prints as a plain move.
        case pointer_trace::kSent:
            std::snprintf(line, sizeof line, "%10.1f test sent %s(%ld,%ld) time %lu", at,
                          record.message & MOUSEEVENTF_LEFTDOWN ? "press "
                          : record.message & MOUSEEVENTF_LEFTUP ? "release "
                                                                : "",
                          x, y, static_cast<unsigned long>(record.message_time));
            break;
        case pointer_trace::kTestCursor:
            std::snprintf(line, sizeof line, "%10.1f test cursor (%ld,%ld)", at, x, y);
            break;
        case pointer_trace::kHintShown:
        case pointer_trace::kHintHidden:
            std::snprintf(line, sizeof line, "%10.1f test hint %s", at,
                          record.kind == pointer_trace::kHintShown ? "shown" : "hidden");
            break;
        default: {
            // WM_SETCURSOR names the window under the pointer.
            const std::string under =
                record.message == WM_SETCURSOR ? "under " + NameOf(record.wparam) : std::string();
            // A line too long for the buffer is cut short but still terminated. Answered messages
            // show zeros for pt and time, and taken ones zero for r, because the hooks have no
            // such values for them.
            std::snprintf(line, sizeof line,
                          "%10.1f prog %s %s %s %s w=%#llx l=%#llx r=%lld pt (%ld,%ld) time %lu cursor (%ld,%ld) leave of %s",
                          at, record.kind == pointer_trace::kRetrieved ? "took" : "answered",
                          MessageName(record.message), NameOf(record.window).c_str(), under.c_str(),
                          static_cast<unsigned long long>(record.wparam), static_cast<unsigned long long>(record.lparam),
                          static_cast<long long>(record.result), x, y, static_cast<unsigned long>(record.message_time),
                          record.cursor.x, record.cursor.y, NameOf(record.tracked).c_str());
            break;
        }
        }
        out << line << '\n';
    }
}

}  // namespace pilot
