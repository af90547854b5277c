// A pipe, terminal or anything else read once: what must be read again is
// held while it is kept, in a fixed block of memory and beyond it in a
// temporary file, so that memory does not grow with the input.
#pragma once

#include "held_bytes.h"
#include "input.h"
#include "system_io.h"

namespace wendlet::cli {

class PipeInput : public Input {
public:
    // How many of the input's blocks the held bytes keep in memory.
    static constexpr std::size_t kHeldInMemoryBlocks = 4;

    PipeInput(int fd, bool owned, std::string source, std::size_t block_size)
        : Input(source, block_size), descriptor_{fd, owned}, nonblocking_(own_nonblocking(fd)),
          held_(std::move(source), kHeldInMemoryBlocks * block_size) {
        widen_pipe(fd);
    }

    void keep() override;
    void release() override { --keep_depth_; }
    void check_unchanged() override { held_.check_read(); }

private:
    static InputDescriptor own_nonblocking(int fd) {
        int own = open_pipe_nonblocking(fd);
        return {own, own >= 0};
    }
    std::size_t read_some(char* into, std::size_t room) override;
    void reposition(std::uint64_t offset) override;
    void dropping(std::string_view bytes, std::uint64_t from) override;

    InputDescriptor descriptor_;
    // The same pipe, read without waiting, so that a read that finds it empty
    // is the one sign to flush the output before waiting; -1 where there is none.
    InputDescriptor nonblocking_;
    int keep_depth_ = 0;
    // From held_from_ on: the kept bytes that the block has let go of, and
    // after a rewind also those it held then. While the block holds them,
    // kept bytes are read again from there.
    HeldBytes held_;
    std::uint64_t held_from_ = 0;
    // After a rewind, where in held_ reading goes on before the pipe is read again.
    std::uint64_t replay_at_ = 0;
    // The stream has given its end: a terminal would wait for another
    // Ctrl-D, and a pipe give what a new writer wrote, so it is not read again.
    bool source_ended_ = false;
};

}  // namespace wendlet::cli
