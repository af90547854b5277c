#include "file_input.h"

#include <unistd.h>

#include <cerrno>

namespace wendlet::cli {

void FileInput::reposition(std::uint64_t offset) {
    if (::lseek(descriptor_.fd, static_cast<off_t>(start_ + offset), SEEK_SET) < 0) fail(errno);
}

}  // namespace wendlet::cli
