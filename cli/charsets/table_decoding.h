// From a code page of single and double bytes to UTF-8, by its codes' entries.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "charset_conversion.h"
#include "code_table.h"

namespace wendlet::cli {

class TableDecoding : public TableConversion, public CharsetConverter::Unescaping {
public:
    // system: the system's conversion of the same two charsets, which the
    // table asks. Every single byte is asked at once, pairs when met.
    explicit TableDecoding(std::unique_ptr<CharsetConverter::Conversion> system);

    std::optional<ConversionFailure> convert(std::string_view part, bool last, Text& out) override;
    const LeadBytes* lead_bytes() const override { return &leads_; }
    bool converts_pair(unsigned char lead, unsigned char trail) override {
        return (pair(lead, trail) & CodeTable::kConverts) != 0;
    }
    // Asks the system, the first time, what each lead byte makes with a CR
    // or a LF after it.
    bool converts_lines_alike() override;
    // Where ASCII converts to itself, whose runs are then copied straight
    // from the URL-encoded source.
    Unescaping* unescaping() override { return ascii_kept_ ? this : nullptr; }
    UnescapedPart convert_unescaped(std::string_view lines, const DecodeRules& rules, char* out) override;

private:
    Measure measure(std::string_view rest) override;
    Entry pair(unsigned char lead, unsigned char trail);
    // The entry of the pair that the six bytes %XX%YY at escapes spell, as
    // far as the table knows it; kUnknown for any other six bytes.
    Entry known_escaped_pair(const unsigned char* escapes) const;

    std::array<Entry, 256> singles_{};
    // The single bytes whose entry waits for a second.
    LeadBytes leads_{};
    // By lead byte and trail byte.
    std::vector<Entry> pairs_;
    std::optional<bool> lines_alike_;
};

}  // namespace wendlet::cli
