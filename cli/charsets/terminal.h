// The charset on the terminal's side of the filter.
#pragma once

namespace wendlet::cli {

inline constexpr const char* kTerminalCharset = "UTF-8";

}  // namespace wendlet::cli
