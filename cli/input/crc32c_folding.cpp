#include "crc32c_folding.h"

#if defined(__x86_64__)

#include "crc32c_kernels.h"

namespace wendlet::cli {
namespace crc32c_folding {

WENDLET_CRC32C_FOLDING std::uint32_t finish(__m128i remainder, const unsigned char* at, std::size_t n) {
    const __m128i by16 = multipliers<16>();
    for (; n >= 16; n -= 16, at += 16) remainder = _mm_xor_si128(fold(remainder, by16), load(at));
    // The remainder's checksum from no state is that of every byte it stands for.
    std::uint64_t crc = _mm_crc32_u64(0, static_cast<std::uint64_t>(_mm_cvtsi128_si64(remainder)));
    crc = _mm_crc32_u64(crc, static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(remainder, remainder))));
    return crc32c_raw::by_instruction(static_cast<std::uint32_t>(crc), at, n);
}

}  // namespace crc32c_folding

namespace crc32c_raw {

using namespace crc32c_folding;

// Four remainders, one for each 16 bytes of 64, so that the multiplications
// of one overlap those of the others.
WENDLET_CRC32C_FOLDING std::uint32_t by_folding(std::uint32_t crc, const unsigned char* at, std::size_t n) {
    if (n < 64) return by_instruction(crc, at, n);
    // A state is the same as those bits flipped in the first four bytes.
    __m128i r0 = _mm_xor_si128(load(at), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i r1 = load(at + 16), r2 = load(at + 32), r3 = load(at + 48);
    const __m128i by64 = multipliers<64>();
    for (at += 64, n -= 64; n >= 64; n -= 64, at += 64) {
        r0 = _mm_xor_si128(fold(r0, by64), load(at));
        r1 = _mm_xor_si128(fold(r1, by64), load(at + 16));
        r2 = _mm_xor_si128(fold(r2, by64), load(at + 32));
        r3 = _mm_xor_si128(fold(r3, by64), load(at + 48));
    }
    const __m128i by16 = multipliers<16>();
    r1 = _mm_xor_si128(fold(r0, by16), r1);
    r2 = _mm_xor_si128(fold(r1, by16), r2);
    r3 = _mm_xor_si128(fold(r2, by16), r3);
    return finish(r3, at, n);
}

}  // namespace crc32c_raw
}  // namespace wendlet::cli

#endif
