// A handle that closes itself, and failures of the system's calls as exceptions.
#pragma once

#include <windows.h>

#include <system_error>
#include <utility>

[[noreturn]] inline void fail(const char* what, DWORD error = GetLastError()) {
    throw std::system_error(static_cast<int>(error), std::system_category(), what);
}

class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Handle& operator=(Handle&& other) noexcept {
        close();
        handle_ = std::exchange(other.handle_, nullptr);
        return *this;
    }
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
