// A charset conversion of a whole text in one call of iconv, where no end of
// a block cuts a character: what the filter's conversion in parts must give.
// UTF-8 as the source is first held to Unicode's table of well-formed byte
// sequences, which the filter applies whatever iconv accepts.
#pragma once

#include <iconv.h>

#include <string_view>
#include <variant>

#include "charset.h"

class WholeConversion {
public:
    WholeConversion(const char* from, const char* to);
    ~WholeConversion();
    WholeConversion(const WholeConversion&) = delete;
    WholeConversion& operator=(const WholeConversion&) = delete;

    // The converted text, or where the conversion stopped and the offending
    // bytes there: the shortest run that iconv no longer takes for the start
    // of a character, at most four bytes (one character of UTF-8 or GB18030).
    std::variant<wendlet::Text, wendlet::cli::ConversionFailure> convert(std::string_view text);

    // bytes are the start of a longer character, not one of their own.
    bool incomplete(std::string_view bytes);

private:
    std::variant<wendlet::Text, wendlet::cli::ConversionFailure> converted(std::string_view text);

    iconv_t descriptor_;
    bool from_utf8_;
};
