#include "stream_codec.h"

#include <algorithm>
#include <cstring>

#include "escape_check.h"
#include "kernels.h"

namespace wendlet {

std::size_t encoded_size_bound(std::size_t n) { return 3 * n + detail::kEncodeSlack; }

char* encode_into(std::string_view source, char* out, const EncodeRules& rules) {
    return detail::active_kernels().encode(rules, reinterpret_cast<const unsigned char*>(source.data()), source.size(),
                                           out);
}

char* StreamDecoder::decode(std::string_view piece, char* out) { return take(piece, out, false); }

void StreamDecoder::check(std::string_view piece, char* scratch) { take(piece, scratch, true); }

char* StreamDecoder::take(std::string_view piece, char* out, bool checking) {
    // An empty piece changes nothing, and its data may be null, which no copy may be given.
    if (piece.empty()) return out;
    if (held_size_ > 0) {
        // The held escape, with the piece's first two bytes: enough to settle it.
        char stitched[sizeof held_];
        std::size_t taken = std::min<std::size_t>(piece.size(), 2);
        std::memcpy(stitched, held_, held_size_);
        std::memcpy(stitched + held_size_, piece.data(), taken);
        std::size_t stitched_size = held_size_ + taken;
        std::size_t settled = decode_settled(stitched, stitched_size, out, checking);
        if (settled < held_size_) {
            // Only a piece shorter than two bytes leaves the escape unsettled.
            hold(stitched + settled, stitched_size - settled);
            return out;
        }
        piece.remove_prefix(settled - held_size_);
        held_size_ = 0;
    }
    std::size_t settled = decode_settled(piece.data(), piece.size(), out, checking);
    hold(piece.data() + settled, piece.size() - settled);
    return out;
}

char* StreamDecoder::finish(char* out) {
    out = decode_all(held_, held_size_, out);
    decoded_up_to_ += held_size_;
    held_size_ = 0;
    return out;
}

// A "%" in the last two bytes may start an escape whose digits are still to
// come, so the text is cut before it. Every "%" of a text that decodes starts
// an escape, since "%" is no digit; so when another "%" stands in the two
// bytes before the cut, an escape there fails, and all its digits are at hand.
// Leniently it fails to nothing: it is copied, and the cut "%" still waits.
std::size_t StreamDecoder::decode_settled(const char* text, std::size_t n, char*& out, bool checking) {
    std::size_t cut = n;
    if (n >= 1 && text[n - 1] == '%') cut = n - 1;
    if (n >= 2 && text[n - 2] == '%') cut = n - 2;
    bool doomed = !rules_.lenient && cut < n &&
                  ((cut >= 1 && text[cut - 1] == '%') || (cut >= 2 && text[cut - 2] == '%'));
    if (doomed) cut = n;
    if (!checking || !detail::escapes_plainly_well_formed(text, cut)) out = decode_all(text, cut, out);
    decoded_up_to_ += cut;
    return cut;
}

char* StreamDecoder::decode_all(const char* text, std::size_t n, char* out) const {
    try {
        return detail::active_kernels().decode(rules_, reinterpret_cast<const unsigned char*>(text), n, out);
    } catch (const DecodeFailure& failure) {
        throw failure.shifted(decoded_up_to_);
    }
}

void StreamDecoder::hold(const char* text, std::size_t n) {
    std::memmove(held_, text, n);
    held_size_ = n;
}

}  // namespace wendlet
