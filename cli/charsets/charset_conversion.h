// What each platform's conversion does behind CharsetConverter.
#pragma once

#include <memory>
#include <string>

#include "charset.h"
#include "dialect_rules.h"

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
    // Its Escaping, where it has one.
    virtual Escaping* escaping() { return nullptr; }
    // Its Unescaping, where it has one.
    virtual Unescaping* unescaping() { return nullptr; }
};

// Converting and URL-encoding in one pass spares the converted text's
// trip through memory; checking alone spares writing it.
class CharsetConverter::Escaping {
public:
    // As convert, with what convert would append URL-encoded by rules and
    // written at out, which has room for escaped_size_bound(part.size()) bytes.
    virtual EscapedPart convert_escaped(std::string_view part, bool last, char* out, const EncodeRules& rules) = 0;
    // As convert, writing nothing.
    virtual std::optional<ConversionFailure> check(std::string_view part, bool last) = 0;

protected:
    ~Escaping() = default;
};

// Whole lines of URL-encoded text decoded and converted as far as they
// take them, in what convert_unescaped wrote: taken bytes of the lines, and
// where their converted form ends.
struct UnescapedPart {
    std::size_t taken;
    char* end;
};

// URL-decoding and converting in one pass spares the decoded text's trip
// through memory, and a pass that looks for the lines' breaks.
class CharsetConverter::Unescaping {
public:
    // lines, each ending in a LF, URL-decoded by rules and converted at out,
    // which has room for unescaped_size_bound(lines.size()) bytes, as far as
    // each byte decodes and converts as it would in a line alone: it stops
    // before an escape that is malformed or cut, an escaped LF (which would
    // split a line in two), and a code that does not convert, a lead byte
    // and its trail included, where the caller's slower way says why. A
    // conversion of lines alike (Conversion::converts_lines_alike) only.
    virtual UnescapedPart convert_unescaped(std::string_view lines, const DecodeRules& rules, char* out) = 0;

protected:
    ~Unescaping() = default;
};

// The most bytes that convert_unescaped writes for lines of size bytes: a
// byte converts to three at most, and runs are copied 16 bytes at a time.
constexpr std::size_t unescaped_size_bound(std::size_t size) { return 3 * size + 16; }

// The most bytes that convert_escaped writes for a part of part_size bytes:
// a character cut off by the part before comes with it, and no character
// converts to more bytes than its UTF-8 has.
std::size_t escaped_size_bound(std::size_t part_size);

// Nothing when either name is unknown to the platform.
std::unique_ptr<CharsetConverter::Conversion> open_conversion(const std::string& from, const std::string& to);

// The platform knows name as UTF-8, by this name or another.
bool names_utf8(const std::string& name);

}  // namespace wendlet::cli
