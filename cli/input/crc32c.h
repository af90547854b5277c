// CRC32C (the Castagnoli polynomial, as iSCSI and ext4 use it): a checksum
// that the CPU computes at about the speed of its memory, by carry-less
// multiplication or SSE4.2's crc32 instruction, so that a pass can hold what
// it reads against what an earlier pass read at little cost.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace wendlet::cli {

// The checksum of the bytes that gave crc, followed by bytes; 0 for no bytes.
std::uint32_t crc32c(std::uint32_t crc, std::string_view bytes);

// The checksum of two runs of bytes one after the other, from the checksum of
// each and the second's length.
std::uint32_t crc32c_combine(std::uint32_t first, std::uint32_t second, std::uint64_t second_size);

// A way of computing crc32c, named for the instructions it needs.
struct Crc32cKernel {
    const char* name;
    std::uint32_t (*checksum)(std::uint32_t crc, std::string_view bytes);
};
// Each way that this machine runs, the one it uses last, so that tests can
// hold them all to the same results.
std::span<const Crc32cKernel> crc32c_kernels();
// Each way that this build holds, whether this machine runs it or not.
std::span<const Crc32cKernel> crc32c_built_kernels();

}  // namespace wendlet::cli
