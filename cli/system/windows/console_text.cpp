#include "console_text.h"

#include "utf8.h"

namespace wendlet::cli {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The second byte of these leads is narrower than any continuation byte,
// which rules out overlong forms, surrogates and code points beyond U+10FFFF.
bool second_byte_fits(unsigned char lead, unsigned char second) {
    switch (lead) {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return is_continuation(second);
    }
}

// How many of the first bytes, up to length, agree with a well-formed
// character of that length.
std::size_t agreeing_length(std::string_view bytes, std::size_t length) {
    auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t k = 1;
    while (k < length && k < bytes.size()) {
        auto next = static_cast<unsigned char>(bytes[k]);
        if (!(k == 1 ? second_byte_fits(lead, next) : is_continuation(next))) break;
        ++k;
    }
    return k;
}

}  // namespace

std::size_t character_length(std::string_view bytes) {
    if (bytes.empty()) return 0;
    std::size_t length = sequence_length(static_cast<unsigned char>(bytes[0]));
    if (length == 0 || bytes.size() < length) return 0;
    return agreeing_length(bytes, length) == length ? length : 0;
}

std::size_t cut_character_length(std::string_view bytes) {
    for (std::size_t k = 1; k <= 3 && k <= bytes.size(); ++k) {
        std::string_view tail = bytes.substr(bytes.size() - k);
        auto first = static_cast<unsigned char>(tail[0]);
        if (is_continuation(first)) continue;
        // The last byte that is no continuation decides: a character starts there or none is cut.
        std::size_t length = sequence_length(first);
        return length > k && agreeing_length(tail, length) == k ? k : 0;
    }
    return 0;
}

}  // namespace wendlet::cli
