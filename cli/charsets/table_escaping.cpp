// TableEncoding's own pass that converts and URL-encodes at once: a code's
// escapes are made once and then copied, and runs of ASCII go to the
// codec's kernels straight from the source.
#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "ascii_length.h"
#include "stream_codec.h"
#include "table_encoding.h"
#include "utf8.h"

namespace wendlet::cli {
namespace {

constexpr char32_t kBasicPlane = 0x10000;
// Shorter runs of ASCII, such as the line breaks of Chinese text, cost less
// byte by byte than a call of the kernels.
constexpr std::size_t kKernelRun = 32;

// The eight bytes at in, the first lowest.
std::uint64_t little_endian_word(const unsigned char* in) {
    std::uint64_t word;
    std::memcpy(&word, in, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

bool three_bytes(std::uint64_t bytes) { return (bytes & 0xC0C0F0) == 0x8080E0; }

// The code point that three bytes of the shape of a three-byte character
// spell, at the bottom of bytes, the first lowest.
char32_t three_byte_code_point(std::uint64_t bytes) {
    return static_cast<char32_t>((bytes & 0x0F) << 12 | (bytes & 0x3F00) >> 2 | (bytes >> 16 & 0x3F));
}

bool marked_converting(const std::uint8_t* converting, char32_t code_point) { return converting[code_point] != 0; }

char* encode_each(const unsigned char* in, std::size_t n, char* to, const EncodeRules& rules) {
    for (std::size_t k = 0; k < n; ++k) {
        const detail::EncodeEntry& form = rules.table[in[k]];
        std::memcpy(to, form.bytes, sizeof form.bytes);
        to += form.length;
    }
    return to;
}

char* encode_ascii(const unsigned char* in, std::size_t run, char* to, const EncodeRules& rules) {
    if (run < kKernelRun) return encode_each(in, run, to, rules);
    return encode_into(std::string_view(reinterpret_cast<const char*>(in), run), to, rules);
}

// The code's bytes, each as the rules encode it: at most three for each
// byte of the character's UTF-8, which escaped_size_bound counts on.
char* encode_code(CodeTable::Entry entry, std::size_t utf8_length, char* to, const EncodeRules& rules) {
    std::size_t length = CodeTable::length(entry);
    if (length > utf8_length)
        throw std::logic_error("the system converts a character to more bytes than its UTF-8 has");
    unsigned char bytes[sizeof entry];
    CodeTable::put(reinterpret_cast<char*>(bytes), entry);
    return encode_each(bytes, length, to, rules);
}

}  // namespace

EscapedPart TableEncoding::convert_escaped(std::string_view part, bool last, char* out, const EncodeRules& rules) {
    use_rules(rules);
    return escape<true>(part, last, out, rules);
}

std::optional<ConversionFailure> TableEncoding::check(std::string_view part, bool last) {
    return escape<false>(part, last, nullptr, kFormEncoding).failure;
}

void TableEncoding::use_rules(const EncodeRules& rules) {
    for (unsigned char byte = 0; byte < 128; ++byte) {
        const detail::EncodeEntry& now = rules.table[byte];
        const detail::EncodeEntry& then = forms_made_by_[byte];
        bool differs = now.length != then.length || std::memcmp(now.bytes, then.bytes, now.length) != 0;
        if (differs && (ascii_in_forms_[byte >> 6] >> (byte & 63) & 1)) {
            escaped_ = ZeroedTable<EscapedCode>(kBasicPlane);
            ascii_in_forms_[0] = ascii_in_forms_[1] = 0;
            break;
        }
    }
    std::copy_n(rules.table.begin(), forms_made_by_.size(), forms_made_by_.begin());
}

void TableEncoding::mark_converting(char32_t code_point, Entry entry) {
    bool three_bytes = code_point >= 0x800 && code_point < kBasicPlane && (code_point < 0xD800 || code_point > 0xDFFF);
    if (!three_bytes || !(entry & CodeTable::kConverts)) return;
    converting_[code_point] = 1;
}

void TableEncoding::make_escaped_code(char32_t code_point, Entry entry, const EncodeRules& rules) {
    // Only the basic plane's three-byte characters have forms, and marks.
    if (code_point >= kBasicPlane || !marked_converting(converting_.data(), code_point)) return;
    unsigned char bytes[sizeof entry];
    CodeTable::put(reinterpret_cast<char*>(bytes), entry);
    char form[3 * sizeof entry + sizeof rules.table[0].bytes];
    char* end = encode_each(bytes, CodeTable::length(entry), form, rules);
    auto length = static_cast<std::size_t>(end - form);
    // A form too long for its eight bytes is not made: the code goes through the rules each time.
    EscapedCode& code = escaped_[code_point];
    if (length == 0 || length > sizeof code.bytes) return;
    std::memcpy(code.bytes, form, length);
    code.length = static_cast<std::uint8_t>(length);
    for (std::size_t k = 0; k < CodeTable::length(entry); ++k)
        if (bytes[k] < 0x80) ascii_in_forms_[bytes[k] >> 6] |= std::uint64_t{1} << (bytes[k] & 63);
}

// A character that the last part cut off is completed and converted alone,
// so that the part need not be copied behind its start.
template <bool Writing>
EscapedPart TableEncoding::escape(std::string_view part, bool last, char* out, const EncodeRules& rules) {
    if (std::string_view cut = parts().cut(); !cut.empty()) {
        std::size_t missing = sequence_length(static_cast<unsigned char>(cut.front())) - cut.size();
        std::size_t completing = std::min(missing, part.size());
        EscapedPart head = escape_joined<Writing>(part.substr(0, completing), last && completing == part.size(), out, rules);
        if (head.failure || completing == part.size()) return head;
        part.remove_prefix(completing);
        out = head.end;
    }
    return escape_joined<Writing>(part, last, out, rules);
}

template <bool Writing>
EscapedPart TableEncoding::escape_joined(std::string_view part, bool last, char* out, const EncodeRules& rules) {
    part = parts().joined(part);
    const auto* in = reinterpret_cast<const unsigned char*>(part.data());
    const std::size_t size = part.size();
    std::size_t at = 0;
    char* to = out;
    std::optional<PartsOfText::Stop> failed;
    while (at < size) {
        if (in[at] < 0x80) {
            std::size_t run = ascii_length(in + at, size - at);
            if constexpr (Writing) to = encode_ascii(in + at, run, to, rules);
            at += run;
            continue;
        }
        if (std::size_t run = known_three_byte_run<Writing>(in + at, size - at, to); run > 0) {
            at += run;
            continue;
        }
        // Any other character, and one met for the first time.
        std::string_view rest(reinterpret_cast<const char*>(in + at), size - at);
        Utf8Start start = utf8_start(rest);
        if (start.state != Utf8Start::State::whole) {
            if (start.state == Utf8Start::State::malformed || last) failed = PartsOfText::Stop{at, start.length};
            break;
        }
        Entry found = entry(start.code_point, rest.substr(0, start.length));
        if (!(found & CodeTable::kConverts)) {
            failed = PartsOfText::Stop{at, CodeTable::length(found)};
            break;
        }
        mark_converting(start.code_point, found);
        if constexpr (Writing) {
            to = encode_code(found, start.length, to, rules);
            make_escaped_code(start.code_point, found, rules);
        }
        at += start.length;
    }
    return {to, parts().ended(part, at, failed)};
}

// As three_byte_run, where Writing from the escaped forms, and otherwise
// writing nothing. Any three bytes that fit the pattern are looked up: only
// a well-formed character has a bit or a form.
template <bool Writing>
std::size_t TableEncoding::known_three_byte_run(const unsigned char* in, std::size_t left, char*& to) const {
    // Held here, as a store through the output may alias the members.
    const EscapedCode* escaped = escaped_.data();
    const std::uint8_t* converting = converting_.data();
    char* at = to;
    auto known = [&](std::uint64_t bytes) {
        if (!three_bytes(bytes)) return false;
        char32_t code_point = three_byte_code_point(bytes);
        if constexpr (Writing) {
            const EscapedCode& code = escaped[code_point];
            if (code.length == 0) return false;
            std::memcpy(at, &code, sizeof code);
            at += code.length;
            return true;
        } else {
            return marked_converting(converting, code_point);
        }
    };
    // Most of a run four at a time; the rest, and the character that ends
    // it, one by one below.
    std::size_t run = Writing ? escaped_vector_run(in, left, at, escaped) : converting_vector_run(in, left, converting);
    // Two characters from each load of eight bytes, which holds both; the
    // one that ends the run is looked at again below, and ends it there.
    for (; left - run >= 8; run += 6) {
        std::uint64_t word = little_endian_word(in + run);
        if (!known(word)) break;
        if (!known(word >> 24)) {
            run += 3;
            break;
        }
    }
    for (; left - run >= 3; run += 3) {
        std::uint64_t bytes = std::uint64_t{in[run]} | std::uint64_t{in[run + 1]} << 8 | std::uint64_t{in[run + 2]} << 16;
        if (!known(bytes)) break;
    }
    to = at;
    return run;
}

}  // namespace wendlet::cli
