// Kernels for CPUs with AVX2: 32 bytes at a time. AVX2 shuffles work within
// each 16-byte half, so the halves go their own way where the layout of
// the output differs between them.
#include "kernels.h"

#if defined(__i386__) || defined(__x86_64__)

#include <immintrin.h>

#include <bit>
#include <cstdint>

#include "scalar_loops.h"
#include "simd_ssse3.h"

namespace wendlet::detail {
namespace avx2 {
namespace {

__attribute__((target("avx2"))) inline __m256i load(const unsigned char* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

__attribute__((target("avx2"))) inline void store(char* at, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), v);
}

// GCC 12 rebuilds an AVX2 constant from a general register at every use,
// inside loops too. Behind an empty asm it is a value like any other: made
// once, before the loops (see Constants), then kept in a register or on
// the stack.
__attribute__((target("avx2"))) inline __m256i opaque(__m256i v) {
    asm("" : "+x"(v));
    return v;
}

__attribute__((target("avx2"))) inline __m256i splat(char c) { return opaque(_mm256_set1_epi8(c)); }

// A shuffle table for both halves.
__attribute__((target("avx2"))) inline __m256i both_halves(__m128i v) {
    return opaque(_mm256_broadcastsi128_si256(v));
}

__attribute__((target("avx2"))) inline __m128i low_half(__m256i v) { return _mm256_castsi256_si128(v); }

__attribute__((target("avx2"))) inline __m128i high_half(__m256i v) { return _mm256_extracti128_si256(v, 1); }

// Every constant of the loops, made before them (see opaque).
struct Constants {
    __attribute__((target("avx2"))) explicit Constants(const EncodeRules& rules = kFormEncoding,
                                                       const DecodeRules& decoding = kFormDecoding)
        : space(splat(' ')),
          plus(splat('+')),
          space_xor_plus(splat(' ' ^ '+')),
          plus_flip(splat(static_cast<char>('+' ^ decoding.plus_becomes))),
          percent(splat('%')),
          nibble(splat(0x0F)),
          high_nibble(splat(static_cast<char>(0xF0))),
          singles_by_low(both_halves(_mm_load_si128(reinterpret_cast<const __m128i*>(rules.by_low)))),
          singles_by_high(both_halves(_mm_load_si128(reinterpret_cast<const __m128i*>(rules.by_high)))),
          hex_digits(both_halves(ssse3::hex_digit_table())),
          hex_rows(both_halves(ssse3::hex_row_table())),
          hex_columns(both_halves(ssse3::hex_column_table())),
          hex_letter_offsets(both_halves(ssse3::hex_letter_offset_table())),
          escapes_part0(both_halves(ssse3::escapes_part0_order())),
          escapes_part1(both_halves(ssse3::escapes_part1_order())),
          escapes_part2(both_halves(ssse3::escapes_part2_order())) {}

    // plus_flip turns "+" into what the dialect decodes it to.
    __m256i space, plus, space_xor_plus, plus_flip, percent, nibble, high_nibble, singles_by_low, singles_by_high,
        hex_digits, hex_rows, hex_columns, hex_letter_offsets, escapes_part0, escapes_part1, escapes_part2;
};

// v with `from` turned into the byte that is `from` ^ `flip`.
__attribute__((target("avx2"))) inline __m256i replace(__m256i v, __m256i from, __m256i flip) {
    return _mm256_xor_si256(v, _mm256_and_si256(_mm256_cmpeq_epi8(v, from), flip));
}

__attribute__((target("avx2"))) inline __m256i high_nibbles(__m256i v, const Constants& k) {
    return _mm256_and_si256(_mm256_srli_epi16(v, 4), k.nibble);
}

__attribute__((target("avx2"))) inline __m256i low_nibbles(__m256i v, const Constants& k) {
    return _mm256_and_si256(v, k.nibble);
}

// As ssse3::escaped_bytes, on 32 bytes.
__attribute__((target("avx2"))) inline __m256i escaped_bytes(__m256i v, const Constants& k) {
    __m256i rows = _mm256_and_si256(_mm256_shuffle_epi8(k.singles_by_low, low_nibbles(v, k)),
                                    _mm256_shuffle_epi8(k.singles_by_high, high_nibbles(v, k)));
    return _mm256_cmpeq_epi8(rows, _mm256_setzero_si256());
}

WENDLET_VECTOR_ENTRY __attribute__((target("avx2"))) std::size_t escaped_count(const EncodeRules& rules,
                                                                              const unsigned char* src, std::size_t n) {
    const Constants k(rules);
    std::size_t escaped = 0;
    std::size_t i = 0;
    while (i + 32 <= n) {
        // Byte counters of up to 255 blocks, then summed into `escaped`.
        __m256i counts = _mm256_setzero_si256();
        for (int block = 0; block < 255 && i + 32 <= n; ++block, i += 32) {
            sse2::prefetch_ahead(src + i);
            counts = _mm256_sub_epi8(counts, escaped_bytes(load(src + i), k));
        }
        __m256i sums = _mm256_sad_epu8(counts, _mm256_setzero_si256());
        __m128i halves = _mm_add_epi64(low_half(sums), high_half(sums));
        escaped += static_cast<std::size_t>(_mm_cvtsi128_si32(halves)) +
                   static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(halves, halves)));
    }
    return escaped + ssse3::escaped_count(rules, src + i, n - i);
}

// Writes the 96 bytes of 32 escapes.
__attribute__((target("avx2"))) inline void encode_escapes(__m256i v, const Constants& k, char* out) {
    __m256i high = _mm256_shuffle_epi8(k.hex_digits, high_nibbles(v, k));
    __m256i low = _mm256_shuffle_epi8(k.hex_digits, low_nibbles(v, k));
    // In each half: the digits of its bytes 0 to 7, and of 8 to 15.
    __m256i pairs0 = _mm256_unpacklo_epi8(high, low);
    __m256i pairs1 = _mm256_unpackhi_epi8(high, low);
    __m256i part0 = _mm256_max_epu8(_mm256_shuffle_epi8(pairs0, k.escapes_part0), k.percent);
    __m256i part1 = _mm256_max_epu8(_mm256_shuffle_epi8(_mm256_alignr_epi8(pairs1, pairs0, 10), k.escapes_part1),
                                    k.percent);
    __m256i part2 = _mm256_max_epu8(_mm256_shuffle_epi8(pairs1, k.escapes_part2), k.percent);
    // The low halves hold the 48 bytes of input bytes 0 to 15, the high
    // halves those of 16 to 31.
    store(out, _mm256_permute2x128_si256(part0, part1, 0x20));
    store(out + 32, _mm256_permute2x128_si256(part2, part0, 0x30));
    store(out + 64, _mm256_permute2x128_si256(part1, part2, 0x31));
}

// Encodes 32 bytes of which some, not all, are escaped, eight at a time;
// writes up to 16 bytes past what it returns.
__attribute__((target("avx2"))) inline char* encode_mixed(__m256i v, __m256i escaped_v, unsigned escaped,
                                                          const Constants& k, char* out) {
    __m256i high = _mm256_shuffle_epi8(k.hex_digits, high_nibbles(v, k));
    __m256i low = _mm256_shuffle_epi8(k.hex_digits, low_nibbles(v, k));
    __m256i first = _mm256_blendv_epi8(replace(v, k.space, k.space_xor_plus), high, escaped_v);
    // In each half: the pairs of its bytes 0 to 7, and of 8 to 15, xor "%"
    // (see ssse3::encode_group).
    first = _mm256_xor_si256(first, k.percent);
    low = _mm256_xor_si256(low, k.percent);
    __m256i pairs0 = _mm256_unpacklo_epi8(first, low);
    __m256i pairs1 = _mm256_unpackhi_epi8(first, low);
    __m128i percent = low_half(k.percent);
    out = ssse3::encode_group(low_half(pairs0), escaped & 0xFF, percent, out);
    out = ssse3::encode_group(low_half(pairs1), escaped >> 8 & 0xFF, percent, out);
    out = ssse3::encode_group(high_half(pairs0), escaped >> 16 & 0xFF, percent, out);
    return ssse3::encode_group(high_half(pairs1), escaped >> 24, percent, out);
}

WENDLET_VECTOR_ENTRY __attribute__((target("avx2"))) char* encode(const EncodeRules& rules, const unsigned char* src,
                                                                  std::size_t n, char* out) {
    const Constants k(rules);
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        sse2::prefetch_ahead(src + i);
        __m256i v = load(src + i);
        __m256i escaped_v = escaped_bytes(v, k);
        auto escaped = static_cast<unsigned>(_mm256_movemask_epi8(escaped_v));
        if (escaped == 0) {
            store(out, replace(v, k.space, k.space_xor_plus));
            out += 32;
        } else if (escaped == 0xFFFFFFFF) {
            encode_escapes(v, k, out);
            out += 96;
        } else {
            out = encode_mixed(v, escaped_v, escaped, k, out);
        }
    }
    return encode_bytes(rules, src + i, n - i, out);
}

// As ssse3::hex_values, on 32 bytes.
struct HexValues {
    __m256i value;
    __m256i invalid;
};

__attribute__((target("avx2"))) inline HexValues hex_values(__m256i v, const Constants& k) {
    __m256i high = high_nibbles(v, k), low = low_nibbles(v, k);
    __m256i row = _mm256_shuffle_epi8(k.hex_rows, high);
    __m256i column = _mm256_shuffle_epi8(k.hex_columns, low);
    __m256i letter_offset = _mm256_shuffle_epi8(k.hex_letter_offsets, high);
    return {_mm256_add_epi8(low, letter_offset),
            _mm256_cmpeq_epi8(_mm256_and_si256(row, column), _mm256_setzero_si256())};
}

__attribute__((target("avx2"))) inline __m256i combine(__m256i high, __m256i low, const Constants& k) {
    return _mm256_or_si256(_mm256_and_si256(_mm256_slli_epi16(high, 4), k.high_nibble), low);
}

// Bits of the "%"s at 0, 3, ... 30 of 32 bytes: the start of a run of escapes.
constexpr std::uint32_t kEscapeRun = 0x49249249;

WENDLET_VECTOR_ENTRY __attribute__((target("avx2"))) char* decode(const DecodeRules& rules, const unsigned char* src,
                                                                  std::size_t n, char* out) {
    const Constants k(kFormEncoding, rules);
    std::size_t i = 0;
    // Digits at the start of this block of an escape that began in the one
    // before. Carried as a mask rather than by moving the block, so that the
    // next load does not wait for this block's escapes.
    std::uint32_t carried = 0;
    // Each step takes the escapes that start among 32 bytes, whose digits
    // reach two bytes further. The output never runs ahead of the input, so
    // a 32-byte store at `out` stays inside the buffer.
    while (n - i >= 34) {
        sse2::prefetch_ahead(src + i);
        __m256i v = load(src + i);
        __m256i is_escape = _mm256_cmpeq_epi8(v, k.percent);
        auto escapes = static_cast<std::uint32_t>(_mm256_movemask_epi8(is_escape));
        // A run starts here only when nothing was carried: a carried digit is no "%".
        if (escapes == kEscapeRun && n - i >= 48 && ssse3::decode_escapes(src + i, out)) {
            do {
                out += 16;
                i += 48;
                sse2::prefetch_ahead(src + i);
            } while (n - i >= 48 && ssse3::decode_escapes(src + i, out));
            continue;
        }
        HexValues high = hex_values(load(src + i + 1), k), low = hex_values(load(src + i + 2), k);
        std::uint32_t invalid =
            escapes & static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(high.invalid, low.invalid)));
        // Up to the first escape that is not two hexadecimal digits; the
        // escapes before it end before it, their digits being no "%".
        unsigned end = invalid ? static_cast<unsigned>(std::countr_zero(invalid)) : 32;
        auto before_end = static_cast<std::uint32_t>((std::uint64_t{1} << end) - 1);
        escapes &= before_end;
        std::uint64_t digits = std::uint64_t{escapes} << 1 | std::uint64_t{escapes} << 2;
        __m256i bytes = _mm256_blendv_epi8(replace(v, k.plus, k.plus_flip), combine(high.value, low.value, k), is_escape);
        auto kept = static_cast<std::uint32_t>(~(digits | carried)) & before_end;
        out = ssse3::pack(low_half(bytes), kept & 0xFFFF, out);
        out = ssse3::pack(high_half(bytes), kept >> 16, out);
        if (invalid) {
            i += end + escape_at(rules, src, n, i + end, out);
            carried = 0;
        } else {
            i += 32;
            carried = static_cast<std::uint32_t>(digits >> 32);
        }
    }
    i += static_cast<std::size_t>(std::bit_width(carried));
    decode_bytes(rules, src, n, i, n, out);
    return out;
}

}  // namespace
}  // namespace avx2

const Kernels& avx2_kernels() {
    static constexpr Kernels kernels{"avx2", avx2::escaped_count, avx2::encode, avx2::decode};
    return kernels;
}

}  // namespace wendlet::detail

#endif
