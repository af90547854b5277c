// The conversion itself: the whole input, or each line on its own, through
// the codec and, when asked, the charset on the far side of the terminal.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "charset.h"
#include "mode.h"
#include "output.h"

namespace wendlet::cli {

struct Charset {
    std::string name;
    // From the terminal to name when encoding, back when decoding.
    CharsetConverter converter;
};

// Nothing when iconv does not know name.
std::optional<Charset> open_charset(const std::string& name, Mode mode);

// From best to worst, so that the worst of several is their maximum.
enum class Outcome {
    converted,
    // Some of the input failed to decode and went out unchanged.
    partly_converted,
    // Some text did not convert to or from the charset; nothing may go out.
    withheld,
};

class Filter {
public:
    using Report = std::function<void(std::string_view)>;

    // charset may be null: the bytes go through as they are.
    Filter(Mode mode, Charset* charset, Report report) : mode_(mode), charset_(charset), report_(std::move(report)) {}

    // Appends the result to out and reports every failure. On withheld, what
    // out holds must not be written.
    Outcome run(std::string_view input, bool by_line, Output& out);

private:
    // One piece: the whole input, or the content of a line (line_number from 1).
    Outcome convert(std::string_view piece, std::size_t line_number, Output& out);
    Outcome encode(std::string_view piece, std::size_t line_number, Output& out);
    Outcome decode(std::string_view piece, std::size_t line_number, Output& out);
    void report(std::size_t line_number, std::string_view text) const;

    Mode mode_;
    Charset* charset_;
    Report report_;
};

}  // namespace wendlet::cli
