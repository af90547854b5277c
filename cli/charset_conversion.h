// What each platform's conversion does behind CharsetConverter.
#pragma once

#include "charset.h"

namespace wendlet::cli {

class CharsetConverter::Conversion {
public:
    virtual ~Conversion() = default;
    virtual void begin() = 0;
    virtual std::optional<ConversionFailure> convert(std::string_view part, bool last, Text& out) = 0;
};

}  // namespace wendlet::cli
