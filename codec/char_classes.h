// Byte classes and lookup tables of the URL text codec.
#pragma once

#include <array>
#include <cstdint>

namespace wendlet::detail {

// Bytes that encoding leaves as they are in every dialect: ASCII digits and letters.
constexpr bool is_plain(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The marks that RFC 3986 leaves unescaped beside letters and digits.
constexpr bool is_unreserved_mark(unsigned char c) { return c == '-' || c == '.' || c == '_' || c == '~'; }

// What a kept set may hold: printable ASCII punctuation, but "%", which
// would make the output ambiguous to decode.
constexpr bool is_keepable(unsigned char c) { return c > ' ' && c < 127 && !is_plain(c) && c != '%'; }

inline constexpr char kUpperHex[] = "0123456789ABCDEF";

// What each byte encodes to, padded to four bytes so that the writer can
// copy a whole entry and then advance by its length.
struct EncodeEntry {
    char bytes[4];
    std::uint8_t length;
};

// The value of a hexadecimal digit in either case; kNotHex for any other byte.
inline constexpr std::uint8_t kNotHex = 0xFF;

constexpr std::array<std::uint8_t, 256> make_hex_table() {
    std::array<std::uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        if (c >= '0' && c <= '9') table[c] = static_cast<std::uint8_t>(c - '0');
        else if (c >= 'A' && c <= 'F') table[c] = static_cast<std::uint8_t>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f') table[c] = static_cast<std::uint8_t>(c - 'a' + 10);
        else table[c] = kNotHex;
    }
    return table;
}

inline constexpr auto kHexValue = make_hex_table();

}  // namespace wendlet::detail
