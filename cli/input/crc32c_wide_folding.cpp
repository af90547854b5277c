// Folding as crc32c_folding.cpp does, in registers of 64 bytes: each of
// the four 16-byte lanes of a register is a remainder of its own.
#include "crc32c_folding.h"

#if defined(__x86_64__)

#include "crc32c_kernels.h"

#define WENDLET_CRC32C_WIDE_FOLDING __attribute__((target("avx512f,vpclmulqdq,pclmul,sse4.2")))

namespace wendlet::cli::crc32c_raw {
namespace {

using namespace crc32c_folding;

WENDLET_CRC32C_WIDE_FOLDING inline __m512i load_wide(const unsigned char* at) { return _mm512_loadu_si512(at); }

// Each lane's remainder folded past distance bytes, XORed onto next.
WENDLET_CRC32C_WIDE_FOLDING inline __m512i fold_onto(__m512i remainders, __m512i multipliers, __m512i next) {
    constexpr int kXorOfThree = 0x96;
    return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(remainders, multipliers, 0x00),
                                     _mm512_clmulepi64_epi128(remainders, multipliers, 0x11), next, kXorOfThree);
}

// The masked form, as the plain one and the cast leave GCC 12 warning of an
// undefined register.
template <int index>
WENDLET_CRC32C_WIDE_FOLDING inline __m128i lane(__m512i remainders) {
    return _mm512_maskz_extracti32x4_epi32(0xF, remainders, index);
}

template <std::size_t distance>
WENDLET_CRC32C_WIDE_FOLDING inline __m512i wide_multipliers() {
    constexpr Multipliers m = multipliers_for(distance);
    return _mm512_set4_epi64(static_cast<long long>(m.second), static_cast<long long>(m.first),
                             static_cast<long long>(m.second), static_cast<long long>(m.first));
}

}  // namespace

// Four registers, 256 bytes a round, so that the multiplications of one
// overlap those of the others.
WENDLET_CRC32C_WIDE_FOLDING std::uint32_t by_wide_folding(std::uint32_t crc, const unsigned char* at, std::size_t n) {
    if (n < 256) return by_folding(crc, at, n);
    // A state is the same as those bits flipped in the first four bytes.
    __m512i r0 = _mm512_xor_si512(load_wide(at), _mm512_zextsi128_si512(_mm_cvtsi32_si128(static_cast<int>(crc))));
    __m512i r1 = load_wide(at + 64), r2 = load_wide(at + 128), r3 = load_wide(at + 192);
    const __m512i by256 = wide_multipliers<256>();
    for (at += 256, n -= 256; n >= 256; n -= 256, at += 256) {
        r0 = fold_onto(r0, by256, load_wide(at));
        r1 = fold_onto(r1, by256, load_wide(at + 64));
        r2 = fold_onto(r2, by256, load_wide(at + 128));
        r3 = fold_onto(r3, by256, load_wide(at + 192));
    }
    const __m512i by64 = wide_multipliers<64>();
    r1 = fold_onto(r0, by64, r1);
    r2 = fold_onto(r1, by64, r2);
    r3 = fold_onto(r2, by64, r3);
    for (; n >= 64; n -= 64, at += 64) r3 = fold_onto(r3, by64, load_wide(at));
    // The four lanes into one, each 16 bytes before the next.
    const __m128i by16 = multipliers<16>();
    __m128i remainder = lane<0>(r3);
    remainder = _mm_xor_si128(fold(remainder, by16), lane<1>(r3));
    remainder = _mm_xor_si128(fold(remainder, by16), lane<2>(r3));
    remainder = _mm_xor_si128(fold(remainder, by16), lane<3>(r3));
    return finish(remainder, at, n);
}

}  // namespace wendlet::cli::crc32c_raw

#endif
