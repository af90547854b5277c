// A quick look at whether a text decodes, for the pass that only has to
// find out.
#pragma once

#include <cstddef>

namespace wendlet::detail {

// True when every "%" in text[0, n) is followed, within n, by two
// hexadecimal digits: then the text decodes. False does not mean that it
// fails (a zero byte may end an escape's digits early, and a CPU without
// AVX2 is not looked at); the decoder decides.
bool escapes_plainly_well_formed(const char* text, std::size_t n);

}  // namespace wendlet::detail
