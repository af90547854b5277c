/*
 * Takes a character's length from its first byte, then checks and folds in the bytes that follow.
 */
#include "utf8.h"

namespace wendlet::cli {

std::size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    // 0x80 to 0xBF only continue a character; 0xC0 and 0xC1 could only begin overlong forms of
    // ASCII.
    if (lead < 0xC2) return 0;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF5) return 4;
    return 0;
}

std::optional<char32_t> sole_code_point(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = sequence_length(lead);
    if (length == 0 || bytes.size() != length) return std::nullopt;
    static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t code_point = lead & kLeadMask[length];
    for (std::size_t k = 1; k < length; ++k) {
        auto next = static_cast<unsigned char>(bytes[k]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code_point = code_point << 6 | (next & 0x3F);
    }
    // The least code point that needs each length: E0 80 80 passes the byte checks but yields 0,
    // below 0x800, so it is refused.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    bool overlong = code_point < kSmallest[length];
    bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
    if (overlong || surrogate || code_point > 0x10FFFF) return std::nullopt;
    return code_point;
}

bool is_printable(char32_t code_point) {
    return code_point >= 0x20 && !(code_point >= 0x7F && code_point < 0xA0);
}

}  // namespace wendlet::cli
