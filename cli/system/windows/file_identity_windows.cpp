#include "file_identity.h"

#include <io.h>
#include <windows.h>

#include <cstring>

namespace wendlet::cli {

// The volume's serial number would be the natural other half of a file's
// number, but Wine gives none for the standard handles that a Linux shell's
// redirection hands the program, while a file opened by name has one; the
// time the file was made tells two files of the same number apart as well.
std::optional<FileIdentity> regular_file_identity(int fd) {
    auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK) return std::nullopt;
    FILE_BASIC_INFO basic{};
    FILE_ID_INFO id{};
    if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) ||
        (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
        !GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id))
        return std::nullopt;
    std::uint64_t halves[2];
    static_assert(sizeof halves == sizeof id.FileId.Identifier);
    std::memcpy(halves, id.FileId.Identifier, sizeof halves);
    return FileIdentity{static_cast<std::uint64_t>(basic.CreationTime.QuadPart), halves[0] ^ halves[1]};
}

}  // namespace wendlet::cli
