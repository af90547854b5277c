// Folding as crc32c_folding.cpp does, in registers of 64 bytes: each of
// the four 16-byte lanes of a register is a remainder of its own.
#include "crc32c_folding.h"

#if defined(__x86_64__)

#include "crc32c_kernels.h"
#include "crc32c_lanes.h"

// Inlined always, so that no register of 64 bytes is passed on a stack that
// a Windows build aligns to 16 bytes only.
#define WENDLET_CRC32C_WIDE_FOLDING __attribute__((target("avx512f,vpclmulqdq,pclmul,sse4.2")))
#define WENDLET_CRC32C_WIDE_STEP WENDLET_CRC32C_WIDE_FOLDING __attribute__((always_inline)) inline

namespace wendlet::cli::crc32c_raw {
namespace {

using namespace crc32c_folding;

WENDLET_CRC32C_WIDE_STEP __m512i load_wide(const unsigned char* at) { return _mm512_loadu_si512(at); }

// Each lane's remainder folded past distance bytes, XORed onto next.
WENDLET_CRC32C_WIDE_STEP __m512i fold_onto(__m512i remainders, __m512i multipliers, __m512i next) {
    constexpr int kXorOfThree = 0x96;
    return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(remainders, multipliers, 0x00),
                                     _mm512_clmulepi64_epi128(remainders, multipliers, 0x11), next, kXorOfThree);
}

// The masked form, as the plain one and the cast leave GCC 12 warning of an
// undefined register.
template <int index>
WENDLET_CRC32C_WIDE_STEP __m128i lane(__m512i remainders) {
    return _mm512_maskz_extracti32x4_epi32(0xF, remainders, index);
}

template <std::size_t distance>
WENDLET_CRC32C_WIDE_STEP __m512i wide_multipliers() {
    constexpr Multipliers m = multipliers_for(distance);
    return _mm512_set4_epi64(static_cast<long long>(m.second), static_cast<long long>(m.first),
                             static_cast<long long>(m.second), static_cast<long long>(m.first));
}

// Four registers, 256 bytes a round, so that the multiplications of one
// overlap those of the others.
struct Remainders {
    __m512i r0, r1, r2, r3;
};

WENDLET_CRC32C_WIDE_STEP Remainders first_round(std::uint32_t crc, const unsigned char* at) {
    // A state is the same as those bits flipped in the first four bytes.
    return {_mm512_xor_si512(load_wide(at), _mm512_zextsi128_si512(_mm_cvtsi32_si128(static_cast<int>(crc)))),
            load_wide(at + 64), load_wide(at + 128), load_wide(at + 192)};
}

WENDLET_CRC32C_WIDE_STEP void next_round(Remainders& r, __m512i by256, const unsigned char* at) {
    r.r0 = fold_onto(r.r0, by256, load_wide(at));
    r.r1 = fold_onto(r.r1, by256, load_wide(at + 64));
    r.r2 = fold_onto(r.r2, by256, load_wide(at + 128));
    r.r3 = fold_onto(r.r3, by256, load_wide(at + 192));
}

// The four registers into the last.
WENDLET_CRC32C_WIDE_STEP __m512i joined(const Remainders& r) {
    const __m512i by64 = wide_multipliers<64>();
    return fold_onto(fold_onto(fold_onto(r.r0, by64, r.r1), by64, r.r2), by64, r.r3);
}

// The four lanes into one, each 16 bytes before the next.
WENDLET_CRC32C_WIDE_STEP __m128i one_lane(__m512i remainders) {
    const __m128i by16 = multipliers<16>();
    __m128i remainder = lane<0>(remainders);
    remainder = _mm_xor_si128(fold(remainder, by16), lane<1>(remainders));
    remainder = _mm_xor_si128(fold(remainder, by16), lane<2>(remainders));
    return _mm_xor_si128(fold(remainder, by16), lane<3>(remainders));
}

// The state crc as if the given number of zero bytes followed: one
// multiplication, which the instruction reduces.
template <std::size_t bytes>
WENDLET_CRC32C_WIDE_STEP std::uint32_t past_zeros(std::uint64_t crc) {
    constexpr std::uint64_t multiplier = crc32c_polynomial::x_to_the(8 * bytes - 33);
    __m128i product = _mm_clmulepi64_si128(_mm_cvtsi64_si128(static_cast<long long>(crc)),
                                           _mm_cvtsi64_si128(static_cast<long long>(multiplier)), 0x00);
    return static_cast<std::uint32_t>(_mm_crc32_u64(0, static_cast<std::uint64_t>(_mm_cvtsi128_si64(product))));
}

// The crc32 instruction runs on other units than the multiplications, so
// beside every round of them three lanes of it take 40 bytes each: 71 GB/s
// on 64 KiB, against 52 for the multiplications alone. Three parts of 58
// rounds take 65424 bytes, all but the last 112 of a block's 64 KiB.
constexpr std::size_t kMixedRounds = 58;
constexpr std::size_t kLaneWords = 5;
constexpr std::size_t kLaneSize = kMixedRounds * kLaneWords * 8;
constexpr std::size_t kFoldedSize = kMixedRounds * 256;
constexpr std::size_t kMixedSize = kFoldedSize + 3 * kLaneSize;

// kMixedSize bytes: the first kFoldedSize folded, the rest in three lanes
// from no state, all joined at the end.
WENDLET_CRC32C_WIDE_FOLDING std::uint32_t mixed(std::uint32_t crc, const unsigned char* at) {
    const __m512i by256 = wide_multipliers<256>();
    const unsigned char* lanes = at + kFoldedSize;
    Remainders r = first_round(crc, at);
    std::uint64_t a = 0, b = 0, c = 0;
    for (std::size_t round = 1; round < kMixedRounds; ++round) {
        next_round(r, by256, at + 256 * round);
        crc32c_lanes::step_lanes(a, b, c, lanes + (round - 1) * kLaneWords * 8, kLaneSize, kLaneWords * 8);
    }
    crc32c_lanes::step_lanes(a, b, c, lanes + (kMixedRounds - 1) * kLaneWords * 8, kLaneSize, kLaneWords * 8);
    std::uint32_t folded = finish(one_lane(joined(r)), nullptr, 0);
    return past_zeros<3 * kLaneSize>(folded) ^ past_zeros<2 * kLaneSize>(a) ^ past_zeros<kLaneSize>(b) ^
           static_cast<std::uint32_t>(c);
}

}  // namespace

WENDLET_CRC32C_WIDE_FOLDING std::uint32_t by_wide_folding(std::uint32_t crc, const unsigned char* at, std::size_t n) {
    for (; n >= kMixedSize; n -= kMixedSize, at += kMixedSize) crc = mixed(crc, at);
    if (n < 256) return by_folding(crc, at, n);
    const __m512i by256 = wide_multipliers<256>();
    Remainders r = first_round(crc, at);
    for (at += 256, n -= 256; n >= 256; n -= 256, at += 256) next_round(r, by256, at);
    __m512i last = joined(r);
    const __m512i by64 = wide_multipliers<64>();
    for (; n >= 64; n -= 64, at += 64) last = fold_onto(last, by64, load_wide(at));
    return finish(one_lane(last), at, n);
}

}  // namespace wendlet::cli::crc32c_raw

#endif
