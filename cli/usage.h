// The help text, for --help and for a command line that went wrong.
#pragma once

#include <string_view>

namespace wendlet::cli {

extern const std::string_view kUsage;

}  // namespace wendlet::cli
