#include "filter.h"

#include <algorithm>

#include "line_breaks.h"
#include "reports.h"
#include "second_pass.h"
#include "stream_codec.h"
#include "terminal.h"

namespace wendlet::cli {

std::optional<Charset> open_charset(const std::string& name, Mode mode) {
    auto converter = mode == Mode::encode ? CharsetConverter::open(kTerminalCharset, name)
                                          : CharsetConverter::open(name, kTerminalCharset);
    if (!converter) return std::nullopt;
    return Charset{name, std::move(*converter)};
}

Filter::Filter(Mode mode, Charset* charset, bool by_line, std::size_t block_size, Report report)
    : mode_(mode), charset_(charset), by_line_(by_line), report_(std::move(report)),
      // A held escape of up to two bytes comes out with the next part.
      scratch_(block_size + 2, '\0') {
    if (charset_ && by_line_) discard_.emplace(Output::kDiscard, encoded_size_bound(block_size));
}

Outcome Filter::run(Input& input, Output& out) {
    if (!by_line_) return convert(input, 0, out);
    Outcome overall = Outcome::converted;
    for (std::uint64_t line_number = 1;; ++line_number) {
        for (;;) {
            // Plain encoding reports nothing, so its sweeps need not count lines.
            if (!charset_ && mode_ == Mode::encode) encode_whole_lines(input, out);
            if (!charset_ && mode_ == Mode::decode) line_number += decode_whole_lines(input, out);
            if (!input.unconsumed().empty() || input.ended()) break;
            input.fill();
        }
        if (input.unconsumed().empty()) return overall;
        Outcome outcome = charset_ ? convert_checked(input, line_number, out) : convert(input, line_number, out);
        if (outcome == Outcome::withheld) return outcome;
        overall = std::max(overall, outcome);
        ++lines_.total;
        if (outcome != Outcome::converted) ++lines_.failed;
        // The piece ended right before its break, which is in the block.
        std::string_view rest = input.unconsumed();
        std::size_t line_break = rest.starts_with("\r\n") ? 2 : rest.starts_with('\n') ? 1 : 0;
        out.append(rest.substr(0, line_break));
        input.consume(line_break);
        out.settle();
    }
}

Outcome Filter::convert(Input& input, std::uint64_t line_number, Output& out) {
    return mode_ == Mode::encode ? encode(input, line_number, out) : decode(input, line_number, out);
}

Outcome Filter::convert_checked(Input& input, std::uint64_t line_number, Output& out) {
    std::uint64_t start = input.offset();
    KeptInput kept(input);
    Outcome checked = convert(input, line_number, *discard_);
    SecondPass second_pass(input, start, checked == Outcome::converted ? FirstPass::whole : FirstPass::stopped_early);
    if (checked != Outcome::converted) {
        copy_piece(input, out);
        return second_pass.ended(Outcome::partly_converted);
    }
    // Known to convert, so this pass reports nothing, and one that fails met other bytes.
    Outcome second = second_pass.run([&] {
        return mode_ == Mode::encode ? encode(input, line_number, out) : decode_known_good(input, start, line_number, out);
    });
    if (second != Outcome::converted) input.read_back_otherwise();
    return second;
}

void Filter::encode_whole_lines(Input& input, Output& out) {
    std::string_view bytes = input.unconsumed();
    std::size_t last_feed = bytes.rfind('\n');
    if (last_feed == std::string_view::npos) return;
    std::string_view lines = bytes.substr(0, last_feed + 1);
    char* at = out.room(encoded_size_bound(lines.size()));
    out.commit(restore_line_breaks(at, encode_into(lines, at)));
    out.settle();
    input.consume(lines.size());
}

std::uint64_t Filter::decode_whole_lines(Input& input, Output& out) {
    if (input.offset() < line_by_line_until_) return 0;
    std::string_view bytes = input.unconsumed();
    std::size_t last_feed = bytes.rfind('\n');
    if (last_feed == std::string_view::npos) return 0;
    std::string_view lines = bytes.substr(0, last_feed + 1);
    std::optional<std::size_t> count = lines_decoding_alike(lines);
    if (count) {
        StreamDecoder decoder;
        char* at = out.room(lines.size());
        try {
            out.commit(decoder.finish(decoder.decode(lines, at)));
            out.settle();
            input.consume(lines.size());
            lines_.total += *count;
            return *count;
        } catch (const DecodeFailure&) {
            // Line by line, each failing line is named and goes out unchanged.
        }
    }
    line_by_line_until_ = input.offset() + lines.size();
    return 0;
}

Outcome Filter::encode(Input& input, std::uint64_t line_number, Output& out) {
    PieceReader piece(input, by_line_);
    if (charset_) charset_->converter.begin();
    for (;;) {
        Part part = piece.next();
        if (!charset_) {
            encode_part(part.bytes, out);
        } else {
            converted_.clear();
            if (auto failure = charset_->converter.convert(part.bytes, part.last, converted_)) {
                report(line_number, unencodable_report(*failure, charset_->name));
                return Outcome::withheld;
            }
            // A pass to nowhere is there to learn whether the text converts; encoding cannot fail.
            if (!out.discards()) encode_part(converted_, out);
        }
        // A whole input's encoding is final part by part; a line's only with its break.
        if (!by_line_) out.settle();
        if (part.last) return Outcome::converted;
    }
}

// A failing piece goes out unchanged, so it is checked through once to find
// out and read again for the output; a short line is read again from the block.
Outcome Filter::decode(Input& input, std::uint64_t line_number, Output& out) {
    std::uint64_t start = input.offset();
    KeptInput kept(input);
    std::optional<DecodeFailure> failure = first_decode_failure(input);
    SecondPass second_pass(input, start, failure ? FirstPass::stopped_early : FirstPass::whole);
    if (!failure) return second_pass.run([&] { return decode_known_good(input, start, line_number, out); });
    report(line_number, decode_failure_report(*failure));
    copy_piece(input, out);
    return second_pass.ended(Outcome::partly_converted);
}

std::optional<DecodeFailure> Filter::first_decode_failure(Input& input) {
    PieceReader piece(input, by_line_);
    StreamDecoder decoder;
    try {
        for (;;) {
            Part part = piece.next();
            decoder.check(part.bytes, scratch_.data());
            if (part.last) {
                decoder.finish(scratch_.data());
                return std::nullopt;
            }
        }
    } catch (const DecodeFailure& failure) {
        return failure;
    }
}

Outcome Filter::decode_known_good(Input& input, std::uint64_t start, std::uint64_t line_number, Output& out) {
    PieceReader piece(input, by_line_);
    StreamDecoder decoder;
    if (charset_) charset_->converter.begin();
    for (;;) {
        Part part = piece.next();
        std::size_t most = decoder.held() + part.bytes.size();
        char* decoded = charset_ ? scratch_.data() : out.room(most);
        char* end = decoder.decode(part.bytes, decoded);
        if (part.last) end = decoder.finish(end);
        if (!charset_) {
            out.commit(end);
        } else {
            converted_.clear();
            std::string_view bytes(decoded, static_cast<std::size_t>(end - decoded));
            if (auto failure = charset_->converter.convert(bytes, part.last, converted_)) {
                std::uint64_t at = encoded_offset(input, start, failure->offset);
                // A third read, which must not place the failure in another file.
                input.check_unchanged();
                report(line_number, undecodable_report(*failure, charset_->name, at));
                return Outcome::withheld;
            }
            out.append(converted_);
        }
        if (part.last) return Outcome::converted;
    }
}

std::uint64_t Filter::encoded_offset(Input& input, std::uint64_t start, std::uint64_t decoded_offset) {
    input.rewind_to(start);
    PieceReader piece(input, by_line_);
    std::uint64_t at = 0;
    std::uint64_t decoded = 0;
    // Digits of the escape being passed over.
    std::size_t digits_left = 0;
    for (;;) {
        Part part = piece.next();
        for (char c : part.bytes) {
            if (digits_left > 0) {
                --digits_left;
            } else {
                if (decoded == decoded_offset) return at;
                ++decoded;
                if (c == '%') digits_left = 2;
            }
            ++at;
        }
        if (part.last) return at;
    }
}

void Filter::copy_piece(Input& input, Output& out) {
    PieceReader piece(input, by_line_);
    for (;;) {
        Part part = piece.next();
        out.append(part.bytes);
        if (part.last) return;
    }
}

void Filter::encode_part(std::string_view bytes, Output& out) const {
    out.commit(encode_into(bytes, out.room(encoded_size_bound(bytes.size()))));
}

void Filter::report(std::uint64_t line_number, std::string_view text) const {
    report_(line_number == 0 ? Text(text) : on_line(line_number, text));
}

}  // namespace wendlet::cli
