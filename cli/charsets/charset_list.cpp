/*
 * Cuts a comma-separated list into its names, keeping empty ones, so that an empty list gives one
 * empty name.
 */
#include "charset_list.h"

namespace wendlet::cli {

std::vector<std::string> split_charset_list(std::string_view list) {
    std::vector<std::string> names;
    for (;;) {
        std::size_t comma = list.find(',');
        names.emplace_back(list.substr(0, comma));
        if (comma == std::string_view::npos) return names;
        list.remove_prefix(comma + 1);
    }
}

}  // namespace wendlet::cli
