#include "charset.h"

#include "charset_conversion.h"

namespace wendlet::cli {

CharsetConverter::CharsetConverter(std::unique_ptr<Conversion> conversion) : conversion_(std::move(conversion)) {}
CharsetConverter::CharsetConverter(CharsetConverter&&) noexcept = default;
CharsetConverter& CharsetConverter::operator=(CharsetConverter&&) noexcept = default;
CharsetConverter::~CharsetConverter() = default;

void CharsetConverter::begin() { conversion_->begin(); }

std::optional<ConversionFailure> CharsetConverter::convert(std::string_view part, bool last, Text& out) {
    return conversion_->convert(part, last, out);
}

}  // namespace wendlet::cli
