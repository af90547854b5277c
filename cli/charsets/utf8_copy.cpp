#include "utf8_copy.h"

#include <algorithm>
#include <stdexcept>

#include "utf8.h"

namespace wendlet::cli {
namespace {

// The longest UTF-8 character.
constexpr std::size_t kLongestCharacter = 4;

// Where the whole characters of text end: before the start of one that its
// end cuts, if any.
std::size_t whole_characters_end(std::string_view text) {
    std::size_t back = std::min(text.size(), kLongestCharacter - 1);
    for (std::size_t at = text.size() - back; at < text.size(); ++at) {
        std::size_t length = sequence_length(static_cast<unsigned char>(text[at]));
        if (length > 1 && at + length > text.size()) return at;
    }
    return text.size();
}

}  // namespace

std::optional<ConversionFailure> Utf8Copy::convert(std::string_view part, bool last, Text& out) {
    if (!cut_.empty()) {
        cut_ += part;
        part = cut_;
    }
    std::size_t end = whole_characters_end(part);
    if (last && end != part.size()) throw std::logic_error("UTF-8 cut at its end passed the check");
    out.append(part.substr(0, end));
    cut_ = Text(part.substr(end));
    return std::nullopt;
}

ConversionFailure Utf8Copy::source_of(std::size_t) {
    throw std::logic_error("a copy of checked UTF-8 was refused");
}

}  // namespace wendlet::cli
