// The ways of computing CRC32C, each on the unconditioned state (without
// the checksum's inversions at start and end), chosen at run time by what
// the CPU offers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wendlet::cli::crc32c_raw {

// Eight tables, one for each byte of an 8-byte word: runs everywhere.
std::uint32_t by_tables(std::uint32_t crc, const unsigned char* at, std::size_t n);
#if defined(__i386__) || defined(__x86_64__)
// SSE4.2's crc32 instruction, in three lanes side by side.
std::uint32_t by_instruction(std::uint32_t crc, const unsigned char* at, std::size_t n);
#endif
#if defined(__x86_64__)
// Carry-less multiplication (PCLMULQDQ) folding 16 bytes at a time into
// four running remainders; SSE4.2 as well, for the last 16 bytes.
std::uint32_t by_folding(std::uint32_t crc, const unsigned char* at, std::size_t n);
// The same with AVX-512's VPCLMULQDQ, 64 bytes a register.
std::uint32_t by_wide_folding(std::uint32_t crc, const unsigned char* at, std::size_t n);
#endif

}  // namespace wendlet::cli::crc32c_raw
