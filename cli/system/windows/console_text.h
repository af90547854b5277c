// Where text bound for a console holds whole UTF-8 characters, which it
// shows as what they are, and where a character is cut by the text's end.
#pragma once

#include <cstddef>
#include <string_view>

namespace wendlet::cli {

// The length of the well-formed UTF-8 character that bytes start with; 0 when
// they start with none, or end before it does.
std::size_t character_length(std::string_view bytes);

// How many of the last bytes (0 to 3) are the start of a well-formed
// character that the bytes end too early to hold.
std::size_t cut_character_length(std::string_view bytes);

}  // namespace wendlet::cli
