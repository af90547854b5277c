#include "file_input.h"

#include <cerrno>
#include <system_error>

#include "system_io.h"

namespace wendlet::cli {

FileInput::FileInput(int fd, bool owned, std::uint64_t start, std::string source, std::size_t block_size)
    : Input(std::move(source), block_size), descriptor_{fd, owned}, start_(start), opened_(state()) {}

void FileInput::check_unchanged() {
    if (state() != opened_) read_back_otherwise();
}

void FileInput::reposition(std::uint64_t offset) {
    check_unchanged();
    if (!seek_to(descriptor_.fd, start_ + offset)) fail(errno);
}

FileState FileInput::state() const {
    try {
        return file_state(descriptor_.fd);
    } catch (const std::system_error& error) {
        fail(error.code().message());
    }
}

}  // namespace wendlet::cli
