// What each benchmark converts: the inputs of both directions, built and
// checked once at start-up.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

struct Case {
    std::string name;
    std::string input;
    std::size_t output_size;
};

struct Cases {
    std::vector<Case> encode;
    std::vector<Case> decode;
};

// Prose, Big5, GBK, random bytes and Chinese in UTF-8 of `size` bytes to
// encode; their encoded forms, a mostly plain text and a web log to decode.
Cases comparison_cases(std::size_t size);

// Big5 text of each size to encode and its encoded form to decode.
Cases scaling_cases(const std::vector<std::size_t>& sizes);

}  // namespace bench
