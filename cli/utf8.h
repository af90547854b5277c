// Just enough UTF-8 to show an offending character in a message.
#pragma once

#include <optional>
#include <string_view>

namespace wendlet::cli {

// The code point when bytes are exactly one well-formed UTF-8 character.
std::optional<char32_t> sole_code_point(std::string_view bytes);

// False for the C0 and C1 controls and DEL, which a terminal would act on.
bool is_printable(char32_t code_point);

}  // namespace wendlet::cli
