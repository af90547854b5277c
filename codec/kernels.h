// The interchangeable inner loops of the codec: a scalar one that runs
// everywhere and vector ones chosen at run time by what the CPU offers.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "dialect_rules.h"
#include "url_codec.h"

namespace wendlet::detail {

// Encoders may write up to this many bytes past the end of the encoded text.
inline constexpr std::size_t kEncodeSlack = 64;

struct Kernels {
    const char* name;
    // How many bytes of src become a three-byte escape.
    std::size_t (*escaped_count)(const EncodeRules& rules, const unsigned char* src, std::size_t n);
    // Writes the encoded form of src; returns the end of what it wrote.
    char* (*encode)(const EncodeRules& rules, const unsigned char* src, std::size_t n, char* out);
    // Writes the decoded form of src (never longer than src); returns its end.
    // Throws DecodeFailure, whose offset counts from src.
    char* (*decode)(const DecodeRules& rules, const unsigned char* src, std::size_t n, char* out);
};

const Kernels& scalar_kernels();
#if defined(__i386__) || defined(__x86_64__)
// Each runs only where the CPU has its instruction set, and each set
// includes the ones before it.
const Kernels& sse2_kernels();
const Kernels& ssse3_kernels();
const Kernels& avx2_kernels();
#endif
#if defined(__x86_64__)
const Kernels& avx512_kernels();
#endif
// The fastest kernels this CPU runs.
const Kernels& active_kernels();
// Every set of kernels this CPU runs, scalar first.
std::span<const Kernels* const> available_kernels();
// Every set of kernels this build holds, scalar first, whether this CPU runs it or not.
std::span<const Kernels* const> built_kernels();
// "kernels tested: scalar sse2 ssse3 avx2; not on this CPU: avx512", for the
// test runs to say which kernels they could not reach here.
Text kernel_coverage_line();

Text encode_with(const Kernels& kernels, std::string_view source, const EncodeRules& rules = kFormEncoding);
Text decode_with(const Kernels& kernels, std::string_view source, const DecodeRules& rules = kFormDecoding);

// Shared by every decoder: the escape at src[at], whose "%" the caller
// found, when it is not two hexadecimal digits. Writes what it decodes to
// at out and returns how many bytes of src it took: a short escape's byte,
// or with rules.lenient a malformed escape's "%" alone; throws
// DecodeFailure for any other.
std::size_t decode_escape(const DecodeRules& rules, const unsigned char* src, std::size_t n, std::size_t at,
                          char*& out);

}  // namespace wendlet::detail
