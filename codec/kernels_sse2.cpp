// The baseline vector kernels: any x86 CPU of the last twenty years has
// SSE2. Without a byte shuffle, only plain stretches go 16 bytes at a time.
#include "kernels.h"

#if defined(__i386__) || defined(__x86_64__)

#include "scalar_loops.h"
#include "simd_sse2.h"

namespace wendlet::detail {
namespace sse2 {

WENDLET_VECTOR_ENTRY __attribute__((target("sse2"))) std::size_t escaped_count(const EncodeRules& rules,
                                                                              const unsigned char* src, std::size_t n) {
    if (rules.keeps_marks) return escaped_count_bytes(rules, src, n);
    const __m128i space = space_kept(rules);
    std::size_t singles = 0;
    std::size_t i = 0;
    while (i + 16 <= n) {
        // Byte counters of up to 255 blocks, then summed into `singles`.
        __m128i counts = _mm_setzero_si128();
        for (int block = 0; block < 255 && i + 16 <= n; ++block, i += 16) {
            prefetch_ahead(src + i);
            counts = _mm_sub_epi8(counts, single_bytes(load(src + i), space));
        }
        __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        singles += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                   static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
    }
    return i - singles + escaped_count_bytes(rules, src + i, n - i);
}

namespace {

WENDLET_VECTOR_ENTRY __attribute__((target("sse2"))) char* encode(const EncodeRules& rules, const unsigned char* src,
                                                                  std::size_t n, char* out) {
    const __m128i space = space_kept(rules);
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        __m128i v = load(src + i);
        if (_mm_movemask_epi8(single_bytes(v, space)) == 0xFFFF) {
            store(out, replace(v, ' ', '+'));
            out += 16;
        } else {
            out = encode_bytes(rules, src + i, 16, out);
        }
    }
    return encode_bytes(rules, src + i, n - i, out);
}

WENDLET_VECTOR_ENTRY __attribute__((target("sse2"))) char* decode(const DecodeRules& rules, const unsigned char* src,
                                                                  std::size_t n, char* out) {
    // Read once: a store through `out` may alias `rules`.
    const char plus_becomes = rules.plus_becomes;
    std::size_t i = 0;
    // The output never runs ahead of the input, so a 16-byte store at `out`
    // stays inside the buffer whenever 16 input bytes remain. An escape at
    // the end of a block may take i past n.
    while (i + 16 <= n) {
        __m128i v = load(src + i);
        if (positions_of(v, '%') == 0) {
            store(out, replace(v, '+', plus_becomes));
            i += 16;
            out += 16;
        } else {
            // Byte by byte to the block's end: where escapes are dense, a
            // search for the next one would cost more than it skips.
            i = decode_bytes(rules, src, n, i, i + 16, out);
        }
    }
    decode_bytes(rules, src, n, i, n, out);
    return out;
}

}  // namespace
}  // namespace sse2

const Kernels& sse2_kernels() {
    static constexpr Kernels kernels{"sse2", sse2::escaped_count, sse2::encode, sse2::decode};
    return kernels;
}

}  // namespace wendlet::detail

#endif
