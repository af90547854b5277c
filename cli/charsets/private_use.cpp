#include "private_use.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace wendlet::cli {
namespace {

// EE: U+E000 to U+EFFF. EF 80 to EF A3: U+F000 to U+F8FF. F3 B0 to F3 BF:
// plane 15. F4: plane 16, the last there is. No lower byte leads one.
bool leads_private_use(unsigned char lead, unsigned char next) {
    return lead == 0xEE || (lead == 0xEF && next <= 0xA3) || (lead == 0xF3 && next >= 0xB0) || lead == 0xF4;
}

// Where in bytes[0, size) such a character starts, or size.
std::size_t private_use_in(const unsigned char* bytes, std::size_t size, const unsigned char* end) {
    std::size_t i = 0;
    for (; i < size; ++i)
        if (bytes[i] >= 0xEE && leads_private_use(bytes[i], bytes + i + 1 < end ? bytes[i + 1] : 0)) break;
    return i;
}

// Whether one of the eight bytes is EE or above: its top bit set, and its
// other seven bits with 0x12 added reaching 0x80, which no byte carries past.
bool word_has_high_lead(const unsigned char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    constexpr std::uint64_t kTops = 0x8080808080808080, kLows = 0x7F7F7F7F7F7F7F7F, kToTop = 0x1212121212121212;
    return (((word & kLows) + kToTop) & word & kTops) != 0;
}

}  // namespace

// Chinese text (E3 to E9) and ASCII pass by the word; only a word with a
// higher byte is looked at byte by byte.
std::size_t private_use_at(std::string_view utf8) {
    const auto* start = reinterpret_cast<const unsigned char*>(utf8.data());
    const unsigned char* end = start + utf8.size();
    const unsigned char* bytes = start;
    constexpr std::size_t kWord = sizeof(std::uint64_t);
    for (; static_cast<std::size_t>(end - bytes) >= kWord; bytes += kWord)
        if (word_has_high_lead(bytes))
            if (std::size_t at = private_use_in(bytes, kWord, end); at < kWord) return static_cast<std::size_t>(bytes - start) + at;
    std::size_t left = static_cast<std::size_t>(end - bytes);
    std::size_t at = private_use_in(bytes, left, end);
    return at < left ? static_cast<std::size_t>(bytes - start) + at : std::string_view::npos;
}

}  // namespace wendlet::cli
