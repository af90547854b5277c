// The texts of the failure messages, without the program's name.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "charset.h"
#include "url_codec.h"

namespace wendlet::cli {

// "malformed escape '%zz' (at byte N)"; the escape may hold a zero byte.
Text decode_failure_report(const DecodeFailure& failure);

// Text from the terminal that has no form in the charset, or is not valid UTF-8.
Text unencodable_report(const ConversionFailure& failure, std::string_view charset);

// recode: a character of the escapes from run_at on that the target charset lacks.
Text unrecodable_report(const ConversionFailure& failure, std::string_view charset, std::uint64_t run_at);

// A unit that no charset of a list converts: each one's report, in the
// list's order, those alike once, joined by "; ".
Text none_converts_report(const std::vector<Text>& failures);

// Decoded bytes that are not valid in the charset; at is their place in the encoded input.
Text undecodable_report(const ConversionFailure& failure, std::string_view charset, std::uint64_t at);

// "line N: " before a report about one line.
Text on_line(std::uint64_t line_number, std::string_view report);

}  // namespace wendlet::cli
