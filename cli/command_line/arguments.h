// The command line: options, a mode, and the files or texts to convert.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "dialect.h"
#include "mode.h"

namespace wendlet::cli {

struct Options {
    Mode mode = Mode::encode;
    bool by_line = false;
    // The code page on the far side of the terminal's UTF-8, when one is asked for.
    std::optional<std::string> charset;
    // In order; "-" is standard input, as is an empty list without texts.
    std::vector<std::string> files;
    // Each converted and followed by a line break; never with files.
    std::vector<std::string> texts;
    // One count of the failures at the end instead of a message for each.
    bool quiet = false;
    // recode's charsets: the list its escapes may be in, and the one they go to.
    std::optional<std::string> from;
    std::optional<std::string> to;
    // A count of the units by the charset chosen, on standard error at the end.
    bool stats = false;
    // --rfc3986, --keep and --lenient; every mode that converts reads it.
    Dialect dialect;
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
