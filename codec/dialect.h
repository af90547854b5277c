// The dialects of the conversions: which bytes encoding keeps, and how
// decoding reads "+" and the escapes. A plain value, so that any mode of a
// program can carry one.
#pragma once

#include <cstdint>

namespace wendlet {

// A set of ASCII bytes, one bit each: a kept set is data, so one
// classification serves every dialect.
class AsciiSet {
public:
    // Only ASCII fits: a byte from 128 up leaves the set as it was, so a
    // caller that takes a set from outside refuses such bytes first.
    constexpr void add(unsigned char c) {
        if (c < 128) bits_[c >> 6] |= std::uint64_t{1} << (c & 63);
    }
    constexpr bool contains(unsigned char c) const { return c < 128 && (bits_[c >> 6] >> (c & 63) & 1); }
    constexpr bool empty() const { return (bits_[0] | bits_[1]) == 0; }
    friend constexpr bool operator==(const AsciiSet&, const AsciiSet&) = default;

private:
    std::uint64_t bits_[2] = {};
};

struct Dialect {
    // false, the form dialect: a space encodes to "+", "+" decodes to a
    // space, and an escape cut short by the text's end or a zero byte
    // decodes. true: letters, digits and "-._~" stay, a space encodes to
    // "%20", "+" stays "+", and an escape needs two hexadecimal digits.
    bool rfc3986 = false;
    // Printable ASCII punctuation that encoding writes as it is, besides
    // what the dialect keeps; never "%".
    AsciiSet kept;
    // Decoding copies a malformed escape as it is and goes on, instead of
    // failing; an escape then needs two hexadecimal digits.
    bool lenient = false;

    friend constexpr bool operator==(const Dialect&, const Dialect&) = default;
};

}  // namespace wendlet
