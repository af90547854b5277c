#include "utf8.h"

#include <cstdint>
#include <cstring>

namespace wendlet::cli {
namespace {

bool is_continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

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
// through is mostly ASCII.
std::size_t well_formed_length(std::string_view bytes) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::uint64_t word;
        if (bytes.size() - at >= sizeof word) {
            std::memcpy(&word, bytes.data() + at, sizeof word);
            if ((word & kHighBits) == 0) {
                at += sizeof word;
                continue;
            }
        }
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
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

bool is_printable(char32_t code_point) {
    return code_point >= 0x20 && !(code_point >= 0x7F && code_point < 0xA0);
}

}  // namespace wendlet::cli
