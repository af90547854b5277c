#include "file_state.h"

#include <io.h>
#include <windows.h>

#include <cerrno>
#include <system_error>

namespace wendlet::cli {

FileState file_state(int fd) {
    auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) throw std::system_error(errno, std::generic_category(), "_get_osfhandle");
    // The C runtime's stat has whole seconds only, and its st_ctime is the creation time.
    FILE_BASIC_INFO times{};
    LARGE_INTEGER size{};
    if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &times, sizeof times) || !GetFileSizeEx(handle, &size))
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "GetFileInformationByHandleEx");
    return {static_cast<std::uint64_t>(size.QuadPart), times.LastWriteTime.QuadPart, times.ChangeTime.QuadPart};
}

}  // namespace wendlet::cli
