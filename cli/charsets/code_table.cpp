/*
 * Packs what the system's conversion says of one code into a 32-bit entry, and copies the ASCII
 * that starts a text, in blocks of 16 bytes where SSE2 is there.
 */
#include "code_table.h"

#include <stdexcept>

#include "utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace wendlet::cli {

CodeTable::Entry CodeTable::ask(std::string_view code, bool last) {
    // The code asked before may have left a cut-off character in the conversion, which would join
    // this one.
    system_->begin();
    Text out;
    std::optional<ConversionFailure> failure = system_->convert(code, last, out);
    if (failure) {
        if (failure->offset != 0 || failure->bytes.empty() || failure->bytes.size() > code.size())
            throw std::logic_error("the system's conversion failed within a code rather than at it");
        return kFails | static_cast<Entry>(failure->bytes.size()) << 24;
    }
    if (out.empty() && !last) return kWaits;
    if (to_utf8_ && well_formed_length(out) != out.size()) return kFails | static_cast<Entry>(code.size()) << 24;
    if (out.size() > 3) throw std::logic_error("the system converts a code to more bytes than a table keeps");
    // The first byte goes lowest, as put writes it: E4 B8 AD gives 0x83ADB8E4, its 3 being the
    // length.
    Entry entry = kConverts | static_cast<Entry>(out.size()) << 24;
    for (std::size_t k = 0; k < out.size(); ++k) entry |= static_cast<Entry>(static_cast<unsigned char>(out[k])) << (8 * k);
    return entry;
}

std::size_t copy_ascii(const unsigned char* bytes, std::size_t size, char* to) {
    std::size_t at = 0;
#if defined(__SSE2__)
    for (; size - at >= 16; at += 16) {
        __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), chunk);
        auto high = static_cast<unsigned>(_mm_movemask_epi8(chunk));
        // The lowest set bit marks the first byte from 0x80 on: a mask of 8 gives three ASCII
        // bytes.
        if (high != 0) return at + static_cast<std::size_t>(std::countr_zero(high));
    }
#endif
    for (; at < size && bytes[at] < 0x80; ++at) to[at] = static_cast<char>(bytes[at]);
    return at;
}

}  // namespace wendlet::cli
