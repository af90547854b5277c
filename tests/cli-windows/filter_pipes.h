// The filter at the far end of three anonymous pipes, whether it runs in a
// child process or in this one. The pipes block, so the input is fed and
// standard error drained by threads of their own while this one reads
// standard output.
#pragma once

#include <windows.h>

#include <functional>
#include <future>
#include <string>
#include <utility>

#include "cli_process.h"

[[noreturn]] void fail(const char* what, DWORD error = GetLastError());

class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Handle& operator=(Handle&&) = delete;
    ~Handle() { close(); }

    HANDLE get() const { return handle_; }
    // Hands the handle over to an owner that closes it.
    HANDLE release() { return std::exchange(handle_, nullptr); }
    void close() {
        if (handle_) CloseHandle(handle_);
        handle_ = nullptr;
    }

private:
    HANDLE handle_ = nullptr;
};

// The filter's ends of its standard streams; the filter closes each once it
// is done with it, so that the far end sees it end.
struct FilterEnds {
    Handle in;
    Handle out;
    Handle err;
};

// Starts the filter on its ends; the future gives its exit status once it has ended.
using StartFilter = std::function<std::future<int>(FilterEnds)>;

// Runs the filter that start starts: feeds it input, gathers what it writes
// and waits for its exit status.
CliRun exchange(const StartFilter& start, const std::string& input, StandardOutput output);
