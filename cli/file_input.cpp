/*
 * Seeks to offsets counted from start_, and fails with errno when it cannot.
 */
#include "file_input.h"

#include <cerrno>

#include "system_io.h"

namespace wendlet::cli {

void FileInput::reposition(std::uint64_t offset) {
    if (!seek_to(descriptor_.fd, start_ + offset)) fail(errno);
}

}  // namespace wendlet::cli
