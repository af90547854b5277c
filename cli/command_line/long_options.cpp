/*
 * Resolves a long option, with or without "=value", to its full spelling in known, so that the
 * caller compares whole names only.
 */
#include "long_options.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace wendlet::cli {

std::variant<std::string_view, UsageError> find_long_option(std::string_view argument,
                                                            std::span<const std::string_view> known) {
    std::string_view name = argument.substr(0, argument.find('='));
    // An exact name wins before prefixes are tried; otherwise an option whose name begins
    // another's could not be chosen. Among the parser's names, "--st" gives "--stats", but "--l"
    // fits both "--lenient" and "--lines".
    if (std::find(known.begin(), known.end(), name) != known.end()) return name;
    std::vector<std::string_view> begun;
    // "--=x" names nothing, though every option begins with "--".
    if (name.size() > 2) {
        std::copy_if(known.begin(), known.end(), std::back_inserter(begun),
                     [name](std::string_view option) { return option.starts_with(name); });
    }
    if (begun.size() == 1) return begun.front();
    if (begun.empty()) return UsageError{"unknown option '" + std::string(argument) + "'"};
    std::string problem = "option '" + std::string(name) + "' is ambiguous; possibilities:";
    for (std::string_view option : begun) problem += " '" + std::string(option) + "'";
    return UsageError{problem};
}

}  // namespace wendlet::cli
