/*
 * Feeds the bytes to the crc32 instruction in three lanes, from the largest lane size that fits
 * down to 64 bytes, joining the lanes' states after each round; run takes the remainder of under
 * 192 bytes, by words and then by bytes.
 */
#include "crc32c_kernels.h"

#if defined(__i386__) || defined(__x86_64__)

#include <cstring>

#include "crc32c_lanes.h"
#include "crc32c_polynomial.h"

namespace wendlet::cli::crc32c_raw {
namespace {

using crc32c_lanes::step;
using crc32c_lanes::Word;

__attribute__((target("sse4.2"))) std::uint32_t run(std::uint32_t narrow, const unsigned char* at, std::size_t n) {
    Word crc = narrow;
    for (; n >= sizeof(Word); n -= sizeof(Word), at += sizeof(Word)) {
        Word word;
        std::memcpy(&word, at, sizeof word);
        crc = step(crc, word);
    }
    // The instruction zeroes the upper half of a 64-bit result, so nothing is lost.
    narrow = static_cast<std::uint32_t>(crc);
    for (; n > 0; --n, ++at) narrow = _mm_crc32_u8(narrow, *at);
    return narrow;
}

}  // namespace

// Lanes of 16 KiB down to 64 bytes, then a run of words.
__attribute__((target("sse4.2"))) std::uint32_t by_instruction(std::uint32_t crc, const unsigned char* at,
                                                                 std::size_t n) {
    using crc32c_polynomial::kZeroBytePowers;
    using crc32c_polynomial::multiply;
    constexpr int kSmallestLaneShift = 6;
    for (int lane_shift = 14; lane_shift >= kSmallestLaneShift; --lane_shift) {
        const std::size_t lane = std::size_t{1} << lane_shift;
        for (; n >= 3 * lane; n -= 3 * lane, at += 3 * lane) {
            Word first = crc, second = 0, third = 0;
            crc32c_lanes::step_lanes(first, second, third, at, lane, lane);
            // Two lanes follow the first and one the second: with 64-byte lanes,
            // kZeroBytePowers[7] moves the first past 128 bytes and kZeroBytePowers[6] the second
            // past 64.
            crc = multiply(kZeroBytePowers[lane_shift + 1], static_cast<std::uint32_t>(first)) ^
                  multiply(kZeroBytePowers[lane_shift], static_cast<std::uint32_t>(second)) ^
                  static_cast<std::uint32_t>(third);
        }
    }
    return run(crc, at, n);
}

}  // namespace wendlet::cli::crc32c_raw

#endif
