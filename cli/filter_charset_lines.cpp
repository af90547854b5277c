// decode --lines through charsets a block at a time: line by line, the
// passes over each line and the calls for each cost far more than a short
// line's decoding and conversion.
#include "filter.h"

#include <algorithm>

#include "encoded_places.h"
#include "line_breaks.h"
#include "reports.h"
#include "stream_codec.h"

namespace wendlet::cli {
std::uint64_t Filter::decode_lines_through_charsets(Input& input, std::uint64_t first_line, Output& out,
                                                    Outcome& overall) {
    std::string_view lines = lines_to_sweep(input);
    if (lines.empty()) return 0;
    std::optional<std::size_t> lines_count = lines_decoding_alike(lines);
    std::optional<std::string_view> decoded = lines_count ? decoded_alike(lines, *lines_count) : std::nullopt;
    if (!decoded) {
        line_by_line_until_ = input.offset() + lines.size();
        return 0;
    }
    Charset& first = charsets_.front();
    // The line the sweep stands at, as it stands and decoded.
    std::size_t line_at = 0, decoded_at = 0;
    std::uint64_t line_number = first_line;
    while (decoded_at < decoded->size()) {
        converted_.clear();
        first.converter.begin();
        std::optional<ConversionFailure> failure = first.converter.convert(decoded->substr(decoded_at), true, converted_);
        std::uint64_t converted_lines = 0;
        if (!failure) {
            out.append(converted_);
            converted_lines = *lines_count - (line_number - first_line);
            decoded_at = decoded->size();
        } else {
            // The lines that end before the failure converted, and so did their breaks.
            std::size_t failed_at = decoded_at + failure->offset, converted_at = 0;
            for (std::size_t end = line_end(*decoded, decoded_at); end <= failed_at; end = line_end(*decoded, decoded_at)) {
                decoded_at = end;
                line_at = line_end(lines, line_at);
                converted_at = line_end(converted_, converted_at);
                ++converted_lines;
            }
            out.append(std::string_view(converted_).substr(0, converted_at));
        }
        chosen_ = 0;
        count(Outcome::converted, converted_lines);
        lines_.total += converted_lines;
        line_number += converted_lines;
        if (!failure) break;
        std::size_t line_end_at = line_end(lines, line_at), decoded_end = line_end(*decoded, decoded_at);
        Outcome outcome = convert_line_alone(lines.substr(line_at, line_end_at - line_at),
                                             decoded->substr(decoded_at, decoded_end - decoded_at), line_number, out);
        overall = std::max(overall, outcome);
        line_at = line_end_at;
        decoded_at = decoded_end;
        ++line_number;
    }
    out.settle();
    input.consume(lines.size());
    return *lines_count;
}

std::optional<std::string_view> Filter::decoded_alike(std::string_view lines, std::size_t count) {
    if (swept_.size() < lines.size()) swept_.resize(lines.size());
    StreamDecoder decoder(decoding_);
    char* end = nullptr;
    try {
        end = decoder.finish(decoder.decode(lines, swept_.data()));
    } catch (const DecodeFailure&) {
        // Line by line, each failing line is named and goes out unchanged.
        return std::nullopt;
    }
    std::string_view decoded(swept_.data(), static_cast<std::size_t>(end - swept_.data()));
    // An escaped LF would split a line in two.
    std::size_t feeds = 0;
    for (std::size_t feed = decoded.find('\n'); feed != std::string_view::npos; feed = decoded.find('\n', feed + 1))
        if (++feeds > count) return std::nullopt;
    if (feeds != count) return std::nullopt;
    return decoded;
}

Outcome Filter::convert_line_alone(std::string_view line, std::string_view decoded, std::uint64_t line_number,
                                   Output& out) {
    std::size_t line_break = break_length(line);
    std::string_view content = line.substr(0, line.size() - line_break);
    std::string_view decoded_content = decoded.substr(0, decoded.size() - line_break);
    ++lines_.total;
    failures_.clear();
    for (std::size_t k = 0; k < charsets_.size(); ++k) {
        Charset& charset = charsets_[k];
        charset.converter.begin();
        line_converted_.clear();
        std::optional<ConversionFailure> failure = charset.converter.convert(decoded_content, true, line_converted_);
        if (!failure) {
            out.append(line_converted_);
            out.append(line.substr(content.size()));
            chosen_ = k;
            count(Outcome::converted);
            return Outcome::converted;
        }
        EncodedPlaces places(decoding_.lenient);
        std::optional<std::uint64_t> at = places.take(content, failure->offset);
        failures_.push_back(undecodable_report(*failure, charset.name, at ? *at : places.finish(failure->offset)));
    }
    report(line_number, none_converts_report(failures_));
    out.append(line);
    ++lines_.failed;
    count(Outcome::partly_converted);
    return Outcome::partly_converted;
}

}  // namespace wendlet::cli
