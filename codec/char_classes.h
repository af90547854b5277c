// Byte classes and lookup tables of the URL text codec.
#pragma once

#include <array>
#include <cstdint>

namespace wendlet::detail {

// Bytes that encoding leaves as they are: ASCII digits and letters only.
constexpr bool is_plain(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

inline constexpr char kUpperHex[] = "0123456789ABCDEF";

// What each byte encodes to, padded to four bytes so that the writer can
// copy a whole entry and then advance by its length.
struct EncodeEntry {
    char bytes[4];
    std::uint8_t length;
};

constexpr std::array<EncodeEntry, 256> make_encode_table() {
    std::array<EncodeEntry, 256> table{};
    for (int c = 0; c < 256; ++c) {
        auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') {
            table[c] = {{'+', 0, 0, 0}, 1};
        } else if (is_plain(byte)) {
            table[c] = {{static_cast<char>(byte), 0, 0, 0}, 1};
        } else {
            table[c] = {{'%', kUpperHex[c >> 4], kUpperHex[c & 15], 0}, 3};
        }
    }
    return table;
}

inline constexpr auto kEncodeTable = make_encode_table();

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
