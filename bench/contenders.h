// The implementations measured side by side, each called the way its users
// call it: one call that allocates and returns the whole result.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace bench {

struct Contender {
    const char* name;
    // Each returns the size of its result, so that the work cannot be dropped.
    std::size_t (*encode)(std::string_view text);
    std::size_t (*decode)(std::string_view text);
};

// Ours through the fastest kernels, ours through the scalar kernels, libcurl
// and Boost.URL. libcurl escapes more bytes as plain and keeps "+": it
// stands only as a peer in speed.
std::span<const Contender> contenders();

// These throw unless the contenders agree on the size of the result (and ours
// round-trips), so that no figure comes from a call that did less work.
// libcurl's encoding is left out: its result has another size.
void check_encoders(std::string_view text);
void check_decoders(std::string_view encoded);

}  // namespace bench
