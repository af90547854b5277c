#include "system_io.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>
#include <system_error>

#include "console_windows.h"
#include "missing_streams_windows.h"
#include "wide_text_windows.h"
#include "windows_errno.h"

namespace wendlet::cli {
namespace {

// The C runtime moves at most UINT_MAX bytes in one call.
unsigned int call_size(std::size_t n) { return n > UINT_MAX ? UINT_MAX : static_cast<unsigned int>(n); }

// Fails at once for anything but a pipe.
bool is_nowait_pipe(HANDLE handle) {
    DWORD state = 0;
    return GetNamedPipeHandleState(handle, &state, nullptr, nullptr, nullptr, nullptr, 0) && (state & PIPE_NOWAIT);
}

// A pipe in PIPE_NOWAIT mode takes nothing of a write larger than its room
// (so Wine does), so ever smaller parts are tried; -1 and EAGAIN when not a
// byte fits. The C runtime cannot be used there: it fails without saying
// how much of a large write went out before.
std::ptrdiff_t write_what_fits(HANDLE pipe, const char* bytes, std::size_t n) {
    for (DWORD part = call_size(n); part > 0; part /= 2) {
        DWORD written = 0;
        if (!WriteFile(pipe, bytes, part, &written, nullptr)) {
            errno = errno_for(GetLastError());
            return -1;
        }
        if (written > 0) return static_cast<std::ptrdiff_t>(written);
    }
    errno = EAGAIN;
    return -1;
}

// The reason a failed write to a pipe gives when its reader has gone.
bool reader_gone(DWORD error, HANDLE handle) {
    return errno_for(error) == EPIPE || (error == ERROR_SUCCESS && GetFileType(handle) == FILE_TYPE_PIPE);
}

}  // namespace

void prepare_standard_streams() {
    open_missing_standard_streams();
    // Text mode would turn LF into CRLF on the way out and end the input at a Ctrl+Z.
    for (int fd : {kStandardInput, kStandardOutput, kStandardError}) {
        if (_setmode(fd, _O_BINARY) < 0) throw std::system_error(errno, std::generic_category(), "_setmode");
    }
    find_console_streams();
}

int open_for_reading(const char* path) {
    std::optional<std::wstring> wide = wide_from_utf8(path);
    if (!wide) {
        // No file has a name that is not text.
        errno = ENOENT;
        return -1;
    }
    return _wopen(wide->c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

void close_descriptor(int fd) { _close(fd); }

std::ptrdiff_t read_bytes(int fd, char* into, std::size_t room) {
    if (ConsoleInput* console = console_input(fd)) return console->read(into, room);
    int got = _read(fd, into, call_size(room));
    // A pipe in PIPE_NOWAIT mode that holds nothing fails so; its writer is still there.
    if (got < 0 && _doserrno == ERROR_NO_DATA && is_nowait_pipe(reinterpret_cast<HANDLE>(_get_osfhandle(fd))))
        errno = EAGAIN;
    return got;
}

std::ptrdiff_t write_bytes(int fd, const char* bytes, std::size_t n) {
    if (ConsoleOutput* console = console_output(fd)) {
        return console->write({bytes, n}) ? static_cast<std::ptrdiff_t>(n) : -1;
    }
    auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (is_nowait_pipe(handle)) return write_what_fits(handle, bytes, n);
    // Wine fails a write to a Linux pipe whose reader has gone without
    // giving a reason, so that no reason given is told apart from a stale one.
    SetLastError(ERROR_SUCCESS);
    int written = _write(fd, bytes, call_size(n));
    // The C runtime tells a pipe whose reader has gone as EINVAL, which
    // would blame the filter; POSIX says EPIPE.
    if (written < 0 && reader_gone(_doserrno, handle)) errno = EPIPE;
    return written;
}

bool finish_writing(int fd) {
    ConsoleOutput* console = console_output(fd);
    return !console || console->finish();
}

std::optional<std::uint64_t> regular_file_position(int fd) {
    struct _stati64 info {};
    // A failing stat shows again in the first read, with its reason.
    if (_fstati64(fd, &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) return std::nullopt;
    __int64 position = _lseeki64(fd, 0, SEEK_CUR);
    if (position < 0) return std::nullopt;
    return static_cast<std::uint64_t>(position);
}

bool seek_to(int fd, std::uint64_t offset) { return _lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) >= 0; }

// An anonymous pipe has no name to be opened again by.
int open_pipe_nonblocking(int) { return -1; }

// A pipe's size is its creator's choice on Windows.
void widen_pipe(int) {}

std::string temporary_folder() {
    char folder[MAX_PATH + 1];
    DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length >= sizeof folder)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "GetTempPath");
    // Named without its closing backslash, as TMP names it.
    if (length > 3 && folder[length - 1] == '\\') --length;
    return {folder, length};
}

int create_temporary_file(const std::string& folder) {
    // _O_TEMPORARY opens with FILE_FLAG_DELETE_ON_CLOSE, which the system
    // honours when the process ends in any way.
    std::string stem = folder + "\\wendlet-cli-" + std::to_string(GetCurrentProcessId()) + "-";
    for (unsigned attempt = 0;; ++attempt) {
        std::string path = stem + std::to_string(attempt) + ".tmp";
        int fd = _open(path.c_str(), _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY | _O_NOINHERIT | _O_TEMPORARY | _O_SHORT_LIVED,
                       _S_IREAD | _S_IWRITE);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
}

}  // namespace wendlet::cli
