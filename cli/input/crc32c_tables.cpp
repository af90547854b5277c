/*
 * Needs no special instructions: tables built at compile time take eight bytes into the state at
 * once, and a tail of up to seven follows bytewise.
 */
#include <array>

#include "crc32c_kernels.h"
#include "crc32c_polynomial.h"

namespace wendlet::cli::crc32c_raw {
namespace {

constexpr std::array<std::array<std::uint32_t, 256>, 8> kTables = [] {
    std::array<std::array<std::uint32_t, 256>, 8> tables{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::uint32_t crc = byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (crc32c_polynomial::kPolynomial & (0u - (crc & 1)));
        tables[0][byte] = crc;
    }
    // Table t gives a byte's state after t further zero bytes, one more than table t - 1.
    for (std::size_t t = 1; t < 8; ++t)
        for (std::size_t byte = 0; byte < 256; ++byte)
            tables[t][byte] = (tables[t - 1][byte] >> 8) ^ tables[0][tables[t - 1][byte] & 0xFF];
    return tables;
}();

}  // namespace

std::uint32_t by_tables(std::uint32_t crc, const unsigned char* at, std::size_t n) {
    for (; n >= 8; n -= 8, at += 8) {
        std::uint32_t low = crc ^ (at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24);
        // at[0] has seven bytes after it and so takes table 7; at[7] has none and takes table 0.
        crc = kTables[7][low & 0xFF] ^ kTables[6][(low >> 8) & 0xFF] ^ kTables[5][(low >> 16) & 0xFF] ^
              kTables[4][low >> 24] ^ kTables[3][at[4]] ^ kTables[2][at[5]] ^ kTables[1][at[6]] ^ kTables[0][at[7]];
    }
    for (; n > 0; --n, ++at) crc = (crc >> 8) ^ kTables[0][(crc ^ *at) & 0xFF];
    return crc;
}

}  // namespace wendlet::cli::crc32c_raw
