// The texts the benchmarks convert: the same bytes on every run, so that
// results of two runs compare.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

// Sentences of common English words with the usual punctuation.
std::string english_prose(std::size_t size);
// Common Chinese characters and full-width punctuation in Big5 and in GBK.
std::string big5_text(std::size_t size);
std::string gbk_text(std::size_t size);
// Uniformly distributed bytes.
std::string random_bytes(std::size_t size);
// A decoding input that is mostly plain: prose whose sentence ends are
// escaped and whose commas stand as "+".
std::string mostly_plain_encoded(std::size_t size);

}  // namespace bench
