// Where a decoded byte came from in the encoded text: an escape's three
// bytes, or one byte for any other, including, when decoding is lenient, a
// "%" that starts no escape, which only the two bytes after it tell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace wendlet::cli {

class EncodedPlaces {
public:
    explicit EncodedPlaces(bool lenient) : lenient_(lenient) {}

    // The next byte of the encoded text. Returns the offset where the
    // decoded byte numbered `decoded` (from 0) begins, once it is known.
    std::optional<std::uint64_t> take(char c, std::uint64_t decoded);
    // The next bytes of the encoded text, as take() each in turn.
    std::optional<std::uint64_t> take(std::string_view bytes, std::uint64_t decoded);
    // The text has ended: the offset of that byte, or the text's end when
    // it decodes to fewer bytes.
    std::uint64_t finish(std::uint64_t decoded);

private:
    // Passes the first unit of the window: true when it is the one looked for.
    bool step(std::uint64_t decoded);

    bool lenient_;
    // Bytes taken but not yet placed: enough to tell an escape.
    char window_[3] = {};
    std::size_t filled_ = 0;
    // Offset of window_[0], and how many decoded bytes lie before it.
    std::uint64_t at_ = 0;
    std::uint64_t decoded_before_ = 0;
};

}  // namespace wendlet::cli
