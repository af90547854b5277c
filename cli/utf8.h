// Just enough UTF-8 to show an offending character in a message, and to
// find where a character ends.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace wendlet::cli {

// How many bytes a character with this first byte takes; 0 for no valid first byte.
std::size_t sequence_length(unsigned char lead);

// The code point when bytes are exactly one well-formed UTF-8 character.
std::optional<char32_t> sole_code_point(std::string_view bytes);

// False for the C0 and C1 controls and DEL, which a terminal would act on.
bool is_printable(char32_t code_point);

}  // namespace wendlet::cli
