// A regular file, which is read again from any offset by seeking.
#pragma once

#include "input.h"

namespace wendlet::cli {

class FileInput : public Input {
public:
    // start: where the input begins in the file.
    FileInput(int fd, bool owned, std::uint64_t start, std::string source, std::size_t block_size)
        : Input(std::move(source), block_size), descriptor_{fd, owned}, start_(start) {}

private:
    std::size_t read_some(char* into, std::size_t room) override { return read_from(descriptor_.fd, into, room); }
    void reposition(std::uint64_t offset) override;

    InputDescriptor descriptor_;
    std::uint64_t start_;
};

}  // namespace wendlet::cli
