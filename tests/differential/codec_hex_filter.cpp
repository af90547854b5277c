// Puts the codec behind a line protocol for checks written in other
// languages. Each request line is "encode HEX" or "decode HEX"; each answer
// line is "ok HEX" with the result, or "fail OFFSET" for a failed decode.
// Hex keeps every byte intact, line breaks and zero bytes included.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "url_codec.h"

namespace {

std::optional<int> hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return std::nullopt;
}

std::optional<wendlet::Text> from_hex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    wendlet::Text bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        auto high = hex_value(hex[i]);
        auto low = hex_value(hex[i + 1]);
        if (!high || !low) return std::nullopt;
        bytes += static_cast<char>(*high * 16 + *low);
    }
    return bytes;
}

std::string to_hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (char byte : bytes) {
        auto c = static_cast<unsigned char>(byte);
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex;
}

std::string answer(std::string_view operation, const wendlet::Text& input) {
    if (operation == "encode") return "ok " + to_hex(wendlet::url_encode(input));
    try {
        return "ok " + to_hex(wendlet::url_decode(input));
    } catch (const wendlet::DecodeFailure& failure) {
        return "fail " + std::to_string(failure.offset());
    }
}

}  // namespace

int main() {
    std::string line;
    for (int number = 1; std::getline(std::cin, line); ++number) {
        std::string_view request = line;
        std::size_t space = request.find(' ');
        std::string_view operation = request.substr(0, space);
        auto input = space == std::string_view::npos ? std::nullopt : from_hex(request.substr(space + 1));
        if ((operation != "encode" && operation != "decode") || !input) {
            std::fprintf(stderr, "line %d: expected \"encode HEX\" or \"decode HEX\"\n", number);
            return 2;
        }
        std::cout << answer(operation, *input) << '\n';
    }
    return std::cout.flush() ? 0 : 1;
}
