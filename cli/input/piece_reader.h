// The content of one piece of the input, part by part: the whole input, or
// one line without its break. Each part is consumed from the input as it is
// handed out and stays valid until the next.
#pragma once

#include <string_view>

#include "input.h"

namespace wendlet::cli {

struct Part {
    std::string_view bytes;
    // The piece ends with this part.
    bool last;
};

class PieceReader {
public:
    // to_line_end: the piece ends before the next LF (and a CR right before
    // it), which stay unconsumed; otherwise at the end of the input.
    PieceReader(Input& input, bool to_line_end) : input_(input), to_line_end_(to_line_end) {}

    Part next();

private:
    Input& input_;
    bool to_line_end_;
};

}  // namespace wendlet::cli
