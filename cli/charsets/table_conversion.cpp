#include "table_conversion.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "table_decoding.h"
#include "table_encoding.h"

namespace wendlet::cli {
namespace {

// The names of Big5 and GBK that the systems know, in lower case. The table
// of each name is the system's conversion under that same name, so that two
// names that the system converts differently keep two tables.
constexpr std::array<std::string_view, 10> kTableNames = {
    "big5", "big-5", "big-five", "bigfive", "cn-big5", "cp950", "gbk", "cp936", "ms936", "windows-936",
};

bool has_table(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    return std::ranges::find(kTableNames, lower) != kTableNames.end();
}

}  // namespace

std::unique_ptr<CharsetConverter::Conversion> open_table_conversion(const std::string& from, const std::string& to) {
    bool decoding = has_table(from) && names_utf8(to);
    bool encoding = !decoding && has_table(to) && names_utf8(from);
    if (!decoding && !encoding) return nullptr;
    std::unique_ptr<CharsetConverter::Conversion> system = open_conversion(from, to);
    if (!system) return nullptr;
    if (decoding) return std::make_unique<TableDecoding>(std::move(system));
    return std::make_unique<TableEncoding>(std::move(system));
}

}  // namespace wendlet::cli
