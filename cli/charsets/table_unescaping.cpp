// TableDecoding's own pass that URL-decodes and converts at once: a code's
// bytes go from their escapes straight to the table, and runs of plain ASCII
// are copied from the source, "+" turned as the rules say on the way.
#include <bit>

#include "char_classes.h"
#include "table_decoding.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace wendlet::cli {
namespace {

// What no byte decodes to: the byte at is a "%" without two hexadecimal
// digits after it in text, or text has ended.
constexpr int kNoByte = -1;

// The byte that the escape or the byte at stands for, and how many bytes of
// text it takes.
struct DecodedByte {
    int value;
    std::size_t length;
};

DecodedByte decoded_byte(const unsigned char* text, std::size_t size, std::size_t at, char plus_becomes) {
    if (at >= size) return {kNoByte, 0};
    unsigned char byte = text[at];
    if (byte == '+') return {static_cast<unsigned char>(plus_becomes), 1};
    if (byte != '%') return {byte, 1};
    if (size - at < 3) return {kNoByte, 0};
    unsigned high = detail::kHexValue[text[at + 1]], low = detail::kHexValue[text[at + 2]];
    if ((high | low) >= 16) return {kNoByte, 0};
    return {static_cast<int>(high << 4 | low), 3};
}

// Copies the bytes at the start of text, of size bytes, that are ASCII and
// no "%", each "+" as plus_becomes, to to and returns how many; to has room
// for 16 bytes beyond them, which may be overwritten.
std::size_t copy_plain_run(const unsigned char* text, std::size_t size, char* to, char plus_becomes) {
    std::size_t at = 0;
#if defined(__SSE2__)
    const __m128i percent = _mm_set1_epi8('%'), plus = _mm_set1_epi8('+');
    const __m128i plus_as = _mm_set1_epi8(plus_becomes);
    for (; size - at >= 16; at += 16) {
        __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        __m128i pluses = _mm_cmpeq_epi8(chunk, plus);
        __m128i turned = _mm_or_si128(_mm_andnot_si128(pluses, chunk), _mm_and_si128(pluses, plus_as));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), turned);
        // The top bit of a byte of 128 up, and of a "%" once compared.
        auto stops = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(chunk, _mm_cmpeq_epi8(chunk, percent))));
        if (stops != 0) return at + static_cast<std::size_t>(std::countr_zero(stops));
    }
#endif
    for (; at < size && text[at] < 0x80 && text[at] != '%'; ++at)
        to[at] = text[at] == '+' ? plus_becomes : static_cast<char>(text[at]);
    return at;
}

}  // namespace

TableDecoding::Entry TableDecoding::known_escaped_pair(const unsigned char* escapes) const {
    unsigned digits[] = {detail::kHexValue[escapes[1]], detail::kHexValue[escapes[2]], detail::kHexValue[escapes[4]],
                         detail::kHexValue[escapes[5]]};
    if ((digits[0] | digits[1] | digits[2] | digits[3]) >= 16) return CodeTable::kUnknown;
    unsigned lead = digits[0] << 4 | digits[1];
    if (!(singles_[lead] & CodeTable::kWaits)) return CodeTable::kUnknown;
    return pairs_[lead << 8 | digits[2] << 4 | digits[3]];
}

UnescapedPart TableDecoding::convert_unescaped(std::string_view lines, const DecodeRules& rules, char* out) {
    const auto* text = reinterpret_cast<const unsigned char*>(lines.data());
    const std::size_t size = lines.size();
    std::size_t at = 0;
    char* to = out;
    while (at < size) {
        if (text[at] < 0x80 && text[at] != '%') {
            std::size_t run = copy_plain_run(text + at, size - at, to, rules.plus_becomes);
            at += run;
            to += run;
            continue;
        }
        // Most codes come as two escapes, of a lead byte and a trail byte.
        if (size - at >= 6 && text[at] == '%' && text[at + 3] == '%') {
            if (Entry entry = known_escaped_pair(text + at); entry & CodeTable::kConverts) {
                to = CodeTable::put(to, entry);
                at += 6;
                continue;
            }
        }
        DecodedByte first = decoded_byte(text, size, at, rules.plus_becomes);
        if (first.value == kNoByte || first.value == '\n') break;
        // ASCII converts to itself, or there would be no Unescaping.
        if (first.value < 0x80) {
            *to++ = static_cast<char>(first.value);
            at += first.length;
            continue;
        }
        Entry entry = singles_[first.value];
        std::size_t length = first.length;
        if (entry & CodeTable::kWaits) {
            DecodedByte trail = decoded_byte(text, size, at + length, rules.plus_becomes);
            if (trail.value == kNoByte) break;
            auto lead = static_cast<unsigned char>(first.value);
            auto second = static_cast<unsigned char>(trail.value);
            entry = pairs_[std::size_t{lead} << 8 | second];
            if (entry == CodeTable::kUnknown) entry = pair(lead, second);
            length += trail.length;
        }
        if (!(entry & CodeTable::kConverts)) break;
        to = CodeTable::put(to, entry);
        at += length;
    }
    return {at, to};
}

}  // namespace wendlet::cli
