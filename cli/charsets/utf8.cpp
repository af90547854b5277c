#include "utf8.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace wendlet::cli {
namespace {

bool is_continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// For each first byte, the length of its characters and the range of the
// byte after it, from Unicode's table of well-formed sequences; an empty
// range for a byte that begins none of more than one byte.
struct LeadRule {
    unsigned char length, low, high;
};

constexpr std::array<LeadRule, 256> kLeadRules = [] {
    std::array<LeadRule, 256> rules{};
    for (LeadRule& rule : rules) rule = {0, 0xFF, 0};
    for (int lead = 0xC2; lead <= 0xDF; ++lead) rules[lead] = {2, 0x80, 0xBF};
    for (int lead = 0xE0; lead <= 0xEF; ++lead) rules[lead] = {3, 0x80, 0xBF};
    rules[0xE0].low = 0xA0;
    rules[0xED].high = 0x9F;
    for (int lead = 0xF0; lead <= 0xF4; ++lead) rules[lead] = {4, 0x80, 0xBF};
    rules[0xF0].low = 0x90;
    rules[0xF4].high = 0x8F;
    return rules;
}();

// The length of the well-formed character of more than one byte at bytes,
// which has at least four bytes from there, or 0. By the table rather than
// by making its code point, since most characters that go through are
// Chinese ones of three bytes.
std::size_t character_length_at(const unsigned char* bytes) {
    LeadRule rule = kLeadRules[bytes[0]];
    if (bytes[1] < rule.low || bytes[1] > rule.high) return 0;
    if (rule.length >= 3 && (bytes[2] & 0xC0) != 0x80) return 0;
    if (rule.length == 4 && (bytes[3] & 0xC0) != 0x80) return 0;
    return rule.length;
}

}  // namespace

std::size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xC2) return 0;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF5) return 4;
    return 0;
}

Utf8Start utf8_start(std::string_view bytes) {
    auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = sequence_length(lead);
    if (length == 0) return {Utf8Start::State::malformed, 1, 0};
    std::size_t seen = 1;
    while (seen < length && seen < bytes.size() && is_continuation(bytes[seen])) ++seen;
    if (seen < length) {
        if (seen == bytes.size()) return {Utf8Start::State::cut, seen, 0};
        return {Utf8Start::State::malformed, seen + 1, 0};
    }
    static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t code_point = lead & kLeadMask[length];
    for (std::size_t k = 1; k < length; ++k) code_point = code_point << 6 | (static_cast<unsigned char>(bytes[k]) & 0x3F);
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    bool overlong = code_point < kSmallest[length];
    bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
    if (overlong || surrogate || code_point > 0x10FFFF) return {Utf8Start::State::malformed, length, 0};
    return {Utf8Start::State::whole, length, code_point};
}

// Eight bytes at a time for runs of ASCII, since most text that goes
// through is mostly ASCII; the last few bytes by the general rules.
std::size_t well_formed_length(std::string_view bytes) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t at = 0;
    while (bytes.size() - at >= sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, data + at, sizeof word);
        if ((word & kHighBits) == 0) {
            at += sizeof word;
            continue;
        }
        // Up to the first byte of the word at or above 0x80, then the
        // characters that follow it for as long as they are not ASCII.
        at += static_cast<std::size_t>(std::countr_zero(word & kHighBits)) / 8;
        while (bytes.size() - at >= 4 && data[at] >= 0x80) {
            std::size_t length = character_length_at(data + at);
            if (length == 0) return at;
            at += length;
        }
        if (bytes.size() - at < 4) break;
    }
    while (at < bytes.size()) {
        Utf8Start start = utf8_start(bytes.substr(at));
        if (start.state != Utf8Start::State::whole) break;
        at += start.length;
    }
    return at;
}

std::optional<char32_t> sole_code_point(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    Utf8Start start = utf8_start(bytes);
    if (start.state != Utf8Start::State::whole || start.length != bytes.size()) return std::nullopt;
    return start.code_point;
}

namespace {

// Characters that show nothing by themselves: the spaces, the format
// characters (U+FEFF among them), the fillers and the variation selectors.
constexpr struct {
    char32_t first, last;
} kInvisible[] = {
    {0x0020, 0x0020},   {0x00A0, 0x00A0},   {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x0600, 0x0605},
    {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x08E2, 0x08E2},   {0x115F, 0x1160},
    {0x1680, 0x1680},   {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x2000, 0x200F},   {0x2028, 0x202F},
    {0x205F, 0x206F},   {0x3000, 0x3000},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
    {0xFFA0, 0xFFA0},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F},
    {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

}  // namespace

bool is_printable(char32_t code_point) {
    if (code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0)) return false;
    for (const auto& range : kInvisible) {
        if (code_point < range.first) return true;
        if (code_point <= range.last) return false;
    }
    return true;
}

}  // namespace wendlet::cli
