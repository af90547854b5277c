// What the filter must give for an input, worked out without it: the codec
// applied to the whole input or to each line, and the charset's conversion
// of each whole text, with the messages, offsets and line numbers that the
// filter's manual promises.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "arguments.h"
#include "filter.h"
#include "whole_conversion.h"

struct FilterResult {
    wendlet::Text out;
    wendlet::cli::Outcome outcome;
    std::vector<wendlet::Text> reports;
};

struct ExpectedCharsets {
    struct Named {
        std::string name;
        WholeConversion* conversion;
        // Codes of a lead and a trail byte, whose trail an encoder may
        // leave unescaped after the lead's escape (Big5, GBK).
        bool pairs = false;
    };
    // The list's charsets in its order, each converting between the
    // terminal's UTF-8 and it in the direction of the mode (recode: to
    // UTF-8); empty when options name no charset.
    std::vector<Named> tried;
    // recode's target, from UTF-8; null conversion when that is UTF-8.
    Named target{"", nullptr};
};

FilterResult expected_result(const wendlet::cli::Options& options, const ExpectedCharsets& charsets,
                             std::string_view input);
