// UTF-8, the filter's side of all text, to and from the UTF-16 of the
// system's wide functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wendlet::cli {

// Nothing for bytes that are not well-formed UTF-8.
std::optional<std::wstring> wide_from_utf8(std::string_view utf8);

// A lone surrogate, which Windows lets a name hold, becomes U+FFFD.
std::string utf8_from_wide(std::wstring_view wide);

}  // namespace wendlet::cli
