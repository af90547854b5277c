#include "three_byte_runs.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#endif

namespace wendlet::cli {

#if defined(__x86_64__) || defined(__i386__)
namespace {

// 32-bit code promises a callee only a 4-byte aligned stack; the vector
// loops realign it for their spills.
#if defined(__i386__)
#define WENDLET_CHARSET_VECTOR_ENTRY __attribute__((force_align_arg_pointer))
#else
#define WENDLET_CHARSET_VECTOR_ENTRY
#endif

// Four characters of three bytes from each load of sixteen, the last four
// bytes unused, so that no load reaches past the text.
constexpr std::size_t kStep = 12;
constexpr std::size_t kLoad = 16;

bool has_ssse3() {
    static const bool supported = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return supported;
}

// The code points of the four characters in the first twelve bytes of
// sixteen, or false where those bytes are not four lead bytes of three-byte
// characters, each with two continuation bytes. Too long forms and
// surrogates come out as code points that no table marks.
class FourCodePoints {
public:
    __attribute__((target("ssse3"))) FourCodePoints()
        : shape_(_mm_setr_epi8(char(0xF0), char(0xC0), char(0xC0), char(0xF0), char(0xC0), char(0xC0), char(0xF0),
                               char(0xC0), char(0xC0), char(0xF0), char(0xC0), char(0xC0), 0, 0, 0, 0)),
          wanted_(_mm_setr_epi8(char(0xE0), char(0x80), char(0x80), char(0xE0), char(0x80), char(0x80), char(0xE0),
                                char(0x80), char(0x80), char(0xE0), char(0x80), char(0x80), 0, 0, 0, 0)),
          payload_(_mm_setr_epi8(0x0F, 0x3F, 0x3F, 0x0F, 0x3F, 0x3F, 0x0F, 0x3F, 0x3F, 0x0F, 0x3F, 0x3F, 0, 0, 0, 0)),
          // Each character in a lane of four bytes as second, third, first, nothing.
          lanes_(_mm_setr_epi8(1, 2, 0, -1, 4, 5, 3, -1, 7, 8, 6, -1, 10, 11, 9, -1)),
          // second * 64 + third, and first * 16, in 16-bit halves ...
          sixes_(_mm_setr_epi8(64, 1, 16, 0, 64, 1, 16, 0, 64, 1, 16, 0, 64, 1, 16, 0)),
          // ... then the high half's 256 times puts the first's four bits on top.
          joined_(_mm_setr_epi16(1, 256, 1, 256, 1, 256, 1, 256)) {}

    __attribute__((target("ssse3"))) bool operator()(const unsigned char* in, std::uint32_t (&code_points)[4]) const {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(bytes, shape_), wanted_)) != 0xFFFF) return false;
        __m128i spread = _mm_shuffle_epi8(_mm_and_si128(bytes, payload_), lanes_);
        __m128i points = _mm_madd_epi16(_mm_maddubs_epi16(spread, sixes_), joined_);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(code_points), points);
        return true;
    }

private:
    __m128i shape_, wanted_, payload_, lanes_, sixes_, joined_;
};

WENDLET_CHARSET_VECTOR_ENTRY __attribute__((target("ssse3"))) std::size_t escaped_run_ssse3(
    const unsigned char* in, std::size_t left, char*& to, const EscapedCode* escaped) {
    const FourCodePoints four_code_points;
    std::size_t run = 0;
    char* at = to;
    for (std::uint32_t points[4]; left - run >= kLoad && four_code_points(in + run, points); run += kStep) {
        std::uint64_t forms[4];
        for (int k = 0; k < 4; ++k) std::memcpy(&forms[k], &escaped[points[k]], sizeof forms[k]);
        // The length in the top byte, x86 being little-endian; one of 0 wraps around to the largest,
        // so that one test sees whether all four have forms.
        auto length = [](std::uint64_t form) { return form >> 56; };
        auto none = [&](std::uint64_t form) { return length(form) - 1; };
        if ((none(forms[0]) | none(forms[1]) | none(forms[2]) | none(forms[3])) >= sizeof forms[0]) break;
        for (std::uint64_t form : forms) {
            std::memcpy(at, &form, sizeof form);
            at += length(form);
        }
    }
    to = at;
    return run;
}

WENDLET_CHARSET_VECTOR_ENTRY __attribute__((target("ssse3"))) std::size_t converting_run_ssse3(
    const unsigned char* in, std::size_t left, const std::uint8_t* converting) {
    const FourCodePoints four_code_points;
    std::size_t run = 0;
    for (std::uint32_t points[4]; left - run >= kLoad && four_code_points(in + run, points); run += kStep)
        if ((converting[points[0]] & converting[points[1]] & converting[points[2]] & converting[points[3]]) == 0) break;
    return run;
}

}  // namespace

std::size_t escaped_vector_run(const unsigned char* in, std::size_t left, char*& to, const EscapedCode* escaped) {
    return has_ssse3() ? escaped_run_ssse3(in, left, to, escaped) : 0;
}

std::size_t converting_vector_run(const unsigned char* in, std::size_t left, const std::uint8_t* converting) {
    return has_ssse3() ? converting_run_ssse3(in, left, converting) : 0;
}

#else

std::size_t escaped_vector_run(const unsigned char*, std::size_t, char*&, const EscapedCode*) { return 0; }
std::size_t converting_vector_run(const unsigned char*, std::size_t, const std::uint8_t*) { return 0; }

#endif

}  // namespace wendlet::cli
