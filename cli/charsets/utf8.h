// Just enough UTF-8 to check it, to show an offending character in a
// message, and to find where a character ends.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace wendlet::cli {

// How many bytes a character with this first byte takes; 0 for no valid first byte.
std::size_t sequence_length(unsigned char lead);

// What stands at the start of some bytes, by the same rules on every system:
// no overlong forms, no surrogates, nothing above U+10FFFF.
struct Utf8Start {
    enum class State {
        // A well-formed character of length bytes.
        whole,
        // All length bytes there are, the start of a character that the
        // bytes after them may still complete.
        cut,
        // length bytes that no further bytes make a character of: those
        // the first byte announces (one for no first byte), or up to and
        // including one before their end that is no continuation byte.
        malformed,
    };
    State state;
    std::size_t length;
    // For a whole character.
    char32_t code_point;
};

// bytes is not empty.
Utf8Start utf8_start(std::string_view bytes);

// How many bytes at the start of bytes are well-formed characters.
std::size_t well_formed_length(std::string_view bytes);

// The code point when bytes are exactly one well-formed UTF-8 character.
std::optional<char32_t> sole_code_point(std::string_view bytes);

// False for the C0 and C1 controls and DEL, which a terminal would act on,
// and for the characters that show nothing by themselves (the spaces, the
// format characters such as U+FEFF), which a message names by code point alone.
bool is_printable(char32_t code_point);

}  // namespace wendlet::cli
