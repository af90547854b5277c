// From UTF-8 to a code page of single and double bytes, by its characters'
// entries. UTF-8 is held to the filter's own rules here, as the system's
// conversion is held elsewhere, and its failures name the same bytes.
#pragma once

#include <array>
#include <unordered_map>

#include "char_classes.h"
#include "code_table.h"
#include "dialect_rules.h"
#include "three_byte_runs.h"
#include "zeroed_table.h"

namespace wendlet::cli {

class TableEncoding : public TableConversion, public CharsetConverter::Escaping {
public:
    // system: the system's conversion of the same two charsets, which the
    // table asks. ASCII is asked at once, other characters when met.
    explicit TableEncoding(std::unique_ptr<CharsetConverter::Conversion> system);

    std::optional<ConversionFailure> convert(std::string_view part, bool last, Text& out) override;
    // Where ASCII converts to itself, which the codec's kernels then encode
    // straight from the source.
    Escaping* escaping() override { return ascii_kept_ ? this : nullptr; }
    EscapedPart convert_escaped(std::string_view part, bool last, char* out, const EncodeRules& rules) override;
    std::optional<ConversionFailure> check(std::string_view part, bool last) override;

private:
    Measure measure(std::string_view rest) override;
    std::size_t three_byte_run(const unsigned char* in, std::size_t left, char*& to) const;
    // character: the UTF-8 of code_point.
    Entry entry(char32_t code_point, std::string_view character);

    // The part converted and, where Writing, URL-encoded at out by rules;
    // inline, as it runs for every character.
    template <bool Writing>
    EscapedPart escape(std::string_view part, bool last, char* out, const EncodeRules& rules);
    // As escape, with a cut character that starts the part joined to it.
    template <bool Writing>
    EscapedPart escape_joined(std::string_view part, bool last, char* out, const EncodeRules& rules);
    // A run of three-byte characters that convert (and, where Writing,
    // have escaped forms made), as three_byte_run.
    template <bool Writing>
    std::size_t known_three_byte_run(const unsigned char* in, std::size_t left, char*& to) const;
    // Forms made by rules that encode a byte of them otherwise are dropped.
    void use_rules(const EncodeRules& rules);
    // The character of three bytes converts, by code; made as each is met.
    void mark_converting(char32_t code_point, Entry entry);
    void make_escaped_code(char32_t code_point, Entry entry, const EncodeRules& rules);

    // By code point, below U+10000; the rare characters above it in a map.
    ZeroedTable<Entry> basic_;
    std::unordered_map<char32_t, Entry> supplementary_;
    // Only characters of three bytes, from U+0800 to U+FFFF, have a bit
    // or a form, so that a lookup by the bits of three bytes that spell
    // another (too long, or a surrogate) finds nothing. A byte for each
    // code point, 1 where it converts: no shifts to find it, and the CJK
    // range's 20 KiB stay in the nearest cache.
    ZeroedTable<std::uint8_t> converting_;
    // By code point, what it URL-encodes to by the rules of the last convert_escaped.
    ZeroedTable<EscapedCode> escaped_;
    // The ASCII bytes that made forms hold, and what the rules they were
    // made by write for each ASCII byte: the bytes of 128 up are escaped
    // alike in every dialect.
    std::uint64_t ascii_in_forms_[2] = {};
    std::array<detail::EncodeEntry, 128> forms_made_by_{};
};

}  // namespace wendlet::cli
