// The steps of the vector kernels that need a byte shuffle, on 16 bytes;
// the AVX2 kernels use them on each half of their registers.
#pragma once

#if defined(__i386__) || defined(__x86_64__)

#include <tmmintrin.h>

#include "encode_shuffles.h"
#include "pack_shuffles.h"
#include "simd_sse2.h"

namespace wendlet::detail::ssse3 {

inline constexpr char kZeroByte = static_cast<char>(kZero);

// Shuffle tables, the same in both halves of an AVX2 register.

// The uppercase hexadecimal digit of each value 0 to 15.
__attribute__((target("ssse3"))) inline __m128i hex_digit_table() {
    return _mm_setr_epi8('0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F');
}

// Which hexadecimal digits a byte may be, by its high nibble (row 3 holds
// digits, rows 4 and 6 letters) and by its low one (columns 0 to 9 hold a
// digit, 1 to 6 a letter): a digit when the two share a bit.
__attribute__((target("ssse3"))) inline __m128i hex_row_table() {
    return _mm_setr_epi8(0, 0, 0, 1, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}
__attribute__((target("ssse3"))) inline __m128i hex_column_table() {
    return _mm_setr_epi8(1, 3, 3, 3, 3, 3, 3, 1, 1, 1, 0, 0, 0, 0, 0, 0);
}
// What a letter's value is more than its low nibble, by its high nibble.
__attribute__((target("ssse3"))) inline __m128i hex_letter_offset_table() {
    return _mm_setr_epi8(0, 0, 0, 0, 9, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// The three 16-byte parts of the encoded form of 16 escapes, from the
// digit pairs of bytes 0 to 7 (part 0), of bytes 5 to 12 (part 1, once
// aligned) and of bytes 8 to 15 (part 2).
__attribute__((target("ssse3"))) inline __m128i escapes_part0_order() {
    constexpr char Z = kZeroByte;
    return _mm_setr_epi8(Z, 0, 1, Z, 2, 3, Z, 4, 5, Z, 6, 7, Z, 8, 9, Z);
}
__attribute__((target("ssse3"))) inline __m128i escapes_part1_order() {
    constexpr char Z = kZeroByte;
    return _mm_setr_epi8(0, 1, Z, 2, 3, Z, 4, 5, Z, 6, 7, Z, 8, 9, Z, 10);
}
__attribute__((target("ssse3"))) inline __m128i escapes_part2_order() {
    constexpr char Z = kZeroByte;
    return _mm_setr_epi8(5, Z, 6, 7, Z, 8, 9, Z, 10, 11, Z, 12, 13, Z, 14, 15);
}

__attribute__((target("ssse3"))) inline __m128i hex_digits(__m128i nibbles) {
    return _mm_shuffle_epi8(hex_digit_table(), nibbles);
}

__attribute__((target("ssse3"))) inline __m128i high_nibbles(__m128i v) {
    return _mm_and_si128(_mm_srli_epi16(v, 4), _mm_set1_epi8(0x0F));
}

__attribute__((target("ssse3"))) inline __m128i low_nibbles(__m128i v) { return _mm_and_si128(v, _mm_set1_epi8(0x0F)); }

// A dialect's bytes that encode to one byte, as two nibble lookups (see
// EncodeRules::by_low).
struct SingleTables {
    __m128i by_low;
    __m128i by_high;
};

__attribute__((target("ssse3"))) inline SingleTables single_tables(const EncodeRules& rules) {
    return {_mm_load_si128(reinterpret_cast<const __m128i*>(rules.by_low)),
            _mm_load_si128(reinterpret_cast<const __m128i*>(rules.by_high))};
}

// 0xFF in the bytes of v that become an escape.
__attribute__((target("ssse3"))) inline __m128i escaped_bytes(__m128i v, const SingleTables& tables) {
    __m128i rows = _mm_and_si128(_mm_shuffle_epi8(tables.by_low, low_nibbles(v)),
                                 _mm_shuffle_epi8(tables.by_high, high_nibbles(v)));
    return _mm_cmpeq_epi8(rows, _mm_setzero_si128());
}

// How many bytes of src become a three-byte escape, 16 at a time.
std::size_t escaped_count(const EncodeRules& rules, const unsigned char* src, std::size_t n);

// Writes the encoded form of eight bytes given as pairs (see EncodeShuffle),
// each byte of them xor "%", and returns its end; writes 24 bytes.
// `percent` is "%" in every byte.
__attribute__((target("ssse3"))) inline char* encode_group(__m128i pairs_xor_percent, unsigned escaped,
                                                          __m128i percent, char* out) {
    const EncodeShuffle& shuffle = kEncodeShuffles[escaped];
    // The zeros of the shuffle become "%" and the rest what they were: a
    // kept mark may lie below "%", so no maximum would do.
    sse2::store(out, _mm_xor_si128(_mm_shuffle_epi8(pairs_xor_percent,
                                                    _mm_load_si128(reinterpret_cast<const __m128i*>(shuffle.first))),
                                   percent));
    // At most eight bytes follow the first 16.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16),
                     _mm_xor_si128(_mm_shuffle_epi8(pairs_xor_percent,
                                                    _mm_load_si128(reinterpret_cast<const __m128i*>(shuffle.second))),
                                   percent));
    return out + kEncodedLength[escaped];
}

// Encodes 16 bytes of which some, not all, are escaped; `escaped_bytes` is
// their escaped_bytes. Writes up to 16 bytes past what it returns.
__attribute__((target("ssse3"))) inline char* encode_mixed(__m128i v, __m128i escaped_bytes, char* out) {
    __m128i high = hex_digits(high_nibbles(v));
    __m128i low = hex_digits(low_nibbles(v));
    __m128i first =
        _mm_or_si128(_mm_andnot_si128(escaped_bytes, sse2::replace(v, ' ', '+')), _mm_and_si128(escaped_bytes, high));
    auto escaped = static_cast<unsigned>(_mm_movemask_epi8(escaped_bytes));
    __m128i percent = _mm_set1_epi8('%');
    first = _mm_xor_si128(first, percent);
    low = _mm_xor_si128(low, percent);
    out = encode_group(_mm_unpacklo_epi8(first, low), escaped & 0xFF, percent, out);
    return encode_group(_mm_unpackhi_epi8(first, low), escaped >> 8 & 0xFF, percent, out);
}

__attribute__((target("ssse3"))) inline __m128i pack_order(unsigned kept) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kPackShuffles[kept].order));
}

// Writes the bytes of v whose bits are set in `kept`, in order, and returns
// their end; writes up to 16 bytes.
__attribute__((target("ssse3"))) inline char* pack(__m128i v, unsigned kept, char* out) {
    unsigned first = kept & 0xFF, second = kept >> 8 & 0xFF;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(v, pack_order(first)));
    out += kKeptCount[first];
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(_mm_srli_si128(v, 8), pack_order(second)));
    return out + kKeptCount[second];
}

// The value of each hexadecimal digit of v, and 0xFF in `invalid` where a
// byte is none.
struct HexValues {
    __m128i value;
    __m128i invalid;
};

__attribute__((target("ssse3"))) inline HexValues hex_values(__m128i v) {
    __m128i high = high_nibbles(v), low = low_nibbles(v);
    __m128i row = _mm_shuffle_epi8(hex_row_table(), high);
    __m128i column = _mm_shuffle_epi8(hex_column_table(), low);
    __m128i letter_offset = _mm_shuffle_epi8(hex_letter_offset_table(), high);
    return {_mm_add_epi8(low, letter_offset), _mm_cmpeq_epi8(_mm_and_si128(row, column), _mm_setzero_si128())};
}

// The bytes that pairs of digit values stand for.
__attribute__((target("ssse3"))) inline __m128i combine(__m128i high, __m128i low) {
    return _mm_or_si128(_mm_and_si128(_mm_slli_epi16(high, 4), _mm_set1_epi8(static_cast<char>(0xF0))), low);
}

// Sixteen escapes in a row at src[0, 48): writes their 16 bytes and returns
// true, or, unless every "%" is in place and every digit is hexadecimal,
// writes nothing and returns false.
__attribute__((target("ssse3"))) inline bool decode_escapes(const unsigned char* src, char* out) {
    constexpr char Z = kZeroByte;
    __m128i a = sse2::load(src), b = sse2::load(src + 16), c = sse2::load(src + 32);
    if (sse2::positions_of(a, '%') != 0x9249 || sse2::positions_of(b, '%') != 0x4924 ||
        sse2::positions_of(c, '%') != 0x2492)
        return false;
    __m128i high_digits = _mm_or_si128(
        _mm_or_si128(_mm_shuffle_epi8(a, _mm_setr_epi8(1, 4, 7, 10, 13, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z)),
                     _mm_shuffle_epi8(b, _mm_setr_epi8(Z, Z, Z, Z, Z, 0, 3, 6, 9, 12, 15, Z, Z, Z, Z, Z))),
        _mm_shuffle_epi8(c, _mm_setr_epi8(Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, 2, 5, 8, 11, 14)));
    __m128i low_digits = _mm_or_si128(
        _mm_or_si128(_mm_shuffle_epi8(a, _mm_setr_epi8(2, 5, 8, 11, 14, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z)),
                     _mm_shuffle_epi8(b, _mm_setr_epi8(Z, Z, Z, Z, Z, 1, 4, 7, 10, 13, Z, Z, Z, Z, Z, Z))),
        _mm_shuffle_epi8(c, _mm_setr_epi8(Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, 0, 3, 6, 9, 12, 15)));
    HexValues high = hex_values(high_digits), low = hex_values(low_digits);
    if (_mm_movemask_epi8(_mm_or_si128(high.invalid, low.invalid)) != 0) return false;
    sse2::store(out, combine(high.value, low.value));
    return true;
}

}  // namespace wendlet::detail::ssse3

#endif
