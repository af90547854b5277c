// The help text, for --help and for a command line that went wrong.
#pragma once

#include <string>

namespace wendlet::cli {

extern const std::string kUsage;

}  // namespace wendlet::cli
