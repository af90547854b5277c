#include "table_encoding.h"

#include "utf8.h"

namespace wendlet::cli {
namespace {

constexpr char32_t kBasicPlane = 0x10000;

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The code point of a well-formed character of three bytes at the start of
// in, which has at least three, or 0 for anything else: most of the text
// that needs a table, decoded without the general case's steps.
char32_t three_byte_character(const unsigned char* in) {
    if ((in[0] & 0xF0) != 0xE0 || !is_continuation(in[1]) || !is_continuation(in[2])) return 0;
    char32_t code_point = (char32_t{in[0]} & 0x0F) << 12 | (char32_t{in[1]} & 0x3F) << 6 | (in[2] & 0x3F);
    bool overlong = code_point < 0x800;
    bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
    return overlong || surrogate ? 0 : code_point;
}

}  // namespace

TableEncoding::TableEncoding(std::unique_ptr<CharsetConverter::Conversion> system)
    : TableConversion(std::move(system), false), basic_(kBasicPlane), converting_(kBasicPlane), escaped_(kBasicPlane) {
    static_assert(CodeTable::kUnknown == 0, "a zeroed table knows no code");
    for (char32_t ascii = 0; ascii < 0x80; ++ascii) {
        char code = static_cast<char>(ascii);
        Entry ascii_entry = entry(ascii, std::string_view(&code, 1));
        ascii_kept_ = ascii_kept_ && ascii_entry == (CodeTable::kConverts | Entry{1} << 24 | ascii);
    }
}

// Most Chinese text is characters of three bytes that have entries: a run
// of them, each read as one word, moves to on past their bytes. Any other
// character ends the run, and is left to the general case.
std::size_t TableEncoding::three_byte_run(const unsigned char* in, std::size_t left, char*& to) const {
    std::size_t run = 0;
    // Whole words within the text.
    for (; left - run >= 4; run += 3) {
        std::uint32_t word = std::uint32_t{in[run]} | std::uint32_t{in[run + 1]} << 8 | std::uint32_t{in[run + 2]} << 16;
        if ((word & 0xC0C0F0) != 0x8080E0) break;
        char32_t code_point = (word & 0x0F) << 12 | (word & 0x3F00) >> 2 | (word >> 16 & 0x3F);
        if (code_point < 0x800 || (code_point >= 0xD800 && code_point <= 0xDFFF)) break;
        Entry known = basic_[code_point];
        if (!(known & CodeTable::kConverts)) break;
        to = CodeTable::put(to, known);
    }
    return run;
}

TableEncoding::Entry TableEncoding::entry(char32_t code_point, std::string_view character) {
    Entry& kept = code_point < kBasicPlane ? basic_[code_point] : supplementary_[code_point];
    if (kept == CodeTable::kUnknown) kept = table_.ask(character, true);
    return kept;
}

std::optional<ConversionFailure> TableEncoding::convert(std::string_view part, bool last, Text& out) {
    return convert_by(part, last, out, [this](const unsigned char* in, std::size_t left, char* to) {
        using Kind = Step::Kind;
        std::size_t run = three_byte_run(in, left, to);
        if (run > 0) return Step{Kind::converted, run, to};
        char32_t code_point = left >= 3 ? three_byte_character(in) : 0;
        std::size_t length = 3;
        if (code_point == 0) {
            Utf8Start start = utf8_start(std::string_view(reinterpret_cast<const char*>(in), left));
            if (start.state == Utf8Start::State::cut) return Step{Kind::cut, start.length, to};
            if (start.state == Utf8Start::State::malformed) return Step{Kind::failed, start.length, to};
            code_point = start.code_point;
            length = start.length;
        }
        Entry found = entry(code_point, std::string_view(reinterpret_cast<const char*>(in), length));
        if (!(found & CodeTable::kConverts)) return Step{Kind::failed, CodeTable::length(found), to};
        return Step{Kind::converted, length, CodeTable::put(to, found)};
    });
}


TableEncoding::Measure TableEncoding::measure(std::string_view rest) {
    Utf8Start start = utf8_start(rest);
    return {start.length, CodeTable::length(entry(start.code_point, rest.substr(0, start.length)))};
}

}  // namespace wendlet::cli
