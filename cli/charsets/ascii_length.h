// How far ASCII runs from the start of some bytes: the scan that lets the
// table encoder hand whole runs of ASCII to the codec's kernels.
#pragma once

#include <cstddef>

namespace wendlet::cli {

// How many bytes at the start of bytes, of size bytes, are ASCII.
std::size_t ascii_length(const unsigned char* bytes, std::size_t size);

}  // namespace wendlet::cli
