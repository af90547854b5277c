// UTF-8 to UTF-8: once the filter's check has held the text to Unicode's
// rules, every character stays as it is, as the system's conversion keeps it,
// without the system's cost of taking each character apart and back.
#pragma once

#include "charset_conversion.h"

namespace wendlet::cli {

class Utf8Copy : public CharsetConverter::Conversion {
public:
    void begin() override { cut_.clear(); }
    // part has passed the check: whole characters, but for one that its end
    // cuts, which waits for the next part.
    std::optional<ConversionFailure> convert(std::string_view part, bool last, Text& out) override;
    // Nothing it writes is refused, as it writes what the check passed.
    ConversionFailure source_of(std::size_t written) override;
    bool converts_lines_alike() override { return true; }

private:
    Text cut_;
};

}  // namespace wendlet::cli
