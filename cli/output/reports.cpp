#include "reports.h"

#include <algorithm>
#include <string>

#include "terminal.h"
#include "char_classes.h"
#include "utf8.h"

namespace wendlet::cli {
namespace {


Text at_byte(std::uint64_t offset) { return " (at byte " + std::to_string(offset) + ")"; }

// "F0 9F 98 80"
Text hex_bytes(std::string_view bytes) {
    Text hex;
    for (unsigned char byte : bytes) {
        if (!hex.empty()) hex += ' ';
        hex += {detail::kUpperHex[byte >> 4], detail::kUpperHex[byte & 15]};
    }
    return hex;
}

// "U+00E9", "U+1F600"
Text code_point_name(char32_t code_point) {
    Text digits;
    for (; code_point != 0 || digits.size() < 4; code_point >>= 4) digits.insert(digits.begin(), detail::kUpperHex[code_point & 15]);
    return "U+" + digits;
}

// The escape's bytes as they stand, but for those of no whole UTF-8
// character, such as one that the escape's end cuts, which stand as \xHH
// rather than as part of a character. Controls stay for report_problem,
// which escapes them in every message alike.
Text shown_escape(std::string_view escape) {
    Text shown;
    while (!escape.empty()) {
        Utf8Start start = utf8_start(escape);
        if (start.state == Utf8Start::State::whole) {
            shown += escape.substr(0, start.length);
            escape.remove_prefix(start.length);
        } else {
            auto byte = static_cast<unsigned char>(escape[0]);
            shown += {'\\', 'x', detail::kUpperHex[byte >> 4], detail::kUpperHex[byte & 15]};
            escape.remove_prefix(1);
        }
    }
    return shown;
}

// What does not convert, without where it stands.
Text unencodable(const ConversionFailure& failure, std::string_view charset) {
    auto code_point = sole_code_point(failure.bytes);
    if (!code_point) return "cannot convert bytes " + hex_bytes(failure.bytes) + ": not valid " + kTerminalCharset;
    Text shown = is_printable(*code_point) ? " \"" + failure.bytes + "\"" : "";
    return "cannot convert " + code_point_name(*code_point) + shown + " (bytes " + hex_bytes(failure.bytes) + ") to " +
           Text(charset);
}

}  // namespace

Text decode_failure_report(const DecodeFailure& failure) {
    return "malformed escape '" + shown_escape(failure.escape()) + "'" + at_byte(failure.offset());
}

Text unencodable_report(const ConversionFailure& failure, std::string_view charset) {
    return unencodable(failure, charset) + at_byte(failure.offset);
}

Text unrecodable_report(const ConversionFailure& failure, std::string_view charset, std::uint64_t run_at) {
    return unencodable(failure, charset) + " (in the escapes from byte " + std::to_string(run_at) + ")";
}

Text none_converts_report(const std::vector<Text>& failures) {
    Text joined;
    for (std::size_t k = 0; k < failures.size(); ++k) {
        // Malformed UTF-8 fails alike towards every charset.
        if (std::find(failures.begin(), failures.begin() + k, failures[k]) != failures.begin() + k) continue;
        if (!joined.empty()) joined += "; ";
        joined += failures[k];
    }
    return joined;
}

Text undecodable_report(const ConversionFailure& failure, std::string_view charset, std::uint64_t at) {
    return "cannot convert decoded bytes " + hex_bytes(failure.bytes) + ": not valid " + Text(charset) + at_byte(at);
}

Text on_line(std::uint64_t line_number, std::string_view report) {
    return "line " + std::to_string(line_number) + ": " + Text(report);
}

}  // namespace wendlet::cli
