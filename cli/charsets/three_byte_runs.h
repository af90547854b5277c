// Runs of three-byte characters (the CJK range and its punctuation) taken
// four at a time with vector instructions where the processor has them:
// the bytes checked and the code points put together in one go, each then
// looked up alone.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wendlet::cli {

// What a character URL-encodes to, made once: eight bytes, copied whole and
// then advanced over.
struct EscapedCode {
    char bytes[7];
    // 0 while the code has none made, or none fits.
    std::uint8_t length;
};
static_assert(sizeof(EscapedCode) == 8);

// The characters of three bytes at the start of in, of left bytes, whose
// forms escaped (by code point) has made, written at to, which moves past
// them; stops, with whole steps of four, before the first that has none, or
// before the last 16 bytes. Returns how many bytes it took.
std::size_t escaped_vector_run(const unsigned char* in, std::size_t left, char*& to, const EscapedCode* escaped);

// As escaped_vector_run, writing nothing: the characters whose bytes in
// converting (by code point) are 1.
std::size_t converting_vector_run(const unsigned char* in, std::size_t left, const std::uint8_t* converting);

}  // namespace wendlet::cli
