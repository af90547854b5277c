// What the filter must give for an input, worked out without it: the codec
// applied to the whole input or to each line, and the charset's conversion
// of each whole text, with the messages, offsets and line numbers that the
// filter's manual promises.
#pragma once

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

// charset converts between the terminal's UTF-8 and options.charset, in the
// direction of options.mode; null when options name no charset.
FilterResult expected_result(const wendlet::cli::Options& options, WholeConversion* charset, std::string_view input);
