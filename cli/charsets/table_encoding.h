// From UTF-8 to a code page of single and double bytes, by its characters'
// entries. UTF-8 is held to the filter's own rules here, as the system's
// conversion is held elsewhere, and its failures name the same bytes.
#pragma once

#include <unordered_map>
#include <vector>

#include "code_table.h"

namespace wendlet::cli {

class TableEncoding : public TableConversion {
public:
    // system: the system's conversion of the same two charsets, which the
    // table asks. ASCII is asked at once, other characters when met.
    explicit TableEncoding(std::unique_ptr<CharsetConverter::Conversion> system);

    std::optional<ConversionFailure> convert(std::string_view part, bool last, Text& out) override;

private:
    Measure measure(std::string_view rest) override;
    std::size_t three_byte_run(const unsigned char* in, std::size_t left, char*& to) const;
    // character: the UTF-8 of code_point.
    Entry entry(char32_t code_point, std::string_view character);

    // By code point, below U+10000; the rare characters above it in a map.
    std::vector<Entry> basic_;
    std::unordered_map<char32_t, Entry> supplementary_;
};

}  // namespace wendlet::cli
