// The pointer trace of one program, for a test to print when it fails: it
// hooks the program's thread so that the program writes what it was told
// beside what the test sent and read back, and prints it all in time order
// with the windows named.
#pragma once

#include <windows.h>

#include <map>
#include <ostream>
#include <string>

namespace pilot {

class PointerTraceSession {
public:
    // Opens the log and hooks the thread that owns window.
    explicit PointerTraceSession(HWND window);
    ~PointerTraceSession();
    PointerTraceSession(const PointerTraceSession&) = delete;
    PointerTraceSession& operator=(const PointerTraceSession&) = delete;

    // Names a window in what Print writes.
    void Name(HWND window, std::string name) { names_[window] = std::move(name); }
    // Writes the records since the session began, one a line, the last `most` of them.
    void Print(std::ostream& out, std::size_t most) const;

private:
    std::string NameOf(UINT64 window) const;

    HHOOK retrieved_ = nullptr, handled_ = nullptr;
    LONGLONG began_ = 0;
    std::map<HWND, std::string> names_;
};

}  // namespace pilot
