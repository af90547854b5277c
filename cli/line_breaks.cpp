/*
 * Scans bytes for LFs and for the CRs and "%" that keep lines from being converted together. For
 * encoding the answer is a length, so a prefix can still be used; for decoding it is all the lines
 * or none. line_end() and break_length() rely on each line having its LF.
 */
#include "line_breaks.h"

#include <algorithm>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace wendlet::cli {

std::size_t count_line_feeds(std::string_view bytes) {
    std::size_t count = 0;
    std::size_t at = 0;
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8('\n');
    auto feeds_at = [&](std::size_t offset) {
        return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + offset)), feed);
    };
    while (bytes.size() - at >= 64) {
        // Byte counters of up to 63 steps of four loads, at most 252 each,
        // then summed into count.
        __m128i counts = _mm_setzero_si128();
        // A 64th step could bring a counter to 256, which wraps to 0 in a byte.
        for (int step = 0; step < 63 && bytes.size() - at >= 64; ++step, at += 64) {
            __m128i four = _mm_add_epi8(_mm_add_epi8(feeds_at(at), feeds_at(at + 16)),
                                         _mm_add_epi8(feeds_at(at + 32), feeds_at(at + 48)));
            // A matching byte compares as 0xFF, which is -1, so subtracting adds one for each LF.
            counts = _mm_sub_epi8(counts, four);
        }
        // Sums each half's eight counters, at most 8 * 252 = 2016, so the low 32 bits of each half
        // are enough.
        __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    // Counts the fewer than 64 bytes left over, or all of them without SSE2.
    return count + static_cast<std::size_t>(std::count(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end(), '\n'));
}

std::size_t lines_encoding_alike(std::string_view bytes) {
    // Without an LF, rfind gives npos, and npos + 1 is 0: no whole line, so the result is 0.
    std::string_view lines = bytes.substr(0, bytes.rfind('\n') + 1);
    for (std::size_t cr = lines.find('\r'); cr != std::string_view::npos; cr = lines.find('\r', cr + 1)) {
        // Lines end with a LF, so a CR has a byte after it.
        if (lines[cr + 1] == '\n') continue;
        // In "a\nb\rc\n" the CR at 3 is followed by "c"; the LF before it is at 1, so 2 bytes are
        // returned, the line "a" with its break.
        std::size_t feed = lines.rfind('\n', cr);
        return feed == std::string_view::npos ? 0 : feed + 1;
    }
    return lines.size();
}

std::optional<std::size_t> lines_decoding_alike(std::string_view lines) {
    std::size_t count = 0;
    for (std::size_t feed = lines.find('\n'); feed != std::string_view::npos; feed = lines.find('\n', feed + 1)) {
        ++count;
        std::size_t content_end = feed > 0 && lines[feed - 1] == '\r' ? feed - 1 : feed;
        // An escape's "%" within the two bytes before the content's end.
        std::size_t near = std::min<std::size_t>(content_end, 2);
        // "a%4\n" is turned down, since "%4" stands right before the break; "%41\n" passes, as its
        // last two bytes are "41".
        if (lines.substr(content_end - near, near).find('%') != std::string_view::npos) return std::nullopt;
    }
    return count;
}

std::size_t line_end(std::string_view lines, std::size_t from) {
    std::size_t feed = lines.find('\n', from);
    if (feed == std::string_view::npos) throw std::logic_error("a line of a sweep without its break");
    return feed + 1;
}

std::size_t break_length(std::string_view line) { return line.ends_with("\r\n") ? 2 : 1; }

}  // namespace wendlet::cli
