/*
 * Takes the block size from the environment, telling an absent variable from a bad one.
 */
#include "block_size.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace wendlet::cli {

std::optional<std::size_t> block_size() {
    const char* setting = std::getenv("WENDLET_CLI_BLOCK_SIZE");
    if (!setting) return kDefaultBlockSize;
    std::string_view text = setting;
    std::size_t size = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    // "64k" fails because from_chars stops at the k, an empty setting because it holds no digits.
    if (error != std::errc{} || end != text.data() + text.size() || size < kSmallestBlockSize) return std::nullopt;
    return size;
}

}  // namespace wendlet::cli
