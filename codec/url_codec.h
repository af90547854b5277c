// The two conversions as plain functions, shared by the component, the
// command-line filter, the benchmarks and the fuzzer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace wendlet {

struct EncodeRules;
struct DecodeRules;

// A byte string in the system's code page; it may hold zero bytes.
using Text = std::string;

// A "%" whose number text is not a hexadecimal value.
class DecodeFailure : public std::exception {
public:
    DecodeFailure(std::uint64_t offset, std::string_view number_text);

    // "'$..' is not a valid integer value"; may hold a zero byte.
    const Text& message() const noexcept { return message_; }
    // The malformed escape as it stands in the text: the "%" and the (up to)
    // two bytes after it; may hold a zero byte.
    const Text& escape() const noexcept { return escape_; }
    // Byte offset of the failing "%" in the decoded input; 64 bits wide in
    // every build, since a stream may run past 4 GiB.
    std::uint64_t offset() const noexcept { return offset_; }
    // Cut at the first zero byte, as a C string must be.
    const char* what() const noexcept override { return message_.c_str(); }
    // The same failure in a text that starts `by` bytes earlier.
    DecodeFailure shifted(std::uint64_t by) const {
        DecodeFailure moved = *this;
        moved.offset_ += by;
        return moved;
    }

private:
    std::uint64_t offset_;
    Text message_;
    Text escape_;
};

// Space becomes "+", ASCII letters and digits stay, every other byte becomes
// "%" and two uppercase hexadecimal digits.
Text url_encode(std::string_view source);

// The reverse, in one pass. Throws DecodeFailure on a malformed escape and
// std::bad_alloc when memory runs out.
Text url_decode(std::string_view source);

// The same in another dialect (dialect_rules.h).
Text url_encode(std::string_view source, const EncodeRules& rules);
Text url_decode(std::string_view source, const DecodeRules& rules);

}  // namespace wendlet
