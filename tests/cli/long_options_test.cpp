// Prefixes of long options among names that share their beginnings, which the
// filter's own four options do not.
#include "long_options.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using wendlet::cli::find_long_option;
using wendlet::cli::UsageError;

constexpr std::string_view kKnown[] = {"--list", "--listing", "--lines", "--charset"};

std::string found(std::string_view argument) {
    auto match = find_long_option(argument, kKnown);
    if (auto* error = std::get_if<UsageError>(&match)) return "error: " + error->problem;
    return std::string(std::get<std::string_view>(match));
}

TEST(LongOptions, PrefixNamesTheOnlyOptionItBegins) {
    const std::pair<std::string_view, std::string> cases[] = {
        {"--charset", "--charset"},
        {"--c", "--charset"},
        {"--ch=big5", "--charset"},
        {"--line", "--lines"},
        // An exact name wins over the longer names it begins.
        {"--list", "--list"},
        {"--list=x", "--list"},
        {"--listi", "--listing"},
        {"--li", "error: option '--li' is ambiguous; possibilities: '--list' '--listing' '--lines'"},
        {"--lis=x", "error: option '--lis' is ambiguous; possibilities: '--list' '--listing'"},
        {"--", "error: unknown option '--'"},
        {"--=x", "error: unknown option '--=x'"},
        {"--listings", "error: unknown option '--listings'"},
        {"--x=--list", "error: unknown option '--x=--list'"},
    };
    for (const auto& [argument, expected] : cases) {
        SCOPED_TRACE(argument);
        EXPECT_EQ(found(argument), expected);
    }
}

}  // namespace
