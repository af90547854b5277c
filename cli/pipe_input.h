// A pipe, terminal or anything else read once: what must be read again is
// held in memory while it is kept.
#pragma once

#include "input.h"

namespace wendlet::cli {

class PipeInput : public Input {
public:
    PipeInput(int fd, bool owned, std::string source, std::size_t block_size)
        : Input(std::move(source), block_size), descriptor_{fd, owned} {}

    void keep() override;
    void release() override;

private:
    std::size_t read_some(char* into, std::size_t room) override;
    void reposition(std::uint64_t offset) override;
    void dropping(std::string_view bytes, std::uint64_t from) override;
    void forget_replayed();

    InputDescriptor descriptor_;
    int keep_depth_ = 0;
    // From held_from_ on: the kept bytes that the block has let go of, and
    // after a rewind also those it held then. While the block holds them,
    // kept bytes are read again from there.
    Text held_;
    std::uint64_t held_from_ = 0;
    // After a rewind, where in held_ reading goes on before the pipe is read again.
    std::size_t replay_at_ = 0;
};

}  // namespace wendlet::cli
