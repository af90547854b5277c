// Many lines through one call of the codec, whose vector kernels take long
// texts far faster than a line at a time: what tells whether lines encode,
// or decode, alike whole.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace wendlet::cli {

// bytes starts with a line. How many of its bytes, from its start, are
// whole lines, each with its break (LF, or CR and LF), that encode in one
// call with LF and CR kept (EncodeRules::keeping_line_breaks) as each line
// would on its own with its break copied: all up to the last LF, unless a
// CR stands in a line but not in its break, which must be escaped; then
// the lines before that one.
std::size_t lines_encoding_alike(std::string_view bytes);

// How many LFs bytes holds, 16 bytes at a time: a block's lines are counted
// for the line numbers of the messages after them.
std::size_t count_line_feeds(std::string_view bytes);

// lines is whole lines, each with its break. How many there are, when they
// decode in one call as each would on its own: unless an escape is cut
// short by a line's end, which ends it there but would take the break for
// its digits.
std::optional<std::size_t> lines_decoding_alike(std::string_view lines);

// Of whole lines swept at once: where the line that starts at from ends,
// after its LF, and how long a line's break is.
std::size_t line_end(std::string_view lines, std::size_t from);
std::size_t break_length(std::string_view line);

}  // namespace wendlet::cli
