// The size of the blocks the input is read in.
#pragma once

#include <cstddef>
#include <optional>

namespace wendlet::cli {

// Measured on inputs of 64 MiB: large enough that calls cost little, small
// enough that the block and its output stay in the core's cache.
inline constexpr std::size_t kDefaultBlockSize = 128 << 10;

// The smallest block a line can be read through: a CR that waits for the
// next byte needs room beside it.
inline constexpr std::size_t kSmallestBlockSize = 2;

// kDefaultBlockSize, or WENDLET_CLI_BLOCK_SIZE when it is set, which lets the
// tests put block ends where they want them with small inputs. Nothing when
// that is not a number of at least kSmallestBlockSize.
std::optional<std::size_t> block_size();

}  // namespace wendlet::cli
