// Which regular file a descriptor reads or writes, so that the filter can
// refuse to write onto its own input, as cat does.
#pragma once

#include <cstdint>
#include <optional>

namespace wendlet::cli {

struct FileIdentity {
    // The device (on Windows the time the file was made) and the file on it.
    std::uint64_t device;
    std::uint64_t file;
    bool operator==(const FileIdentity&) const = default;
};

// Nothing when fd is no regular file, or the system cannot tell.
std::optional<FileIdentity> regular_file_identity(int fd);

}  // namespace wendlet::cli
