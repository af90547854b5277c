// What each platform's conversion does behind CharsetConverter.
#pragma once

#include <memory>
#include <string>

#include "charset.h"

namespace wendlet::cli {

class CharsetConverter::Conversion {
public:
    virtual ~Conversion() = default;
    virtual void begin() = 0;
    virtual std::optional<ConversionFailure> convert(std::string_view part, bool last, Text& out) = 0;
};

// Nothing when either name is unknown to the platform.
std::unique_ptr<CharsetConverter::Conversion> open_conversion(const std::string& from, const std::string& to);

// The platform knows name as UTF-8, by this name or another.
bool names_utf8(const std::string& name);

// The platform's conversion from UTF-8 to this charset fails on every
// malformed character by itself, so that the filter's own rules need only
// name the bytes where it stopped, rather than go through every byte.
bool rejects_malformed_utf8(const std::string& to);

}  // namespace wendlet::cli
