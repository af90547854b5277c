// The command line: options, a mode and at most one file.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>

#include "mode.h"

namespace wendlet::cli {

struct Options {
    Mode mode = Mode::encode;
    bool by_line = false;
    // The code page on the far side of the terminal's UTF-8, when one is asked for.
    std::optional<std::string> charset;
    // Absent for standard input.
    std::optional<std::string> file;
};

struct HelpRequest {};

struct VersionRequest {};

struct UsageError {
    std::string problem;
};

using ParsedArguments = std::variant<Options, HelpRequest, VersionRequest, UsageError>;

// The arguments after the program name.
ParsedArguments parse_arguments(std::span<char* const> arguments);

}  // namespace wendlet::cli
