/*
 * Describes an open file by its size and its modification and status change times, or throws when
 * fstat fails.
 */
#include "file_state.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace wendlet::cli {
namespace {

// Widened first, so that the multiplication is done in 64 bits.
std::int64_t nanoseconds(const timespec& time) { return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec; }

}  // namespace

FileState file_state(int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0) throw std::system_error(errno, std::generic_category(), "fstat");
    return {static_cast<std::uint64_t>(info.st_size), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

}  // namespace wendlet::cli
