#include "line_breaks.h"

#include <bit>
#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace wendlet::cli {
namespace {

// A "%" always starts an escape in an encoded text, so these occur only as
// the escapes of LF and of a CR right before it.
constexpr char kEscapedFeed[] = "%0A";
constexpr char kEscapedReturn[] = "%0D";
constexpr std::size_t kEscape = 3;

bool is_escaped_feed(const char* at) { return std::memcmp(at, kEscapedFeed, kEscape) == 0; }

// Moves the text from `from` up to the escaped LF at feed down to `to`, then
// the break itself; returns where the next text goes.
char* restore_break(char* to, const char* from, const char* feed) {
    bool crlf = feed - from >= static_cast<std::ptrdiff_t>(kEscape) &&
                std::memcmp(feed - kEscape, kEscapedReturn, kEscape) == 0;
    const char* content_end = crlf ? feed - kEscape : feed;
    std::size_t length = static_cast<std::size_t>(content_end - from);
    std::memmove(to, from, length);
    to += length;
    if (crlf) *to++ = '\r';
    *to++ = '\n';
    return to;
}

}  // namespace

char* restore_line_breaks(char* text, char* end) {
    char* to = text;
    const char* from = text;
    const char* at = text;
#if defined(__SSE2__)
    // 16 places at a time; each load covers the escape that starts at its place.
    const __m128i percent = _mm_set1_epi8('%');
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i a = _mm_set1_epi8('A');
    for (; end - at >= 16 + 2; at += 16) {
        __m128i first = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), percent);
        __m128i second = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1)), zero);
        __m128i third = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 2)), a);
        auto feeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_and_si128(first, second), third)));
        for (; feeds != 0; feeds &= feeds - 1) {
            const char* feed = at + std::countr_zero(feeds);
            to = restore_break(to, from, feed);
            from = feed + kEscape;
        }
    }
#endif
    for (; end - at >= static_cast<std::ptrdiff_t>(kEscape); ++at) {
        if (!is_escaped_feed(at)) continue;
        to = restore_break(to, from, at);
        from = at + kEscape;
    }
    std::size_t rest = static_cast<std::size_t>(end - from);
    std::memmove(to, from, rest);
    return to + rest;
}

std::optional<std::size_t> lines_decoding_alike(std::string_view lines) {
    std::size_t count = 0;
    for (std::size_t feed = lines.find('\n'); feed != std::string_view::npos; feed = lines.find('\n', feed + 1)) {
        ++count;
        std::size_t content_end = feed > 0 && lines[feed - 1] == '\r' ? feed - 1 : feed;
        // An escape's "%" within the two bytes before the content's end.
        std::size_t near = std::min<std::size_t>(content_end, 2);
        if (lines.substr(content_end - near, near).find('%') != std::string_view::npos) return std::nullopt;
    }
    return count;
}

}  // namespace wendlet::cli
