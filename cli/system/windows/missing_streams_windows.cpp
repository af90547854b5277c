#include "missing_streams_windows.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <system_error>

#include "system_io.h"

namespace wendlet::cli {
namespace {

// The C runtime keeps a missing stream's descriptor with no handle (-1, or
// -2 for "no console"), or with whatever invalid one the process was handed.
bool is_missing(int fd) {
    auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || handle == reinterpret_cast<HANDLE>(-2)) return true;
    SetLastError(NO_ERROR);
    return GetFileType(handle) == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR;
}

[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

void open_missing_standard_streams() {
    for (int fd : {kStandardInput, kStandardOutput, kStandardError}) {
        if (!is_missing(fd)) continue;
        int device = _open("NUL", fd == kStandardInput ? _O_WRONLY : _O_RDONLY);
        if (device < 0) fail("cannot open NUL in place of a missing standard stream");
        if (device == fd) continue;
        bool placed = _dup2(device, fd) == 0;
        int error = errno;
        _close(device);
        if (!placed) {
            errno = error;
            fail("cannot put NUL in place of a missing standard stream");
        }
    }
}

}  // namespace wendlet::cli
