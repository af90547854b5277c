// Byte classes of the codec on 16 bytes at once, with SSE2 alone. Every
// function names its instruction set, so that the files compile without
// global -m flags and run only where the dispatcher found that set.
#pragma once

#if defined(__i386__) || defined(__x86_64__)

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "dialect_rules.h"

// 32-bit Windows promises a callee only a 4-byte aligned stack; the entry
// points of the vector kernels realign it for their vector spills.
#if defined(__i386__)
#define WENDLET_VECTOR_ENTRY __attribute__((force_align_arg_pointer))
#else
#define WENDLET_VECTOR_ENTRY
#endif

namespace wendlet::detail::sse2 {

// 0xFF in the bytes that encode to one byte, when they are letters, digits
// and, where space_kept is 0xFF in every byte, a space. Without a byte
// shuffle, marks that a dialect keeps go the way of the escapes.
__attribute__((target("sse2"))) inline __m128i single_bytes(__m128i v, __m128i space_kept) {
    __m128i digit = _mm_sub_epi8(v, _mm_set1_epi8('0'));
    __m128i is_digit = _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit);
    __m128i letter = _mm_sub_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
    __m128i is_letter = _mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(25)), letter);
    __m128i is_space = _mm_and_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), space_kept);
    return _mm_or_si128(_mm_or_si128(is_digit, is_letter), is_space);
}

__attribute__((target("sse2"))) inline __m128i space_kept(const EncodeRules& rules) {
    return _mm_set1_epi8(static_cast<char>(rules.keeps_space ? 0xFF : 0));
}

// v with every byte `from` turned into `to`.
__attribute__((target("sse2"))) inline __m128i replace(__m128i v, char from, char to) {
    __m128i hit = _mm_cmpeq_epi8(v, _mm_set1_epi8(from));
    return _mm_xor_si128(v, _mm_and_si128(hit, _mm_set1_epi8(static_cast<char>(from ^ to))));
}

__attribute__((target("sse2"))) inline __m128i load(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

__attribute__((target("sse2"))) inline void store(char* at, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v);
}

// Bit k set when byte k of v is `c`.
__attribute__((target("sse2"))) inline unsigned positions_of(__m128i v, char c) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c))));
}

// How far ahead the vector loops ask for their input: on their own, the
// CPU's prefetchers fall behind them once the input no longer fits its
// caches.
inline constexpr std::uintptr_t kPrefetchDistance = 4096;

// A hint only, which never faults, even past the end of the input.
__attribute__((target("sse2"))) inline void prefetch_ahead(const unsigned char* at) {
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(at) + kPrefetchDistance), _MM_HINT_T0);
}

// How many bytes of src become a three-byte escape, 16 at a time.
std::size_t escaped_count(const EncodeRules& rules, const unsigned char* src, std::size_t n);

}  // namespace wendlet::detail::sse2

#endif
