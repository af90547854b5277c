// What the two folding kernels share: a remainder of 16 bytes stands for
// all the bytes before it, and folding it past d bytes multiplies each of
// its halves by a power of x, so that it can be XORed onto the 16 bytes
// that stand d bytes further on.
#pragma once

#if defined(__x86_64__)

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "crc32c_polynomial.h"

#define WENDLET_CRC32C_FOLDING __attribute__((target("pclmul,sse4.2")))

namespace wendlet::cli::crc32c_folding {

// The multipliers of a remainder's halves for a distance of d bytes: the
// first 8 bytes stand 64 bits before the other 8, and the product of a
// 64-bit half by a 32-bit multiplier comes out 33 bits short of the 128 bits
// it is read as, which the exponents make up for.
struct Multipliers {
    std::uint64_t first;
    std::uint64_t second;
};
constexpr Multipliers multipliers_for(std::size_t distance) {
    return {crc32c_polynomial::x_to_the(8 * distance + 64 - 33), crc32c_polynomial::x_to_the(8 * distance - 33)};
}

WENDLET_CRC32C_FOLDING inline __m128i load(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// The remainder as it stands distance bytes further on.
WENDLET_CRC32C_FOLDING inline __m128i fold(__m128i remainder, __m128i multipliers) {
    return _mm_xor_si128(_mm_clmulepi64_si128(remainder, multipliers, 0x00),
                         _mm_clmulepi64_si128(remainder, multipliers, 0x11));
}

template <std::size_t distance>
WENDLET_CRC32C_FOLDING inline __m128i multipliers() {
    constexpr Multipliers m = multipliers_for(distance);
    return _mm_set_epi64x(static_cast<long long>(m.second), static_cast<long long>(m.first));
}

// The checksum from a remainder of all bytes before at, and the n bytes from at.
std::uint32_t finish(__m128i remainder, const unsigned char* at, std::size_t n);

}  // namespace wendlet::cli::crc32c_folding

#endif
