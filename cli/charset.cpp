#include "charset.h"

#include "charset_conversion.h"
#include "utf8_check.h"

namespace wendlet::cli {

std::optional<CharsetConverter> CharsetConverter::open(const std::string& from, const std::string& to) {
    if (from.find("//") != std::string::npos || to.find("//") != std::string::npos) return std::nullopt;
    std::unique_ptr<Conversion> conversion = open_conversion(from, to);
    if (!conversion) return std::nullopt;
    return CharsetConverter(std::move(conversion), names_utf8(from));
}

CharsetConverter::CharsetConverter(std::unique_ptr<Conversion> conversion, bool from_utf8)
    : conversion_(std::move(conversion)), utf8_check_(from_utf8 ? std::make_unique<Utf8Check>() : nullptr) {}
CharsetConverter::CharsetConverter(CharsetConverter&&) noexcept = default;
CharsetConverter& CharsetConverter::operator=(CharsetConverter&&) noexcept = default;
CharsetConverter::~CharsetConverter() = default;

void CharsetConverter::begin() {
    conversion_->begin();
    if (utf8_check_) utf8_check_->begin();
}

std::optional<ConversionFailure> CharsetConverter::convert(std::string_view part, bool last, Text& out) {
    std::optional<ConversionFailure> malformed = utf8_check_ ? utf8_check_->check(part, last) : std::nullopt;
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

}  // namespace wendlet::cli
