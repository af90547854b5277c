// decode --lines through charsets a block at a time: line by line, the
// passes over each line and the calls for each cost far more than a short
// line's decoding and conversion.
#include "filter.h"

#include <algorithm>

#include "charset_choice.h"
#include "charset_conversion.h"
#include "encoded_places.h"
#include "line_breaks.h"
#include "private_use.h"
#include "reports.h"
#include "stream_codec.h"

namespace wendlet::cli {
std::uint64_t Filter::decode_lines_through_charsets(Input& input, std::uint64_t first_line, Output& out,
                                                    Outcome& overall) {
    std::string_view lines = lines_to_sweep(input);
    if (lines.empty()) return 0;
    std::uint64_t unescaped = unescape_whole_lines(lines, input, out);
    if (unescaped > 0) lines = lines_to_sweep(input);
    if (lines.empty()) return unescaped;
    return unescaped + decode_decoded_lines(lines, input, first_line + unescaped, out, overall);
}

std::uint64_t Filter::unescape_whole_lines(std::string_view lines, Input& input, Output& out) {
    CharsetConverter::Unescaping* unescaping = charsets_.front().converter.unescaping();
    if (!unescaping) return 0;
    char* start = out.room(unescaped_size_bound(lines.size()));
    UnescapedPart part = unescaping->convert_unescaped(lines, decoding_, start);
    std::string_view converted(start, static_cast<std::size_t>(part.end - start));
    std::size_t taken = lines.size();
    if (part.taken < lines.size()) {
        // The lines before the one it stopped in; the converted text has a
        // LF for each of theirs, as no code converts to one.
        taken = part.taken == 0 ? 0 : lines.rfind('\n', part.taken - 1) + 1;
        converted = converted.substr(0, converted.rfind('\n') + 1);
    }
    // A line whose text holds private use goes through the list alone, where
    // a later charset may convert it without.
    if (charsets_.size() > 1) {
        std::size_t private_use = private_use_at(converted);
        if (private_use != std::string_view::npos) {
            converted = converted.substr(0, converted.rfind('\n', private_use) + 1);
            taken = 0;
            for (std::size_t feeds = count_line_feeds(converted); feeds > 0; --feeds) taken = line_end(lines, taken);
        }
    }
    if (taken == 0) return 0;
    out.commit(converted.data() + converted.size());
    out.settle();
    input.consume(taken);
    std::uint64_t whole_lines = count_line_feeds(lines.substr(0, taken));
    chosen_ = 0;
    count(Outcome::converted, whole_lines);
    lines_.total += whole_lines;
    return whole_lines;
}

std::uint64_t Filter::decode_decoded_lines(std::string_view lines, Input& input, std::uint64_t first_line, Output& out,
                                           Outcome& overall) {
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
        // A line whose text holds private use goes to the list alone too, where a later charset may convert it without.
        std::size_t private_use = charsets_.size() > 1 ? private_use_at(converted_) : std::string_view::npos;
        bool gives_way = failure || private_use != std::string_view::npos;
        std::uint64_t converted_lines = 0;
        if (!gives_way) {
            out.append(converted_);
            converted_lines = *lines_count - (line_number - first_line);
            decoded_at = decoded->size();
        } else {
            // The lines that end before the failure converted, and so did their breaks.
            std::size_t failed_at = failure ? decoded_at + failure->offset : decoded->size(), converted_at = 0;
            for (std::size_t end = line_end(*decoded, decoded_at); end <= failed_at; end = line_end(*decoded, decoded_at)) {
                std::size_t converted_end = line_end(converted_, converted_at);
                if (converted_end > private_use) break;
                decoded_at = end;
                line_at = line_end(lines, line_at);
                converted_at = converted_end;
                ++converted_lines;
            }
            out.append(std::string_view(converted_).substr(0, converted_at));
        }
        chosen_ = 0;
        count(Outcome::converted, converted_lines);
        lines_.total += converted_lines;
        line_number += converted_lines;
        if (!gives_way) break;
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
    if (count_line_feeds(decoded) != count) return std::nullopt;
    return decoded;
}

Outcome Filter::convert_line_alone(std::string_view line, std::string_view decoded, std::uint64_t line_number,
                                   Output& out) {
    std::size_t line_break = break_length(line);
    std::string_view content = line.substr(0, line.size() - line_break);
    std::string_view decoded_content = decoded.substr(0, decoded.size() - line_break);
    ++lines_.total;
    failures_.clear();
    CharsetChoice choice(charsets_.size(), true);
    for (std::size_t k = 0; !choice.settled(); ++k) {
        Charset& charset = charsets_[k];
        std::optional<ConversionFailure> failure;
        choice.attempt(k, charset.converter, [&] {
            charset.converter.begin();
            line_converted_.clear();
            failure = charset.converter.convert(decoded_content, true, line_converted_);
            return failure ? Outcome::withheld : Outcome::converted;
        });
        if (!failure) {
            // The text of the charset that the line goes through as the tries stand.
            if (choice.best() == k) line_chosen_.swap(line_converted_);
            continue;
        }
        EncodedPlaces places(decoding_.lenient);
        std::optional<std::uint64_t> at = places.take(content, failure->offset);
        failures_.push_back(undecodable_report(*failure, charset.name, at ? *at : places.finish(failure->offset)));
    }
    if (choice.outcome() == Outcome::converted) {
        out.append(line_chosen_);
        out.append(line.substr(content.size()));
        chosen_ = *choice.best();
        count(Outcome::converted);
        return Outcome::converted;
    }
    report(line_number, none_converts_report(failures_));
    out.append(line);
    ++lines_.failed;
    count(Outcome::partly_converted);
    return Outcome::partly_converted;
}

}  // namespace wendlet::cli
