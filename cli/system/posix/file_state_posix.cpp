/*
 * Takes a file's size and times from fstat, joining each time's seconds and nanoseconds into one
 * number for comparison.
 */
#include "file_state.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace wendlet::cli {
namespace {

// 2 seconds and 5 nanoseconds give 2'000'000'005.
std::int64_t nanoseconds(std::int64_t seconds, std::int64_t fraction) { return seconds * 1'000'000'000 + fraction; }

}  // namespace

FileState file_state(int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0) throw std::system_error(errno, std::generic_category(), "fstat");
    return {static_cast<std::uint64_t>(info.st_size), nanoseconds(info.st_mtim.tv_sec, info.st_mtim.tv_nsec),
            nanoseconds(info.st_ctim.tv_sec, info.st_ctim.tv_nsec)};
}

}  // namespace wendlet::cli
