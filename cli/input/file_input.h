// A regular file, which is read again from any offset by seeking. It must
// stay as it was when opened for as long as anything of it is read again.
#pragma once

#include "file_state.h"
#include "input.h"

namespace wendlet::cli {

class FileInput : public Input {
public:
    // start: where the input begins in the file.
    FileInput(int fd, bool owned, std::uint64_t start, std::string source, std::size_t block_size);

    void check_unchanged() override;

private:
    std::size_t read_some(char* into, std::size_t room) override { return read_from(descriptor_.fd, into, room); }
    void reposition(std::uint64_t offset) override;
    std::string_view changed_problem() const override { return "changed while it was read"; }
    FileState state() const;

    InputDescriptor descriptor_;
    std::uint64_t start_;
    // As the file was when opened, before any of it was read: a file that
    // differs when read again has changed since a first pass read it. Taken
    // once, as one for each kept piece would cost a call for every line.
    FileState opened_;
};

}  // namespace wendlet::cli
