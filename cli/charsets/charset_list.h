// A list of charsets as -c and --from take it: names separated by commas,
// tried in their order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wendlet::cli {

// The names in their order, empty ones among them ("utf-8,,gbk" gives three),
// so that the caller can refuse an empty one before any name is looked up.
std::vector<std::string> split_charset_list(std::string_view list);

}  // namespace wendlet::cli
