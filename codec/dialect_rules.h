// A dialect turned into what the kernels read: tables for encoding, a few
// values for decoding. Made once, then used for any number of texts.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>

#include "char_classes.h"
#include "dialect.h"

namespace wendlet {

struct EncodeRules {
    constexpr EncodeRules() : EncodeRules(Dialect{}) {}
    // Throws std::invalid_argument when the kept set holds anything but
    // printable punctuation other than "%".
    constexpr explicit EncodeRules(const Dialect& dialect) {
        for (int c = 0; c < 128; ++c) {
            auto byte = static_cast<unsigned char>(c);
            if (dialect.kept.contains(byte) && !detail::is_keepable(byte))
                throw std::invalid_argument("only printable ASCII punctuation other than '%' can be kept");
        }
        for (int c = 0; c < 256; ++c) {
            auto byte = static_cast<unsigned char>(c);
            bool single = detail::is_plain(byte) || dialect.kept.contains(byte) ||
                          (dialect.rfc3986 ? detail::is_unreserved_mark(byte) : byte == ' ');
            if (byte == ' ' && single) table[c] = {{'+', 0, 0, 0}, 1};
            else if (single) table[c] = {{static_cast<char>(byte), 0, 0, 0}, 1};
            else table[c] = {{'%', detail::kUpperHex[c >> 4], detail::kUpperHex[c & 15], 0}, 3};
            if (single) by_low[c & 15] = static_cast<std::uint8_t>(by_low[c & 15] | 1u << (c >> 4));
            if (single && !detail::is_plain(byte) && byte != ' ') keeps_marks = true;
        }
        keeps_space = table[' '].length == 1;
        for (int high = 0; high < 8; ++high) by_high[high] = static_cast<std::uint8_t>(1u << high);
    }

    // These rules with LF and CR written as they are, which no dialect
    // keeps: for many lines encoded in one call whose breaks stay as they
    // are, where no CR stands but in a break.
    constexpr EncodeRules keeping_line_breaks() const {
        EncodeRules rules = *this;
        for (unsigned char byte : {'\n', '\r'}) {
            rules.table[byte] = {{static_cast<char>(byte), 0, 0, 0}, 1};
            rules.by_low[byte & 15] = static_cast<std::uint8_t>(rules.by_low[byte & 15] | 1u << (byte >> 4));
        }
        // The kernels without a byte shuffle then count by the table.
        rules.keeps_marks = true;
        return rules;
    }

    // What each byte encodes to.
    std::array<detail::EncodeEntry, 256> table{};
    // The bytes that encode to one byte, for two nibble lookups: byte b is
    // one when by_low[b & 15] & by_high[b >> 4] is not zero. Only ASCII can be.
    alignas(16) std::uint8_t by_low[16] = {};
    alignas(16) std::uint8_t by_high[16] = {};
    // Whether a space encodes to one byte, for the kernels without a byte
    // shuffle, which tell letters and digits by their ranges.
    bool keeps_space = false;
    // Whether any byte but letters, digits and a space encodes to one byte;
    // the kernels without a byte shuffle then count by the table.
    bool keeps_marks = false;
};

struct DecodeRules {
    constexpr DecodeRules() : DecodeRules(Dialect{}) {}
    constexpr explicit DecodeRules(const Dialect& dialect)
        : plus_becomes(dialect.rfc3986 ? '+' : ' '), short_escapes(!dialect.rfc3986 && !dialect.lenient),
          lenient(dialect.lenient) {}

    char plus_becomes;
    // An escape whose digits the text's end or a zero byte cuts to one decodes.
    bool short_escapes;
    // A malformed escape is copied as it is, instead of failing.
    bool lenient;
};

// The form dialect's rules, which the plain conversions use.
inline constexpr EncodeRules kFormEncoding{};
inline constexpr DecodeRules kFormDecoding{};

}  // namespace wendlet
