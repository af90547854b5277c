#include "crc32c.h"

#include <array>
#include <cstring>
#include <vector>

#if defined(__i386__) || defined(__x86_64__)
#include <nmmintrin.h>
#endif

namespace wendlet::cli {
namespace {

// The polynomial with its bits reversed, as the checksum runs from each
// byte's lowest bit.
constexpr std::uint32_t kPolynomial = 0x82F63B78;

// The product of a and b modulo the polynomial, both with their bits
// reversed: 1u << 31 stands for 1, 1u << 30 for x.
constexpr std::uint32_t multiply(std::uint32_t a, std::uint32_t b) {
    std::uint32_t product = 0;
    for (int bit = 31; bit >= 0; --bit) {
        product ^= b & (0u - ((a >> bit) & 1));
        b = (b >> 1) ^ (kPolynomial & (0u - (b & 1)));
    }
    return product;
}

// x^(8 * 2^k), for moving a checksum past 2^k zero bytes.
constexpr std::array<std::uint32_t, 64> kZeroBytePowers = [] {
    std::array<std::uint32_t, 64> powers{};
    std::uint32_t power = 1u << 30;  // x
    for (int k = 0; k < 3; ++k) power = multiply(power, power);
    for (auto& entry : powers) {
        entry = power;
        power = multiply(power, power);
    }
    return powers;
}();

// crc, unconditioned, as if size zero bytes followed what gave it: linear
// in crc, which is what lets checksums of separate runs be joined.
constexpr std::uint32_t shift(std::uint32_t crc, std::uint64_t size) {
    for (int k = 0; size != 0; ++k, size >>= 1)
        if (size & 1) crc = multiply(kZeroBytePowers[k], crc);
    return crc;
}

// Eight tables, one for each byte of an 8-byte word, for CPUs without the instruction.
constexpr std::array<std::array<std::uint32_t, 256>, 8> kTables = [] {
    std::array<std::array<std::uint32_t, 256>, 8> tables{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::uint32_t crc = byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (kPolynomial & (0u - (crc & 1)));
        tables[0][byte] = crc;
    }
    for (std::size_t t = 1; t < 8; ++t)
        for (std::size_t byte = 0; byte < 256; ++byte)
            tables[t][byte] = (tables[t - 1][byte] >> 8) ^ tables[0][tables[t - 1][byte] & 0xFF];
    return tables;
}();

std::uint32_t by_tables(std::uint32_t crc, const unsigned char* at, std::size_t n) {
    for (; n >= 8; n -= 8, at += 8) {
        std::uint32_t low = crc ^ (at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24);
        crc = kTables[7][low & 0xFF] ^ kTables[6][(low >> 8) & 0xFF] ^ kTables[5][(low >> 16) & 0xFF] ^
              kTables[4][low >> 24] ^ kTables[3][at[4]] ^ kTables[2][at[5]] ^ kTables[1][at[6]] ^ kTables[0][at[7]];
    }
    for (; n > 0; --n, ++at) crc = (crc >> 8) ^ kTables[0][(crc ^ *at) & 0xFF];
    return crc;
}

#if defined(__i386__) || defined(__x86_64__)
// The state is kept as wide as the word, so that no step has to narrow it.
#if defined(__x86_64__)
using Word = std::uint64_t;
__attribute__((target("sse4.2"))) inline Word step(Word crc, Word word) { return _mm_crc32_u64(crc, word); }
#else
using Word = std::uint32_t;
__attribute__((target("sse4.2"))) inline Word step(Word crc, Word word) { return _mm_crc32_u32(crc, word); }
#endif

__attribute__((target("sse4.2"))) std::uint32_t run(std::uint32_t narrow, const unsigned char* at, std::size_t n) {
    Word crc = narrow;
    for (; n >= sizeof(Word); n -= sizeof(Word), at += sizeof(Word)) {
        Word word;
        std::memcpy(&word, at, sizeof word);
        crc = step(crc, word);
    }
    narrow = static_cast<std::uint32_t>(crc);
    for (; n > 0; --n, ++at) narrow = _mm_crc32_u8(narrow, *at);
    return narrow;
}

// The instruction takes three cycles to give its result but starts one a
// cycle, so three lanes of a run go side by side and are joined at the end.
__attribute__((target("sse4.2"))) std::uint32_t by_instruction(std::uint32_t crc, const unsigned char* at,
                                                                 std::size_t n) {
    constexpr int kSmallestLaneShift = 6;
    for (int lane_shift = 14; lane_shift >= kSmallestLaneShift; --lane_shift) {
        const std::size_t lane = std::size_t{1} << lane_shift;
        for (; n >= 3 * lane; n -= 3 * lane, at += 3 * lane) {
            Word first = crc, second = 0, third = 0;
            for (std::size_t k = 0; k < lane; k += sizeof(Word)) {
                Word a, b, c;
                std::memcpy(&a, at + k, sizeof a);
                std::memcpy(&b, at + lane + k, sizeof b);
                std::memcpy(&c, at + 2 * lane + k, sizeof c);
                first = step(first, a);
                second = step(second, b);
                third = step(third, c);
            }
            crc = multiply(kZeroBytePowers[lane_shift + 1], static_cast<std::uint32_t>(first)) ^
                  multiply(kZeroBytePowers[lane_shift], static_cast<std::uint32_t>(second)) ^
                  static_cast<std::uint32_t>(third);
        }
    }
    return run(crc, at, n);
}
#endif

using Kernel = std::uint32_t (*)(std::uint32_t, const unsigned char*, std::size_t);

template <Kernel kernel>
std::uint32_t conditioned(std::uint32_t crc, std::string_view bytes) {
    return ~kernel(~crc, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

}  // namespace

std::span<const Crc32cKernel> crc32c_kernels() {
    static const std::vector<Crc32cKernel> kernels = [] {
        std::vector<Crc32cKernel> found{conditioned<by_tables>};
#if defined(__i386__) || defined(__x86_64__)
        // May run before the constructors that would otherwise set this up.
        __builtin_cpu_init();
        if (__builtin_cpu_supports("sse4.2")) found.push_back(conditioned<by_instruction>);
#endif
        return found;
    }();
    return kernels;
}

std::uint32_t crc32c(std::uint32_t crc, std::string_view bytes) {
    static const Crc32cKernel best = crc32c_kernels().back();
    return best(crc, bytes);
}

std::uint32_t crc32c_combine(std::uint32_t first, std::uint32_t second, std::uint64_t second_size) {
    return shift(first, second_size) ^ second;
}

}  // namespace wendlet::cli
