// Conversion between two character sets: through iconv on POSIX systems,
// through the code page functions on Windows.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "url_codec.h"

namespace wendlet::cli {

struct ConversionFailure {
    // Where the offending bytes start in the text, counted from begin().
    std::uint64_t offset;
    // One character that has no form in the target, or the bytes that make
    // the source invalid (or, at its end, incomplete); never empty.
    Text bytes;
};

class Utf8Check;

// Which bytes begin a code of two bytes in a code page of one and two bytes.
using LeadBytes = std::array<bool, 256>;

// A part of a text converted and URL-encoded in one go: where the encoded
// bytes end, or where the conversion failed.
struct EscapedPart {
    char* end;
    std::optional<ConversionFailure> failure;
};

// The names open() takes: a few examples for the usage text, and how to
// learn the rest, for a name it does not know.
extern const std::string_view kCharsetNamesUsage;
extern const std::string_view kKnownCharsetsHint;

class CharsetConverter {
public:
    // Nothing when either name is unknown here. Only names of ASCII letters,
    // digits and "-_.:" are known anywhere: with "//" iconv would take what
    // follows for how to replace or drop what does not convert (//TRANSLIT,
    // //IGNORE), where the filter fails.
    static std::optional<CharsetConverter> open(const std::string& from, const std::string& to);

    // The platform knows name as UTF-8, by this name or another.
    static bool is_utf8(const std::string& name);

    CharsetConverter(CharsetConverter&&) noexcept;
    CharsetConverter& operator=(CharsetConverter&&) noexcept;
    ~CharsetConverter();

    // Starts a new text.
    void begin();
    // Appends the next part of the text, converted, to out; a character cut
    // by the end of a part waits for the next one. last: nothing follows.
    // After a failure, the text converts no further.
    std::optional<ConversionFailure> convert(std::string_view part, bool last, Text& out);
    // Many lines may go through one convert(), each converting as it would
    // alone (see Conversion::converts_lines_alike).
    bool converts_lines_alike();

    // From a code page of one and two bytes that the filter converts by its
    // own table (Big5, GBK): its lead bytes; null for every other charset,
    // whose bytes' structure the system's conversion alone knows.
    const LeadBytes* lead_bytes() const;
    // Whether lead and trail make a code that converts; asked only where
    // lead_bytes() is not null.
    bool converts_pair(unsigned char lead, unsigned char trail);

    // From now on, looks at what convert() writes for a character of the
    // private use areas (private_use.h), which a list of charsets passes
    // over where another converts the unit without one; off, it costs nothing.
    void watch_private_use(bool on);
    // Since the watch began, convert() wrote such a character.
    bool met_private_use() const { return met_private_use_; }

    // What a platform's conversion does (charset_conversion.h).
    class Conversion;
    // What a conversion of the filter's own may do besides (charset_conversion.h).
    class Escaping;
    // What a conversion of the filter's own may do besides, decoding (charset_conversion.h).
    class Unescaping;

    // The conversion's own way to URL-encode what it converts as it goes
    // and to check a text without writing it; null where it has none, and
    // the caller converts and then encodes.
    Escaping* escaping() const { return escaping_; }
    // The conversion's own way to URL-decode lines and convert them as it
    // goes; null where it has none, and the caller decodes and then converts.
    Unescaping* unescaping() const { return unescaping_; }

private:
    CharsetConverter(std::unique_ptr<Conversion> conversion, bool checks_source, bool checks_target);
    std::optional<ConversionFailure> convert_checked(std::string_view part, bool last, Text& out);
    std::optional<ConversionFailure> converted(std::string_view part, bool last, Text& out);

    std::unique_ptr<Conversion> conversion_;
    // Holds UTF-8 from the source to the same rules on every system, before
    // the platform's conversion sees it; null when the source is another charset.
    std::unique_ptr<Utf8Check> utf8_check_;
    // The target is UTF-8, which the platform's conversion may write from
    // another charset in forms beyond Unicode's table (glibc from UCS-4).
    bool checks_target_;
    Escaping* escaping_;
    Unescaping* unescaping_;
    bool watches_private_use_ = false;
    bool met_private_use_ = false;
};

}  // namespace wendlet::cli
