// Conversion between two character sets: through iconv on POSIX systems,
// through the code page functions on Windows.
#pragma once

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

// The names open() takes: a few examples for the usage text, and how to
// learn the rest, for a name it does not know.
extern const std::string_view kCharsetNamesUsage;
extern const std::string_view kKnownCharsetsHint;

class CharsetConverter {
public:
    // Nothing when either name is unknown here. A name with "//" is unknown
    // everywhere: iconv would take what follows for how to replace or drop
    // what does not convert (//TRANSLIT, //IGNORE), where the filter fails.
    static std::optional<CharsetConverter> open(const std::string& from, const std::string& to);

    CharsetConverter(CharsetConverter&&) noexcept;
    CharsetConverter& operator=(CharsetConverter&&) noexcept;
    ~CharsetConverter();

    // Starts a new text.
    void begin();
    // Appends the next part of the text, converted, to out; a character cut
    // by the end of a part waits for the next one. last: nothing follows.
    // After a failure, the text converts no further.
    std::optional<ConversionFailure> convert(std::string_view part, bool last, Text& out);

    // What a platform's conversion does (charset_conversion.h).
    class Conversion;

private:
    enum class SourceCheck {
        // The source is another charset.
        none,
        // The platform's conversion rejects malformed UTF-8; the filter's
        // rules name the bytes where it stopped.
        at_failure,
        // Every byte goes through the filter's rules before the conversion.
        whole,
    };

    CharsetConverter(std::unique_ptr<Conversion> conversion, SourceCheck check);
    std::optional<ConversionFailure> convert_checked(std::string_view part, bool last, Text& out);
    std::optional<ConversionFailure> convert_named_at_failure(std::string_view part, bool last, Text& out);

    std::unique_ptr<Conversion> conversion_;
    SourceCheck check_;
    // Holds UTF-8 from the source to the same rules on every system, before
    // the platform's conversion sees it; null unless check_ is whole.
    std::unique_ptr<Utf8Check> utf8_check_;
    // For at_failure: the last bytes before the part, which a conversion
    // may hold back as the start of a character, and where the part starts.
    Text tail_;
    std::uint64_t part_at_ = 0;
};

}  // namespace wendlet::cli
