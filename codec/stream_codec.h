// The conversions for text that arrives in pieces, written into buffers the
// caller reuses, so that memory does not grow with the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dialect_rules.h"
#include "url_codec.h"

namespace wendlet {

// How many bytes encode_into may write for n bytes of input.
std::size_t encoded_size_bound(std::size_t n);

// Writes the encoded form of source at out; returns the end of the encoded text.
// Encoding goes byte by byte, so pieces encode alike whole or split.
char* encode_into(std::string_view source, char* out, const EncodeRules& rules = kFormEncoding);

// Decodes a text given in pieces exactly as url_decode decodes it whole: an
// escape cut by the end of a piece waits for the next one.
class StreamDecoder {
public:
    explicit StreamDecoder(const DecodeRules& rules = kFormDecoding) : rules_(rules) {}

    // Writes at most held() + piece.size() bytes at out and returns their end.
    // Throws DecodeFailure, whose offset counts from the start of the text.
    char* decode(std::string_view piece, char* out);
    // As decode, for a pass that only has to find the failure: scratch takes
    // what decode would write, and quick checks spare most of the decoding.
    void check(std::string_view piece, char* scratch);
    // The text has ended: decodes what was held back (at most two bytes).
    char* finish(char* out);

    // Bytes of the text taken but not yet decoded.
    std::size_t held() const { return held_size_; }

private:
    char* take(std::string_view piece, char* out, bool checking);
    // Decodes the longest start of text[0, n) that no later byte can change;
    // returns its length.
    std::size_t decode_settled(const char* text, std::size_t n, char*& out, bool checking);
    char* decode_all(const char* text, std::size_t n, char* out) const;
    void hold(const char* text, std::size_t n);

    DecodeRules rules_;
    // A "%" and at most one digit, or leniently "%%"; four leave room for
    // stitching two more on.
    char held_[4] = {};
    std::size_t held_size_ = 0;
    // Offset in the text of the first byte not yet decoded.
    std::uint64_t decoded_up_to_ = 0;
};

}  // namespace wendlet
