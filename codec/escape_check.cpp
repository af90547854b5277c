#include "escape_check.h"

#include <cstdint>
#include <optional>

#include "char_classes.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
#endif

namespace wendlet::detail {
namespace {

struct Marks {
    // Bit k for byte k of 64: a "%", and a hexadecimal digit of either case.
    std::uint64_t escapes;
    std::uint64_t digits;
};

using BlocksCheck = std::optional<std::size_t> (*)(const char* text, std::size_t n);

// 64 bytes at a time; the digits of an escape near a block's end are in the
// next block, so each block is judged once the next is marked. Returns where
// the bytes left to look at one by one begin, or nothing for a failing escape.
// Inlined into each instruction set's own loop, so that a block's marks cost
// no call.
template <Marks (*marks_of)(const char*)>
__attribute__((always_inline)) inline std::optional<std::size_t> check_blocks(const char* text, std::size_t n) {
    if (n < 128) return 0;
    Marks block = marks_of(text);
    std::size_t i = 64;
    for (; i + 64 <= n; i += 64) {
        Marks next = marks_of(text + i);
        std::uint64_t first_digit = block.digits >> 1 | next.digits << 63;
        std::uint64_t second_digit = block.digits >> 2 | next.digits << 62;
        if (block.escapes & ~(first_digit & second_digit)) return std::nullopt;
        block = next;
    }
    return i - 64;
}

#if defined(__i386__) || defined(__x86_64__)
// 0xFF in each lane whose byte, less low, is at most span (unsigned).
__attribute__((target("avx2"))) inline __m256i avx2_lanes_within(__m256i bytes, char low, char span) {
    __m256i offset = _mm256_sub_epi8(bytes, _mm256_set1_epi8(low));
    return _mm256_cmpeq_epi8(_mm256_min_epu8(offset, _mm256_set1_epi8(span)), offset);
}

__attribute__((target("avx2"))) inline Marks avx2_marks(const char* text) {
    Marks marks{};
    for (int lane = 0; lane < 2; ++lane) {
        __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + 32 * lane));
        // Setting 0x20 folds the letters to lower case; the digits are looked
        // for unfolded, as it would make digits of bytes 0x10 to 0x19 too.
        __m256i folded = _mm256_or_si256(bytes, _mm256_set1_epi8(0x20));
        __m256i hex = _mm256_or_si256(avx2_lanes_within(bytes, '0', 9), avx2_lanes_within(folded, 'a', 5));
        auto escapes = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('%'))));
        auto digits = static_cast<std::uint32_t>(_mm256_movemask_epi8(hex));
        marks.escapes |= std::uint64_t{escapes} << (32 * lane);
        marks.digits |= std::uint64_t{digits} << (32 * lane);
    }
    return marks;
}

__attribute__((target("avx2"))) std::optional<std::size_t> avx2_check_blocks(const char* text, std::size_t n) {
    return check_blocks<avx2_marks>(text, n);
}
#endif

// Nothing where the CPU has no AVX2: an SSE2 loop saved little over
// decoding, so there the decoder looks instead.
BlocksCheck best_blocks_check() {
#if defined(__i386__) || defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return avx2_check_blocks;
#endif
    return nullptr;
}

}  // namespace

bool escapes_plainly_well_formed(const char* text, std::size_t n) {
    static const BlocksCheck blocks_check = best_blocks_check();
    if (!blocks_check) return false;
    std::optional<std::size_t> rest = blocks_check(text, n);
    if (!rest) return false;
    for (std::size_t i = *rest; i < n; ++i) {
        if (text[i] != '%') continue;
        if (n - i < 3) return false;
        if ((kHexValue[static_cast<unsigned char>(text[i + 1])] | kHexValue[static_cast<unsigned char>(text[i + 2])]) >= 16)
            return false;
    }
    return true;
}

}  // namespace wendlet::detail
