// The size of the blocks the input is read in.
#pragma once

#include <cstddef>
#include <optional>

namespace wendlet::cli {

// Measured on 64 MiB inputs: from 16 KiB to 64 KiB the time barely moves;
// at 128 KiB the block and its encoded form (three times as large) no longer
// fit beside each other in a core's 512 KiB L2, and a run takes 1.5 to 2 times as long.
inline constexpr std::size_t kDefaultBlockSize = 64 << 10;

// The smallest block a line can be read through: a CR that waits for the
// next byte needs room beside it.
inline constexpr std::size_t kSmallestBlockSize = 2;

// kDefaultBlockSize, or WENDLET_CLI_BLOCK_SIZE when it is set, which lets the
// tests put block ends where they want them with small inputs. Nothing when
// that is not a number of at least kSmallestBlockSize.
std::optional<std::size_t> block_size();

}  // namespace wendlet::cli
