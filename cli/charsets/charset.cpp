#include "charset.h"

#include <algorithm>

#include "charset_conversion.h"
#include "utf8.h"
#include "utf8_check.h"

namespace wendlet::cli {
namespace {

// More than a conversion holds back of a character cut by a part's end:
// glibc waits on up to six bytes of a sequence that a lead byte of F8 or
// above announces.
constexpr std::size_t kTailKept = 8;

}  // namespace

std::optional<CharsetConverter> CharsetConverter::open(const std::string& from, const std::string& to) {
    if (from.find("//") != std::string::npos || to.find("//") != std::string::npos) return std::nullopt;
    std::unique_ptr<Conversion> conversion = open_conversion(from, to);
    if (!conversion) return std::nullopt;
    SourceCheck check = !names_utf8(from)             ? SourceCheck::none
                        : rejects_malformed_utf8(to) ? SourceCheck::at_failure
                                                     : SourceCheck::whole;
    return CharsetConverter(std::move(conversion), check);
}

CharsetConverter::CharsetConverter(std::unique_ptr<Conversion> conversion, SourceCheck check)
    : conversion_(std::move(conversion)), check_(check),
      utf8_check_(check == SourceCheck::whole ? std::make_unique<Utf8Check>() : nullptr) {}
CharsetConverter::CharsetConverter(CharsetConverter&&) noexcept = default;
CharsetConverter& CharsetConverter::operator=(CharsetConverter&&) noexcept = default;
CharsetConverter::~CharsetConverter() = default;

void CharsetConverter::begin() {
    conversion_->begin();
    if (utf8_check_) utf8_check_->begin();
    tail_.clear();
    part_at_ = 0;
}

std::optional<ConversionFailure> CharsetConverter::convert(std::string_view part, bool last, Text& out) {
    switch (check_) {
    case SourceCheck::none:
        return conversion_->convert(part, last, out);
    case SourceCheck::at_failure:
        return convert_named_at_failure(part, last, out);
    case SourceCheck::whole:
        break;
    }
    return convert_checked(part, last, out);
}

std::optional<ConversionFailure> CharsetConverter::convert_checked(std::string_view part, bool last, Text& out) {
    std::optional<ConversionFailure> malformed = utf8_check_->check(part, last);
    if (!malformed) return conversion_->convert(part, last, out);
    // The text before the malformed bytes may hold a character that the
    // target lacks, which comes first. It ends with a whole character; the
    // malformed bytes may have begun in the part before.
    std::uint64_t part_at = utf8_check_->checked() - part.size();
    if (malformed->offset > part_at) {
        auto before = static_cast<std::size_t>(malformed->offset - part_at);
        if (auto failure = conversion_->convert(part.substr(0, before), false, out)) return failure;
    }
    return malformed;
}

// The conversion stops at the first malformed character as the filter's rules
// would, since the text before it is well-formed by both; only which bytes
// make it malformed is the filter's to say, from the bytes around the stop.
std::optional<ConversionFailure> CharsetConverter::convert_named_at_failure(std::string_view part, bool last,
                                                                            Text& out) {
    std::optional<ConversionFailure> failure = conversion_->convert(part, last, out);
    std::uint64_t joined_at = part_at_ - tail_.size();
    if (failure && failure->offset >= joined_at) {
        Text joined = tail_ + Text(part);
        std::string_view rest = std::string_view(joined).substr(static_cast<std::size_t>(failure->offset - joined_at));
        Utf8Start start = utf8_start(rest);
        if (start.state == Utf8Start::State::malformed || (start.state == Utf8Start::State::cut && last))
            failure->bytes = Text(rest.substr(0, start.length));
        return failure;
    }
    part_at_ += part.size();
    if (part.size() >= kTailKept) {
        tail_.assign(part.substr(part.size() - kTailKept));
    } else {
        tail_ += part;
        tail_.erase(0, tail_.size() - std::min(tail_.size(), kTailKept));
    }
    return failure;
}

}  // namespace wendlet::cli
