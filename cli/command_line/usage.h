// The texts about the program itself: the help, the version, and the pointer
// to the help after a command line that went wrong.
#pragma once

#include <string>
#include <string_view>

namespace wendlet::cli {

extern const std::string kUsage;
// "wendlet-cli" and the project's version, as one line.
extern const std::string_view kVersion;
// The line after a command line's problem.
extern const std::string_view kTryHelp;

}  // namespace wendlet::cli
