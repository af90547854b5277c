// Arithmetic modulo CRC32C's polynomial, in the bit order of the checksum
// (each byte from its lowest bit, so 1u << 31 stands for 1 and 1u << 30 for
// x): what joins checksums of separate runs and gives the kernels their
// constants, all computed at compile time.
#pragma once

#include <array>
#include <cstdint>

namespace wendlet::cli::crc32c_polynomial {

// The polynomial with its bits reversed.
inline constexpr std::uint32_t kPolynomial = 0x82F63B78;
inline constexpr std::uint32_t kOne = 1u << 31;
inline constexpr std::uint32_t kX = 1u << 30;

// The product of a and b modulo the polynomial.
constexpr std::uint32_t multiply(std::uint32_t a, std::uint32_t b) {
    std::uint32_t product = 0;
    for (int bit = 31; bit >= 0; --bit) {
        product ^= b & (0u - ((a >> bit) & 1));
        b = (b >> 1) ^ (kPolynomial & (0u - (b & 1)));
    }
    return product;
}

// x^n modulo the polynomial.
constexpr std::uint32_t x_to_the(std::uint64_t n) {
    std::uint32_t power = kOne;
    for (std::uint32_t square = kX; n != 0; n >>= 1, square = multiply(square, square))
        if (n & 1) power = multiply(power, square);
    return power;
}

// x^(8 * 2^k), for moving a checksum past 2^k zero bytes.
inline constexpr std::array<std::uint32_t, 64> kZeroBytePowers = [] {
    std::array<std::uint32_t, 64> powers{};
    std::uint32_t power = x_to_the(8);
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

}  // namespace wendlet::cli::crc32c_polynomial
