// The texts of the failure messages, without the program's name.
#pragma once

#include <cstdint>
#include <string_view>

#include "charset.h"
#include "url_codec.h"

namespace wendlet::cli {

// "malformed escape '%zz' (at byte N)"; the escape may hold a zero byte.
Text decode_failure_report(const DecodeFailure& failure);

// Text from the terminal that has no form in the charset, or is not valid UTF-8.
Text unencodable_report(const ConversionFailure& failure, std::string_view charset);

// Decoded bytes that are not valid in the charset; at is their place in the encoded input.
Text undecodable_report(const ConversionFailure& failure, std::string_view charset, std::uint64_t at);

// "line N: " before a report about one line.
Text on_line(std::uint64_t line_number, std::string_view report);

}  // namespace wendlet::cli
