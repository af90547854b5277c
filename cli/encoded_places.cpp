#include "encoded_places.h"

#include <algorithm>
#include <cstring>

#include "char_classes.h"

namespace wendlet::cli {

std::optional<std::uint64_t> EncodedPlaces::take(char c, std::uint64_t decoded) {
    window_[filled_++] = c;
    if (filled_ < sizeof window_) return std::nullopt;
    if (step(decoded)) return at_;
    return std::nullopt;
}

std::optional<std::uint64_t> EncodedPlaces::take(std::string_view bytes, std::uint64_t decoded) {
    for (char c : bytes)
        if (auto at = take(c, decoded)) return at;
    return std::nullopt;
}

std::uint64_t EncodedPlaces::finish(std::uint64_t decoded) {
    while (filled_ > 0)
        if (step(decoded)) return at_;
    return at_;
}

bool EncodedPlaces::step(std::uint64_t decoded) {
    if (decoded_before_ == decoded) return true;
    ++decoded_before_;
    std::size_t length = 1;
    if (window_[0] == '%') {
        // A text that decodes strictly has an escape at each "%", perhaps cut
        // short by its end; leniently only two hexadecimal digits make one.
        auto hex = [this](std::size_t k) {
            return filled_ > k && detail::kHexValue[static_cast<unsigned char>(window_[k])] != detail::kNotHex;
        };
        length = !lenient_ ? filled_ : hex(1) && hex(2) ? 3 : 1;
    }
    length = std::min(length, filled_);
    std::memmove(window_, window_ + length, filled_ - length);
    filled_ -= length;
    at_ += length;
    return false;
}

}  // namespace wendlet::cli
