#include "windows_errno.h"

#include <cerrno>

namespace wendlet::cli {

int errno_for(DWORD error) {
    switch (error) {
    case ERROR_INVALID_HANDLE:
    // A handle that lacks the access asked for is a descriptor not open for it.
    case ERROR_ACCESS_DENIED: return EBADF;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return EPIPE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    default: return EIO;
    }
}

bool fail_with_last_error() {
    errno = errno_for(GetLastError());
    return false;
}

}  // namespace wendlet::cli
