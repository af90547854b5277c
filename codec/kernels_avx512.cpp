// Kernels for CPUs with AVX-512 byte permutes and compression (VBMI2): 64
// bytes at a time, without tables indexed by masks. Encoding lays out every
// byte as an escape and compresses away the digits of the bytes that stay
// single; decoding puts each escape's byte at its "%" and compresses away
// the digits.
#include "kernels.h"

// 64-bit only: the masks are 64-bit integers, and 32-bit code has eight
// vector registers.
#if defined(__x86_64__)

#include <immintrin.h>

#include <array>
#include <bit>
#include <cstdint>

#include "char_classes.h"
#include "scalar_loops.h"
#include "simd_sse2.h"

#define WENDLET_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi2,popcnt")))

namespace wendlet::detail {
namespace avx512 {
namespace {

// Bit 3j of 48: the first of the three output places of input byte j of 16.
constexpr std::uint64_t kTripleStarts = 0x249249249249;

WENDLET_AVX512 inline __m512i load(const unsigned char* at) { return _mm512_loadu_si512(at); }

WENDLET_AVX512 inline __m512i low_nibbles(__m512i v) { return _mm512_and_si512(v, _mm512_set1_epi8(0x0F)); }

// A dialect's nibble tables (see EncodeRules::by_low) in each 16-byte lane.
struct SingleTables {
    __m512i by_low;
    __m512i by_high;
};

// GCC 12's unmasked broadcasts and lane shuffles pass an undefined register
// that its warnings take for uninitialised; the masked form passes zeros.
WENDLET_AVX512 inline __m512i in_every_lane(const std::uint8_t* table) {
    __m512i lane = _mm512_zextsi128_si512(_mm_load_si128(reinterpret_cast<const __m128i*>(table)));
    return _mm512_maskz_shuffle_i32x4(0xFFFF, lane, lane, 0);
}

WENDLET_AVX512 inline SingleTables single_tables(const EncodeRules& rules) {
    return {in_every_lane(rules.by_low), in_every_lane(rules.by_high)};
}

// The bytes that encode to one byte; high holds v's high nibbles.
WENDLET_AVX512 inline __mmask64 single_bytes(__m512i v, __m512i high, const SingleTables& tables) {
    return _mm512_test_epi8_mask(_mm512_shuffle_epi8(tables.by_low, low_nibbles(v)),
                                 _mm512_shuffle_epi8(tables.by_high, high));
}

WENDLET_AVX512 inline __m512i high_nibbles(__m512i v) { return low_nibbles(_mm512_srli_epi16(v, 4)); }

// The uppercase digit of each value 0 to 15, in each 16-byte lane.
constexpr auto kHexDigitLanes = [] {
    std::array<char, 64> table{};
    for (int c = 0; c < 64; ++c) table[c] = kUpperHex[c % 16];
    return table;
}();

// For each 16 of the 64 input bytes, index vectors that gather them into
// triples: place 3j and 3j + 1 from the first and second table of a
// two-table permute, place 3j + 2 from a one-table permute.
struct TripleOrder {
    std::array<std::uint8_t, 64> first_two;
    std::array<std::uint8_t, 64> third;
};

constexpr auto kTripleOrders = [] {
    std::array<TripleOrder, 4> orders{};
    for (int chunk = 0; chunk < 4; ++chunk) {
        for (int j = 0; j < 16; ++j) {
            auto byte = static_cast<std::uint8_t>(16 * chunk + j);
            orders[chunk].first_two[3 * j] = byte;
            orders[chunk].first_two[3 * j + 1] = static_cast<std::uint8_t>(64 + byte);
            orders[chunk].third[3 * j + 2] = byte;
        }
    }
    return orders;
}();

WENDLET_AVX512 std::size_t escaped_count(const EncodeRules& rules, const unsigned char* src, std::size_t n) {
    const SingleTables tables = single_tables(rules);
    std::size_t escaped = 0;
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        sse2::prefetch_ahead(src + i);
        __m512i v = load(src + i);
        escaped += static_cast<std::size_t>(std::popcount(~_cvtmask64_u64(single_bytes(v, high_nibbles(v), tables))));
    }
    return escaped + escaped_count_bytes(rules, src + i, n - i);
}

// Up to 64 bytes written at out for 16 input bytes; the encoder's slack
// covers what lies past the last of them.
WENDLET_AVX512 char* encode(const EncodeRules& rules, const unsigned char* src, std::size_t n, char* out) {
    const __m512i digits = _mm512_loadu_si512(kHexDigitLanes.data());
    const SingleTables tables = single_tables(rules);
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        sse2::prefetch_ahead(src + i);
        __m512i v = load(src + i);
        __m512i high_nibble = high_nibbles(v);
        __mmask64 single = single_bytes(v, high_nibble, tables);
        __m512i plus_for_space = _mm512_mask_mov_epi8(v, _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(' ')),
                                                      _mm512_set1_epi8('+'));
        __m512i first = _mm512_mask_mov_epi8(_mm512_set1_epi8('%'), single, plus_for_space);
        __m512i high = _mm512_shuffle_epi8(digits, high_nibble);
        __m512i low = _mm512_shuffle_epi8(digits, low_nibbles(v));
        std::uint64_t escaped = ~_cvtmask64_u64(single);
        for (int chunk = 0; chunk < 4; ++chunk) {
            const TripleOrder& order = kTripleOrders[chunk];
            __m512i triples = _mm512_permutex2var_epi8(first, _mm512_loadu_si512(order.first_two.data()), high);
            triples =
                _mm512_mask_permutexvar_epi8(triples, 0x924924924924, _mm512_loadu_si512(order.third.data()), low);
            std::uint64_t starts = _pdep_u64(escaped >> (16 * chunk) & 0xFFFF, kTripleStarts);
            std::uint64_t kept = kTripleStarts | starts * 6;
            _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(_cvtu64_mask64(kept), triples));
            out += std::popcount(kept);
        }
    }
    return encode_bytes(rules, src + i, n - i, out);
}

// The value of each hexadecimal digit, with the top bit set for any other
// byte below 128; hex_values sets it for the bytes from 128 up.
constexpr auto kHexValuesBelow128 = [] {
    std::array<std::uint8_t, 128> table{};
    for (int c = 0; c < 128; ++c) table[c] = kHexValue[c] == kNotHex ? 0x80 : kHexValue[c];
    return table;
}();

struct HexValues {
    __m512i value;
    __mmask64 invalid;
};

WENDLET_AVX512 inline HexValues hex_values(__m512i v, __m512i table_low, __m512i table_high) {
    __m512i value = _mm512_permutex2var_epi8(table_low, v, table_high);
    return {value, _mm512_movepi8_mask(_mm512_or_si512(value, v))};
}

WENDLET_AVX512 char* decode(const DecodeRules& rules, const unsigned char* src, std::size_t n, char* out) {
    const __m512i table_low = _mm512_loadu_si512(kHexValuesBelow128.data());
    const __m512i table_high = _mm512_loadu_si512(kHexValuesBelow128.data() + 64);
    // Made once: a store through `out` may alias `rules`, which would be read again.
    const __m512i plus_becomes = _mm512_set1_epi8(rules.plus_becomes);
    std::size_t i = 0;
    // Digits at the start of this block of an escape that began in the one
    // before.
    std::uint64_t carried = 0;
    // The output never runs ahead of the input, so a 64-byte store at `out`
    // stays inside the buffer while 66 bytes are left.
    while (n - i >= 66) {
        sse2::prefetch_ahead(src + i);
        __m512i v = load(src + i);
        __mmask64 is_escape = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('%'));
        std::uint64_t escapes = _cvtmask64_u64(is_escape);
        HexValues high = hex_values(load(src + i + 1), table_low, table_high);
        HexValues low = hex_values(load(src + i + 2), table_low, table_high);
        std::uint64_t invalid = escapes & _cvtmask64_u64(high.invalid | low.invalid);
        // Up to the first escape that is not two hexadecimal digits; the
        // escapes before it end before it, their digits being no "%".
        unsigned end = invalid ? static_cast<unsigned>(std::countr_zero(invalid)) : 64;
        std::uint64_t before_end = end == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << end) - 1;
        escapes &= before_end;
        // The shift moves each byte's neighbour's bits in too; the mask drops them.
        __m512i value = _mm512_or_si512(
            _mm512_and_si512(_mm512_slli_epi16(high.value, 4), _mm512_set1_epi8(static_cast<char>(0xF0))), low.value);
        __m512i bytes = _mm512_mask_mov_epi8(
            _mm512_mask_mov_epi8(v, _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('+')), plus_becomes),
            is_escape, value);
        std::uint64_t kept = ~(escapes << 1 | escapes << 2 | carried) & before_end;
        _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(_cvtu64_mask64(kept), bytes));
        out += std::popcount(kept);
        if (invalid) {
            i += end + escape_at(rules, src, n, i + end, out);
            carried = 0;
        } else {
            i += 64;
            carried = escapes >> 63 | escapes >> 62 | (escapes >> 63) << 1;
        }
    }
    i += static_cast<std::size_t>(std::bit_width(carried));
    decode_bytes(rules, src, n, i, n, out);
    return out;
}

}  // namespace
}  // namespace avx512

const Kernels& avx512_kernels() {
    static constexpr Kernels kernels{"avx512", avx512::escaped_count, avx512::encode, avx512::decode};
    return kernels;
}

}  // namespace wendlet::detail

#endif
