// Conversion between UTF-8 and the code pages of Big5 and GBK, which most of
// the filter's input comes in, by tables that the system's own conversion
// fills code by code as they are met: the system's bytes and failures,
// without its cost for every character.
#pragma once

#include <memory>
#include <string>

#include "charset_conversion.h"

namespace wendlet::cli {

// Nothing unless one name is UTF-8 and the other such a code page, both
// known to the system.
std::unique_ptr<CharsetConverter::Conversion> open_table_conversion(const std::string& from, const std::string& to);

}  // namespace wendlet::cli
