#include <io.h>

#include <optional>

#include "console_windows.h"
#include "system_io.h"

namespace wendlet::cli {
namespace {

// The process's own standard streams, which live as long as it does.
std::optional<ConsoleInput> console_in;
std::optional<ConsoleOutput> console_out;
std::optional<ConsoleOutput> console_err;

// The descriptor's handle when it is a console.
std::optional<HANDLE> console_of(int fd) {
    auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    DWORD mode;
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) return std::nullopt;
    return handle;
}

}  // namespace

void find_console_streams() {
    if (auto handle = console_of(kStandardInput)) console_in.emplace(*handle);
    if (auto handle = console_of(kStandardOutput)) console_out.emplace(*handle);
    if (auto handle = console_of(kStandardError)) console_err.emplace(*handle);
}

ConsoleInput* console_input(int fd) { return fd == kStandardInput && console_in ? &*console_in : nullptr; }

ConsoleOutput* console_output(int fd) {
    if (fd == kStandardOutput && console_out) return &*console_out;
    if (fd == kStandardError && console_err) return &*console_err;
    return nullptr;
}

}  // namespace wendlet::cli
