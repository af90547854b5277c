// Long options by their names or by any prefix that only one of them begins
// with ("--li" for "--lines"), as GNU getopt_long takes them.
#pragma once

#include <span>
#include <string_view>
#include <variant>

#include "arguments.h"

namespace wendlet::cli {

// The option of known ("--lines", ...) that argument ("--li", "--char=big5")
// names: the one its name equals, else the only one its name begins. For
// none or several, the problem to report.
std::variant<std::string_view, UsageError> find_long_option(std::string_view argument,
                                                            std::span<const std::string_view> known);

}  // namespace wendlet::cli
