// A charset conversion of a whole text in one call of iconv, where no end of
// a block cuts a character: what the filter's conversion in parts must give.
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

private:
    bool incomplete(std::string_view bytes);

    iconv_t descriptor_;
};
