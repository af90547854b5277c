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
    // The character of the text that the last convert() took whose converted
    // form begins written bytes into what that call appended, where the
    // filter's rules refuse that form.
    virtual ConversionFailure source_of(std::size_t written) = 0;
    // The conversion holds UTF-8 on either side to the filter's rules by
    // itself, failing where and as their check would, so that the check
    // need not go through the text again.
    virtual bool holds_utf8_rules() const { return false; }
    // A table's knowledge of a code page of one and two bytes (CharsetConverter::lead_bytes).
    virtual const LeadBytes* lead_bytes() const { return nullptr; }
    virtual bool converts_pair(unsigned char /*lead*/, unsigned char /*trail*/) { return false; }
    // Lines, each ending in a LF, convert in one call as each would alone:
    // every line break converts to itself and no character takes one of its
    // bytes, so a line's converted form ends at its own LF.
    virtual bool converts_lines_alike() { return false; }
};

// Nothing when either name is unknown to the platform.
std::unique_ptr<CharsetConverter::Conversion> open_conversion(const std::string& from, const std::string& to);

// The platform knows name as UTF-8, by this name or another.
bool names_utf8(const std::string& name);

}  // namespace wendlet::cli
