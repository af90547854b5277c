// A text from the command line, read from memory as a file is read.
#pragma once

#include "input.h"

namespace wendlet::cli {

class TextInput : public Input {
public:
    // source: how messages name the text.
    TextInput(std::string_view text, std::string source, std::size_t block_size)
        : Input(std::move(source), block_size), text_(text) {}

private:
    std::size_t read_some(char* into, std::size_t room) override;
    void reposition(std::uint64_t offset) override { at_ = static_cast<std::size_t>(offset); }

    // The command line outlives the run.
    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace wendlet::cli
