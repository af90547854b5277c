// A regular file, which is read again from any offset by seeking. What a
// pass reads again must be what an earlier pass read there, which the
// checksums of the first reads hold it to; a file that grows is taken as it
// was when a read first met its end.
#pragma once

#include <optional>

#include "input.h"
#include "read_checksums.h"

namespace wendlet::cli {

class FileInput : public Input {
public:
    // start: where the input begins in the file.
    FileInput(int fd, bool owned, std::uint64_t start, std::string source, std::size_t block_size);

    void keep() override;
    void release() override { --keep_depth_; }
    void check_unchanged() override;

private:
    std::size_t read_some(char* into, std::size_t room) override;
    void reposition(std::uint64_t offset) override;
    // Kept bytes are recorded as the block lets go of them, so that a piece
    // read again from the block, as a short line is, costs no checksum.
    void dropping(std::string_view bytes, std::uint64_t from) override;
    std::string_view changed_problem() const override { return "changed while it was read"; }
    // Compares the bytes from offset on, from the start of their span, and reads on at offset.
    void compare_from(std::uint64_t offset);
    // Passes the next n bytes of the file through checksums_, outside the block.
    void pass_unseen(std::uint64_t n);
    void seek(std::uint64_t offset);

    InputDescriptor descriptor_;
    std::uint64_t start_;
    // Where the next read starts, from start_.
    std::uint64_t read_at_ = 0;
    // Where a read first met the end: bytes appended later are not part of the run.
    std::optional<std::uint64_t> end_;
    int keep_depth_ = 0;
    // Of what was read while kept, from the outermost keep on, as far as
    // the block has let go of it.
    ReadChecksums checksums_;
};

}  // namespace wendlet::cli
