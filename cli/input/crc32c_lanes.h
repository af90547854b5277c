// SSE4.2's crc32 instruction takes three cycles to give its result but
// starts one a cycle, so three lanes of a run go side by side, each from a
// state of its own, and are joined at the end.
#pragma once

#if defined(__i386__) || defined(__x86_64__)

#include <nmmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace wendlet::cli::crc32c_lanes {

// The state is kept as wide as the word, so that no step has to narrow it.
#if defined(__x86_64__)
using Word = std::uint64_t;
__attribute__((target("sse4.2"))) inline Word step(Word crc, Word word) { return _mm_crc32_u64(crc, word); }
#else
using Word = std::uint32_t;
__attribute__((target("sse4.2"))) inline Word step(Word crc, Word word) { return _mm_crc32_u32(crc, word); }
#endif

// The next size bytes of each lane, the lanes distance bytes apart from at on.
__attribute__((target("sse4.2"))) inline void step_lanes(Word& first, Word& second, Word& third,
                                                         const unsigned char* at, std::size_t distance,
                                                         std::size_t size) {
    for (std::size_t k = 0; k < size; k += sizeof(Word)) {
        Word a, b, c;
        std::memcpy(&a, at + k, sizeof a);
        std::memcpy(&b, at + distance + k, sizeof b);
        std::memcpy(&c, at + 2 * distance + k, sizeof c);
        first = step(first, a);
        second = step(second, b);
        third = step(third, c);
    }
}

}  // namespace wendlet::cli::crc32c_lanes

#endif
