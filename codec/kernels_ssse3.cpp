// Kernels for CPUs with SSSE3's byte shuffle: 16 bytes at a time whatever
// their mix of plain bytes and escapes.
#include "kernels.h"

#if defined(__i386__) || defined(__x86_64__)

#include <bit>

#include "scalar_loops.h"
#include "simd_ssse3.h"

namespace wendlet::detail {
namespace ssse3 {

WENDLET_VECTOR_ENTRY __attribute__((target("ssse3"))) std::size_t escaped_count(const EncodeRules& rules,
                                                                               const unsigned char* src, std::size_t n) {
    const SingleTables tables = single_tables(rules);
    std::size_t escaped = 0;
    std::size_t i = 0;
    while (i + 16 <= n) {
        // Byte counters of up to 255 blocks, then summed into `escaped`.
        __m128i counts = _mm_setzero_si128();
        for (int block = 0; block < 255 && i + 16 <= n; ++block, i += 16) {
            sse2::prefetch_ahead(src + i);
            counts = _mm_sub_epi8(counts, escaped_bytes(sse2::load(src + i), tables));
        }
        __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        escaped += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                   static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
    }
    return escaped + escaped_count_bytes(rules, src + i, n - i);
}

namespace {

// Writes the 48 bytes of 16 escapes.
__attribute__((target("ssse3"))) inline void encode_escapes(__m128i v, char* out) {
    __m128i high = hex_digits(high_nibbles(v));
    __m128i low = hex_digits(low_nibbles(v));
    __m128i pairs0 = _mm_unpacklo_epi8(high, low);  // digits of bytes 0 to 7
    __m128i pairs1 = _mm_unpackhi_epi8(high, low);  // digits of bytes 8 to 15
    __m128i percent = _mm_set1_epi8('%');
    // Every output byte but "%" is a digit, so the zeros rise to "%".
    sse2::store(out, _mm_max_epu8(_mm_shuffle_epi8(pairs0, escapes_part0_order()), percent));
    sse2::store(out + 16,
                _mm_max_epu8(_mm_shuffle_epi8(_mm_alignr_epi8(pairs1, pairs0, 10), escapes_part1_order()), percent));
    sse2::store(out + 32, _mm_max_epu8(_mm_shuffle_epi8(pairs1, escapes_part2_order()), percent));
}

WENDLET_VECTOR_ENTRY __attribute__((target("ssse3"))) char* encode(const EncodeRules& rules, const unsigned char* src,
                                                                   std::size_t n, char* out) {
    const SingleTables tables = single_tables(rules);
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        sse2::prefetch_ahead(src + i);
        __m128i v = sse2::load(src + i);
        __m128i escaped_v = escaped_bytes(v, tables);
        auto escaped = static_cast<unsigned>(_mm_movemask_epi8(escaped_v));
        if (escaped == 0) {
            sse2::store(out, sse2::replace(v, ' ', '+'));
            out += 16;
        } else if (escaped == 0xFFFF) {
            encode_escapes(v, out);
            out += 48;
        } else {
            out = encode_mixed(v, escaped_v, out);
        }
    }
    return encode_bytes(rules, src + i, n - i, out);
}

// Bits of the "%"s at 0, 3, ... 15 of 16 bytes: the start of a run of escapes.
constexpr unsigned kEscapeRun = 0x9249;

WENDLET_VECTOR_ENTRY __attribute__((target("ssse3"))) char* decode(const DecodeRules& rules, const unsigned char* src,
                                                                   std::size_t n, char* out) {
    // Read once: a store through `out` may alias `rules`.
    const char plus_becomes = rules.plus_becomes;
    std::size_t i = 0;
    // Digits at the start of this block of an escape that began in the one
    // before. Carried as a mask rather than by moving the block, so that the
    // next load does not wait for this block's escapes.
    unsigned carried = 0;
    // Each step takes the escapes that start among 16 bytes, whose digits
    // reach two bytes further. The output never runs ahead of the input, so
    // a 16-byte store at `out` stays inside the buffer.
    while (n - i >= 18) {
        sse2::prefetch_ahead(src + i);
        __m128i v = sse2::load(src + i);
        __m128i is_escape = _mm_cmpeq_epi8(v, _mm_set1_epi8('%'));
        unsigned escapes = static_cast<unsigned>(_mm_movemask_epi8(is_escape));
        // A run starts here only when nothing was carried: a carried digit is no "%".
        if (escapes == kEscapeRun && n - i >= 48 && decode_escapes(src + i, out)) {
            do {
                out += 16;
                i += 48;
                sse2::prefetch_ahead(src + i);
            } while (n - i >= 48 && decode_escapes(src + i, out));
            continue;
        }
        HexValues high = hex_values(sse2::load(src + i + 1)), low = hex_values(sse2::load(src + i + 2));
        unsigned invalid = escapes & static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(high.invalid, low.invalid)));
        // Up to the first escape that is not two hexadecimal digits; the
        // escapes before it end before it, their digits being no "%".
        unsigned end = invalid ? static_cast<unsigned>(std::countr_zero(invalid)) : 16;
        unsigned before_end = (1u << end) - 1;
        escapes &= before_end;
        unsigned digits = escapes << 1 | escapes << 2;
        __m128i bytes = _mm_or_si128(_mm_and_si128(is_escape, combine(high.value, low.value)),
                                     _mm_andnot_si128(is_escape, sse2::replace(v, '+', plus_becomes)));
        out = pack(bytes, ~(digits | carried) & before_end, out);
        if (invalid) {
            i += end + escape_at(rules, src, n, i + end, out);
            carried = 0;
        } else {
            i += 16;
            carried = digits >> 16;
        }
    }
    i += static_cast<std::size_t>(std::bit_width(carried));
    decode_bytes(rules, src, n, i, n, out);
    return out;
}

}  // namespace
}  // namespace ssse3

const Kernels& ssse3_kernels() {
    static constexpr Kernels kernels{"ssse3", ssse3::escaped_count, ssse3::encode, ssse3::decode};
    return kernels;
}

}  // namespace wendlet::detail

#endif
