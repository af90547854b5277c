// recode --lines a block's whole lines at a time: line by line, each line is
// read again for every pass (checked, tried to nowhere, written), and the
// passes cost far more than a short line's recoding.
#include "filter.h"

#include "charset_choice.h"
#include "escape_recoding.h"
#include "line_breaks.h"
#include "stream_codec.h"

namespace wendlet::cli {
std::uint64_t Filter::recode_whole_lines(Input& input, Output& out) {
    std::string_view lines = lines_to_sweep(input);
    if (lines.empty()) return 0;
    if (!lines_all_decode(lines)) {
        // Line by line, each failing line is named and goes out unchanged.
        line_by_line_until_ = input.offset() + lines.size();
        return 0;
    }
    std::size_t line_at = 0;
    std::uint64_t swept = 0;
    while (line_at < lines.size()) {
        std::size_t end = line_end(lines, line_at);
        std::string_view line = lines.substr(line_at, end - line_at);
        std::size_t content = line.size() - break_length(line);
        std::string_view recoded;
        std::optional<std::size_t> chosen = first_recoding(line.substr(0, content), recoded);
        if (!chosen) {
            // A line that no charset recodes goes alone, with its messages.
            line_by_line_until_ = input.offset() + end;
            break;
        }
        out.append(recoded);
        out.append(line.substr(content));
        chosen_ = *chosen;
        count(Outcome::converted);
        ++lines_.total;
        ++swept;
        line_at = end;
    }
    out.settle();
    input.consume(line_at);
    return swept;
}

bool Filter::lines_all_decode(std::string_view lines) {
    // Where no escape is cut by a line's end, the lines decode in one call
    // exactly where each decodes alone.
    if (!lines_decoding_alike(lines)) return false;
    if (decoding_.lenient) return true;
    if (swept_.size() < lines.size()) swept_.resize(lines.size());
    StreamDecoder decoder(decoding_);
    try {
        decoder.check(lines, swept_.data());
        decoder.finish(swept_.data());
    } catch (const DecodeFailure&) {
        return false;
    }
    return true;
}

std::optional<std::size_t> Filter::first_recoding(std::string_view content, std::string_view& recoded) {
    CharsetChoice choice(charsets_.size(), true);
    for (std::size_t k = 0; !choice.settled(); ++k) {
        recoded_.clear();
        EscapeRecoding recoding(charsets_[k], target_, decoding_.lenient);
        Outcome outcome = choice.attempt(k, charsets_[k].converter, [&] {
            if (recoding.recodes(content, recoded_)) return Outcome::converted;
            if (recoding.target_lacks()) choice.target_lacked();
            return Outcome::withheld;
        });
        if (outcome != Outcome::converted || choice.best() != k) continue;
        if (choice.settled()) {
            recoded = recoded_.kept();
        } else {
            // Private use as the tries stand: kept aside while later charsets are tried.
            line_chosen_.assign(recoded_.kept());
            recoded = line_chosen_;
        }
    }
    if (choice.outcome() != Outcome::converted) return std::nullopt;
    return choice.best();
}

}  // namespace wendlet::cli
