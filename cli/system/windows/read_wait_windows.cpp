#include "read_wait.h"

#include <io.h>
#include <windows.h>

namespace wendlet::cli {

bool read_would_wait(int fd) {
    auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) return false;
    switch (GetFileType(handle)) {
    case FILE_TYPE_PIPE: {
        DWORD available = 0;
        // A pipe whose writer has gone fails here; its read ends the input or fails.
        return !PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) || available == 0;
    }
    case FILE_TYPE_CHAR: {
        // A console's events are keys, not the line a read waits for, so a
        // console read may always wait; other devices (NUL) never do.
        DWORD mode = 0;
        return GetConsoleMode(handle, &mode) != 0;
    }
    default:
        return false;
    }
}

// A pipe in PIPE_NOWAIT mode cannot be waited on, so the wait looks again
// each millisecond: only a caller that chose that mode pays for it.
bool wait_until_readable(int fd) {
    auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    for (;;) {
        DWORD available = 0;
        // A pipe whose writer has gone fails here; its read then ends the input.
        if (!PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) || available > 0) return true;
        Sleep(1);
    }
}

bool wait_until_writable(int) {
    // The system tells no pipe's free room; the write is tried again.
    Sleep(1);
    return true;
}

}  // namespace wendlet::cli
