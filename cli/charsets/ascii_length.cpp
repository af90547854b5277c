/*
 * Counts the bytes below 0x80 before the first higher one. The processor is asked at run time for
 * AVX2; without it the build decides between SSE2 and the bytewise loop. Both vector scans skip
 * large blocks, then go by single vectors to find the exact byte, and leave a tail shorter than a
 * vector to the bytewise loop.
 */
#include "ascii_length.h"

#include <bit>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace wendlet::cli {
namespace {

std::size_t ascii_length_bytewise(const unsigned char* bytes, std::size_t size) {
    std::size_t at = 0;
    while (at < size && bytes[at] < 0x80) ++at;
    return at;
}

#if defined(__x86_64__) || defined(__i386__)

// 32-bit code promises a callee only a 4-byte aligned stack.
#if defined(__i386__)
#define WENDLET_ASCII_VECTOR_ENTRY __attribute__((force_align_arg_pointer))
#else
#define WENDLET_ASCII_VECTOR_ENTRY
#endif

bool has_avx2() {
    // The static keeps the answer, so the processor is asked on the first call only.
    static const bool supported = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return supported;
}

#endif

#if defined(__SSE2__)
// 64 bytes a step while no byte of them has its top bit set.
std::size_t ascii_length_sse2(const unsigned char* bytes, std::size_t size) {
    std::size_t at = 0;
    // at grows only by what was left, so size - at cannot wrap and no load reads past size.
    for (; size - at >= 64; at += 64) {
        const auto* block = reinterpret_cast<const __m128i*>(bytes + at);
        __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(block), _mm_loadu_si128(block + 1)),
                                   _mm_or_si128(_mm_loadu_si128(block + 2), _mm_loadu_si128(block + 3)));
        // The OR shows that a high byte is among the 64 but not where, so at stays and the next
        // loop rereads the block.
        if (_mm_movemask_epi8(any) != 0) break;
    }
    for (; size - at >= 16; at += 16) {
        auto high = static_cast<unsigned>(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at))));
        // Bit i stands for byte i: at = 64 and high = 0x0008 give 67.
        if (high != 0) return at + static_cast<std::size_t>(std::countr_zero(high));
    }
    return at + ascii_length_bytewise(bytes + at, size - at);
}
#endif

#if defined(__x86_64__) || defined(__i386__)
// 128 bytes a step, twice SSE2's: the web logs that go through a table are
// ASCII almost throughout, and each of their two passes scans it all.
WENDLET_ASCII_VECTOR_ENTRY __attribute__((target("avx2"))) std::size_t ascii_length_avx2(const unsigned char* bytes,
                                                                                         std::size_t size) {
    std::size_t at = 0;
    for (; size - at >= 128; at += 128) {
        const auto* block = reinterpret_cast<const __m256i*>(bytes + at);
        __m256i any = _mm256_or_si256(_mm256_or_si256(_mm256_loadu_si256(block), _mm256_loadu_si256(block + 1)),
                                      _mm256_or_si256(_mm256_loadu_si256(block + 2), _mm256_loadu_si256(block + 3)));
        if (_mm256_movemask_epi8(any) != 0) break;
    }
    for (; size - at >= 32; at += 32) {
        // Byte 31 sets the int's sign bit, and countr_zero takes only unsigned types.
        auto high = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + at))));
        if (high != 0) return at + static_cast<std::size_t>(std::countr_zero(high));
    }
    return at + ascii_length_bytewise(bytes + at, size - at);
}

#endif

}  // namespace

std::size_t ascii_length(const unsigned char* bytes, std::size_t size) {
#if defined(__x86_64__) || defined(__i386__)
    // This test must guard the call, as a processor without AVX2 faults on its instructions.
    if (has_avx2()) return ascii_length_avx2(bytes, size);
#endif
#if defined(__SSE2__)
    return ascii_length_sse2(bytes, size);
#else
    return ascii_length_bytewise(bytes, size);
#endif
}

}  // namespace wendlet::cli
