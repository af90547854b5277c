/*
 * Holds a streamed text to the UTF-8 rules part by part, carrying a character split between two
 * parts over in cut_. begin() has to come before each new text, since offsets count from it and an
 * old cut would join the new bytes. A failure carries its offset in the whole text and the
 * offending bytes.
 */
#include "utf8_check.h"

#include <algorithm>

#include "utf8.h"

namespace wendlet::cli {
namespace {

// The longest UTF-8 character.
constexpr std::size_t kLongestCharacter = 4;

}  // namespace

void Utf8Check::begin() {
    cut_.clear();
    checked_ = 0;
}

std::optional<ConversionFailure> Utf8Check::check(std::string_view part, bool last) {
    std::uint64_t part_at = checked_;
    checked_ += part.size();
    std::size_t at = 0;
    if (!cut_.empty()) {
        std::uint64_t cut_at = part_at - cut_.size();
        Text joined = cut_ + Text(part.substr(0, std::min(part.size(), kLongestCharacter - 1)));
        Utf8Start start = utf8_start(joined);
        if (start.state == Utf8Start::State::cut && !last) {
            cut_ = std::move(joined);
            return std::nullopt;
        }
        if (start.state != Utf8Start::State::whole) return ConversionFailure{cut_at, joined.substr(0, start.length)};
        // The held bytes were read with an earlier part, so only the remainder is skipped here:
        // with E4 B8 held and AD next, 3 - 2 = 1.
        at = start.length - cut_.size();
        cut_.clear();
    }
    at += well_formed_length(part.substr(at));
    if (at == part.size()) return std::nullopt;
    std::string_view rest = part.substr(at);
    Utf8Start start = utf8_start(rest);
    if (start.state == Utf8Start::State::cut && !last) {
        cut_ = Text(rest);
        return std::nullopt;
    }
    return ConversionFailure{part_at + at, Text(rest.substr(0, start.length))};
}

}  // namespace wendlet::cli
