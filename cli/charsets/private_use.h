// Characters of Unicode's private use areas in converted text: U+E000 to
// U+F8FF and the planes 15 and 16, which no standard gives a meaning. The
// Windows code pages map their user-defined codes there, where iconv finds
// them invalid.
#pragma once

#include <cstddef>
#include <string_view>

namespace wendlet::cli {

// Where the first such character starts in utf8, or npos; utf8: well-formed
// UTF-8, as a conversion to UTF-8 writes it.
std::size_t private_use_at(std::string_view utf8);
inline bool holds_private_use(std::string_view utf8) { return private_use_at(utf8) != std::string_view::npos; }

}  // namespace wendlet::cli
