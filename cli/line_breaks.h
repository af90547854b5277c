// Many lines through one call of the codec, whose vector kernels take long
// texts far faster than a line at a time: line breaks back out of their
// escapes after encoding, and what tells whether lines decode alike whole.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace wendlet::cli {

// text to end is the encoding of whole lines, each with its break (LF, or
// CR and LF). Turns each escaped break back into the break, moving the text
// towards its start, and returns its new end.
char* restore_line_breaks(char* text, char* end);

// lines is whole lines, each with its break. How many there are, when they
// decode in one call as each would on its own: unless an escape is cut
// short by a line's end, which ends it there but would take the break for
// its digits.
std::optional<std::size_t> lines_decoding_alike(std::string_view lines);

}  // namespace wendlet::cli
