// What shows that a regular file was written to: any write moves its size or
// its times. The change time cannot be set back by hand, unlike the
// modification time, so a rewrite of the same size is seen even when the
// writer restores the latter.
#pragma once

#include <cstdint>

namespace wendlet::cli {

struct FileState {
    std::uint64_t size;
    // In the system's own units, compared only with each other.
    std::int64_t modified;
    std::int64_t changed;

    bool operator==(const FileState&) const = default;
};

// Throws std::system_error with the system's reason.
FileState file_state(int fd);

}  // namespace wendlet::cli
