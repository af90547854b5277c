#include "filter.h"

#include <algorithm>

#include "encoded_places.h"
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

Filter::Filter(Mode mode, Charset* charset, bool by_line, std::size_t block_size, Report report, bool copies_withheld,
               const Dialect& dialect)
    : mode_(mode), charset_(charset), by_line_(by_line), copies_withheld_(copies_withheld), report_(std::move(report)),
      encoding_(dialect), decoding_(dialect),
      // A held escape of up to two bytes comes out with the next part.
      scratch_(block_size + 2, '\0') {
    if (charset_) discard_.emplace(Output::kDiscard, encoded_size_bound(block_size));
}

Outcome Filter::run(Input& input, Output& out) {
    if (!by_line_) return charset_ ? convert_checked(input, 0, out) : convert(input, 0, out);
    // Plain encoding reports nothing, so its sweeps need not count lines.
    bool sweeping = mode_ == Mode::encode && !charset_;
    Outcome overall = Outcome::converted;
    for (std::uint64_t line_number = 1;; ++line_number) {
        for (;;) {
            if (sweeping) encode_whole_lines(input, out);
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
    return mode_ == Mode::encode ? encode(input, line_number, out, false) : decode(input, line_number, out);
}

Outcome Filter::convert_checked(Input& input, std::uint64_t line_number, Output& out) {
    std::uint64_t start = input.offset();
    KeptInput kept(input);
    Outcome checked = check(input, line_number);
    if (checked == Outcome::withheld && !by_line_ && !copies_withheld_) return checked;
    return write_checked(input, start, std::min(checked, Outcome::partly_converted), out);
}

Outcome Filter::check(Input& input, std::uint64_t line_number) {
    return mode_ == Mode::encode ? encode(input, line_number, *discard_, false) : check_decoding(input, line_number);
}

Outcome Filter::write_checked(Input& input, std::uint64_t start, Outcome checked, Output& out) {
    SecondPass second_pass(input, start, checked == Outcome::converted ? FirstPass::whole : FirstPass::stopped_early);
    if (checked != Outcome::converted) {
        copy_piece(input, out);
        return second_pass.ended(Outcome::partly_converted);
    }
    return second_pass.run([&] {
        return mode_ == Mode::encode ? encode(input, 0, out, true) : decode_known_good(input, out);
    });
}

void Filter::encode_whole_lines(Input& input, Output& out) {
    std::string_view bytes = input.unconsumed();
    std::size_t last_feed = bytes.rfind('\n');
    if (last_feed == std::string_view::npos) return;
    std::string_view lines = bytes.substr(0, last_feed + 1);
    char* at = out.room(encoded_size_bound(lines.size()));
    out.commit(restore_line_breaks(at, encode_into(lines, at, encoding_)));
    out.settle();
    input.consume(lines.size());
}

Outcome Filter::encode(Input& input, std::uint64_t line_number, Output& out, bool converted_before) {
    PieceReader piece(input, by_line_);
    if (charset_) charset_->converter.begin();
    for (;;) {
        Part part = piece.next();
        if (!charset_) {
            encode_part(part.bytes, out);
        } else {
            converted_.clear();
            if (auto failure = charset_->converter.convert(part.bytes, part.last, converted_)) {
                if (converted_before) input.read_back_otherwise();
                report(line_number, unencodable_report(*failure, charset_->name));
                return Outcome::withheld;
            }
            encode_part(converted_, out);
        }
        // A whole input's encoding is final part by part; a line's only with its break.
        if (!by_line_) out.settle();
        if (part.last) return Outcome::converted;
    }
}

// A failing piece goes out unchanged, so it is checked through once to find
// out and read again for the output; a short line is read again from the block.
// Leniently no escape fails, so the piece streams through as an encoding does.
Outcome Filter::decode(Input& input, std::uint64_t line_number, Output& out) {
    std::uint64_t start = input.offset();
    if (decoding_.lenient) return decode_known_good(input, out);
    KeptInput kept(input);
    std::optional<DecodeFailure> failure = first_decode_failure(input);
    SecondPass second_pass(input, start, failure ? FirstPass::stopped_early : FirstPass::whole);
    if (!failure) return second_pass.run([&] { return decode_known_good(input, out); });
    report(line_number, decode_failure_report(*failure));
    copy_piece(input, out);
    return second_pass.ended(Outcome::partly_converted);
}

std::optional<DecodeFailure> Filter::first_decode_failure(Input& input) {
    PieceReader piece(input, by_line_);
    StreamDecoder decoder(decoding_);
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

Outcome Filter::check_decoding(Input& input, std::uint64_t line_number) {
    std::uint64_t start = input.offset();
    PieceReader piece(input, by_line_);
    StreamDecoder decoder(decoding_);
    charset_->converter.begin();
    std::optional<ConversionFailure> unconvertible;
    try {
        for (;;) {
            Part part = piece.next();
            if (unconvertible) {
                decoder.check(part.bytes, scratch_.data());
                if (part.last) decoder.finish(scratch_.data());
            } else {
                char* end = decoder.decode(part.bytes, scratch_.data());
                if (part.last) end = decoder.finish(end);
                converted_.clear();
                std::string_view decoded(scratch_.data(), static_cast<std::size_t>(end - scratch_.data()));
                unconvertible = charset_->converter.convert(decoded, part.last, converted_);
            }
            if (part.last) break;
        }
    } catch (const DecodeFailure& failure) {
        report(line_number, decode_failure_report(failure));
        return Outcome::partly_converted;
    }
    if (!unconvertible) return Outcome::converted;
    std::uint64_t at = encoded_offset(input, start, unconvertible->offset);
    // A read again, which must not place the failure in another file.
    input.check_unchanged();
    report(line_number, undecodable_report(*unconvertible, charset_->name, at));
    return Outcome::withheld;
}

Outcome Filter::decode_known_good(Input& input, Output& out) {
    PieceReader piece(input, by_line_);
    StreamDecoder decoder(decoding_);
    if (charset_) charset_->converter.begin();
    for (;;) {
        Part part = piece.next();
        std::size_t most = decoder.held() + part.bytes.size();
        char* decoded = charset_ ? scratch_.data() : out.room(most);
        char* end = decoder.decode(part.bytes, decoded);
        if (part.last) end = decoder.finish(end);
        if (!charset_) {
            out.commit(end);
            // A lenient decoding is final part by part, as an encoding is.
            if (decoding_.lenient && !by_line_) out.settle();
        } else {
            converted_.clear();
            std::string_view bytes(decoded, static_cast<std::size_t>(end - decoded));
            // Only a second pass comes here with a charset, after check_decoding found that it converts.
            if (charset_->converter.convert(bytes, part.last, converted_)) input.read_back_otherwise();
            out.append(converted_);
        }
        if (part.last) return Outcome::converted;
    }
}

std::uint64_t Filter::encoded_offset(Input& input, std::uint64_t start, std::uint64_t decoded_offset) {
    input.rewind_to(start);
    PieceReader piece(input, by_line_);
    EncodedPlaces places(decoding_.lenient);
    for (;;) {
        Part part = piece.next();
        for (char c : part.bytes)
            if (auto at = places.take(c, decoded_offset)) return *at;
        if (part.last) return places.finish(decoded_offset);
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
    out.commit(encode_into(bytes, out.room(encoded_size_bound(bytes.size())), encoding_));
}

void Filter::report(std::uint64_t line_number, std::string_view text) const {
    report_(line_number == 0 ? Text(text) : on_line(line_number, text));
}

}  // namespace wendlet::cli
