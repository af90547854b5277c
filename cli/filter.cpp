/*
 * Encodes, decodes or recodes an input, either as one unit or line by line. By line, run() first
 * lets sweeps convert whole lines of the block together; a line they leave goes through convert()
 * or, when there are charsets, through convert_checked(), which tries it without output before it
 * reads it again to write it. A piece with a malformed escape is reported and copied unchanged,
 * while text that does not convert is withheld. The tries share charset_, chosen_ and the held
 * reports, and scratch_ and converted_ hold one part at a time, so a part must be used before the
 * next is decoded.
 */
#include "filter.h"

#include <algorithm>
#include <stdexcept>

#include "byte_order_mark.h"
#include "charset_conversion.h"
#include "charset_choice.h"
#include "escape_recoding.h"
#include "encoded_places.h"
#include "line_breaks.h"
#include "reports.h"
#include "second_pass.h"
#include "stream_codec.h"
#include "terminal.h"

namespace wendlet::cli {

std::optional<Charset> open_charset(const std::string& name, Mode mode) {
    // recode converts its escapes as decode does, and on from UTF-8 as encode does.
    auto converter = mode == Mode::encode ? CharsetConverter::open(kTerminalCharset, name)
                                          : CharsetConverter::open(name, kTerminalCharset);
    if (!converter) return std::nullopt;
    return Charset{name, std::move(*converter)};
}

Filter::Filter(Mode mode, std::span<Charset> charsets, Charset* target, bool by_line, std::size_t block_size,
               Report report, UnitCounts* counts, WholePass pass, const Dialect& dialect)
    : mode_(mode), charsets_(charsets), charset_(charsets.empty() ? nullptr : &charsets.front()), target_(target),
      by_line_(by_line), pass_(pass), report_(std::move(report)), counts_(counts), encoding_(dialect),
      encoding_lines_(encoding_.keeping_line_breaks()), decoding_(dialect),
      // A held escape of up to two bytes comes out with the next part.
      scratch_(unwritten_text(block_size + 2)) {
    // try_charset() dereferences discard_ unasked; it is reached only by line and with a charset,
    // which this condition covers.
    if (charset_ && (by_line_ || pass_ == WholePass::check))
        discard_.emplace(Output::kDiscard, encoded_size_bound(block_size));
    sweeps_charset_lines_ = charset_ && by_line_ && mode_ == Mode::decode && charset_->converter.converts_lines_alike();
    sweeps_recode_lines_ = by_line_ && mode_ == Mode::recode;
}

Outcome Filter::run(Input& input, Output& out) {
    if (!by_line_) {
        // A whole decode through a charset reads its input once in each pass.
        bool decoding = mode_ == Mode::decode && charset_;
        // Line number 0 stands for a whole input, and report() then names no line. Encoding and
        // recoding go to convert() whatever pass_ is.
        Outcome outcome = decoding && pass_ == WholePass::check   ? check_decoding(input, 0)
                          : decoding && pass_ == WholePass::write ? known_good(input, input.offset(), 0, out)
                                                                  : convert(input, 0, out);
        count(outcome);
        return outcome;
    }
    Outcome overall = Outcome::converted;
    for (std::uint64_t line_number = 1;; ++line_number) {
        for (;;) {
            // Plain encoding reports nothing, so its sweeps need not count lines.
            if (!charset_ && mode_ == Mode::encode) encode_whole_lines(input, out);
            if (charset_ && mode_ == Mode::encode) line_number += encode_whole_lines_through_charset(input, out);
            if (!charset_ && mode_ == Mode::decode) line_number += decode_whole_lines(input, out);
            if (sweeps_charset_lines_) line_number += decode_lines_through_charsets(input, line_number, out, overall);
            if (sweeps_recode_lines_) line_number += recode_whole_lines(input, out);
            if (!input.unconsumed().empty() || input.ended()) break;
            input.fill();
        }
        // Input that ends with a line break ends here, without a further empty line being
        // converted.
        if (input.unconsumed().empty()) return overall;
        Outcome outcome = charset_ ? convert_checked(input, line_number, out) : convert(input, line_number, out);
        count(outcome);
        // A withheld line ends the run before its break is copied and before it is added to
        // lines_.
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

// Recoding takes the way of decode() too: its escapes are checked the same, and known_good() then
// turns to the recoding.
Outcome Filter::convert(Input& input, std::uint64_t line_number, Output& out) {
    return mode_ == Mode::encode ? encode(input, line_number, out) : decode(input, line_number, out);
}

// Tries the charsets in order with the output discarded until the choice is settled, then reads
// the line once more to write it. Converting straight into out would leave the start of a line
// there when a later part of it fails.
Outcome Filter::convert_checked(Input& input, std::uint64_t line_number, Output& out) {
    std::uint64_t start = input.offset();
    KeptInput kept(input);
    failures_.clear();
    CharsetChoice choice(charsets_.size(), mode_ != Mode::encode);
    auto tried = [&](Outcome outcome) {
        if (target_lacked_) choice.target_lacked();
        return outcome;
    };
    Outcome checked =
        choice.attempt(0, charsets_[0].converter, [&] { return tried(try_charset(0, input, line_number)); });
    // The loop has no bound of its own: it relies on choice, which was given the number of
    // charsets, to be settled by the last.
    for (std::size_t k = 1; !choice.settled(); ++k) {
        // Each try reads the line again, at least as far as the one before
        // stopped. The line decodes, or the first try would have said so.
        SecondPass again(input, start, FirstPass::stopped_early);
        checked = again.run([&] {
            return choice.attempt(k, charsets_[k].converter,
                                  [&] { return tried(try_charset(k, input, line_number, start)); });
        });
    }
    // The last try left charset_ at its own charset, which need not be the best: after tries of 0,
    // 1 and 2 the choice may go back to 0.
    chosen_ = *choice.best();
    charset_ = &charsets_[chosen_];
    if (choice.outcome() == Outcome::withheld)
        report(line_number, choice.target_lacks() ? lacking_reports_[chosen_] : none_converts_report(failures_));
    // How far the last try read.
    SecondPass second_pass(input, start, checked == Outcome::converted ? FirstPass::whole : FirstPass::stopped_early);
    // A line that no charset converts becomes partly_converted here, because it goes out unchanged
    // and run() must go on to the next line; withheld would stop it.
    if (choice.outcome() != Outcome::converted) {
        copy_piece(input, out);
        return second_pass.ended(Outcome::partly_converted);
    }
    // Known to convert, so this pass reports nothing, and one that fails met other bytes.
    Outcome second = second_pass.run([&] {
        return mode_ == Mode::encode ? encode(input, line_number, out) : known_good(input, start, line_number, out);
    });
    if (second != Outcome::converted) input.read_back_otherwise();
    return second;
}

// Converts the line through charset k with the output discarded. decodes_from is given when an
// earlier try has already found that the escapes decode, so that they are not checked again.
Outcome Filter::try_charset(std::size_t k, Input& input, std::uint64_t line_number,
                            std::optional<std::uint64_t> decodes_from) {
    charset_ = &charsets_[k];
    chosen_ = k;
    holding_reports_ = true;
    held_reports_.clear();
    target_lacked_ = false;
    Outcome outcome = mode_ != Mode::encode && decodes_from ? known_good(input, *decodes_from, line_number, *discard_)
                      : mode_ == Mode::decode                ? check_decoding(input, line_number)
                                                             : convert(input, line_number, *discard_);
    // Must be off before the held reports are told below, or report() would add to held_reports_
    // while the loop walks it.
    holding_reports_ = false;
    // back() needs a held report, so a conversion must call report() before it returns withheld.
    if (outcome == Outcome::withheld && target_lacked_) {
        lacking_reports_.resize(charsets_.size());
        lacking_reports_[k] = std::move(held_reports_.back());
    } else if (outcome == Outcome::withheld) {
        // Its one report, of the text that did not convert.
        failures_.push_back(std::move(held_reports_.back()));
    } else {
        for (const Text& held : held_reports_) report(line_number, held);
    }
    return outcome;
}

// Converted units are credited to the charset chosen_ stands for, so chosen_ must be set before
// the call.
void Filter::count(Outcome outcome, std::uint64_t units) {
    if (!counts_) return;
    if (outcome == Outcome::converted) counts_->converted(chosen_, units);
    else if (outcome == Outcome::partly_converted) counts_->unchanged();
    else counts_->withheld();
}

void Filter::encode_whole_lines(Input& input, Output& out) {
    std::string_view lines = input.unconsumed().substr(0, lines_encoding_alike(input.unconsumed()));
    if (lines.empty()) return;
    encode_part(lines, out, encoding_lines_);
    out.settle();
    input.consume(lines.size());
    // lines is read after consume(), which must therefore leave the block's bytes where they are.
    // The count costs another pass over them and is made only when someone wants it.
    if (counts_) count(Outcome::converted, count_line_feeds(lines));
}

// Returns how many lines it took; 0 leaves the next line to convert_checked(). Only the first
// charset is used, and the lines it cannot convert are left for the others to try.
std::uint64_t Filter::encode_whole_lines_through_charset(Input& input, Output& out) {
    Charset& first = charsets_.front();
    CharsetConverter::Escaping* escaping = first.converter.escaping();
    // The first line may start with a byte order mark, which is dropped line by line.
    if (!escaping || input.offset() == 0) return 0;
    std::string_view lines = input.unconsumed().substr(0, lines_encoding_alike(input.unconsumed()));
    if (lines.empty()) return 0;
    // Captures lines by reference, so the second call converts the shortened text. begin() drops
    // what the failed attempt left in the converter, and since that attempt was not committed, its
    // output does not count.
    auto escaped = [&] {
        first.converter.begin();
        return escaping->convert_escaped(lines, true, out.room(escaped_size_bound(lines.size())), encoding_lines_);
    };
    EscapedPart part = escaped();
    if (part.failure) {
        // The lines before the one that does not convert, which goes line by line.
        lines = lines.substr(0, lines.rfind('\n', part.failure->offset) + 1);
        // In "ab\ncd\n" a failure at offset 4 finds the break at 2 and keeps the first 3 bytes.
        // When the first line fails there is no break before it, and npos + 1 wraps to 0, which
        // leaves nothing.
        if (lines.empty()) return 0;
        part = escaped();
        if (part.failure) throw std::logic_error("lines that converted fail to convert again");
    }
    out.commit(part.end);
    out.settle();
    input.consume(lines.size());
    std::uint64_t whole_lines = count_line_feeds(lines);
    lines_.total += whole_lines;
    charset_ = &first;
    chosen_ = 0;
    count(Outcome::converted, whole_lines);
    return whole_lines;
}

// The lines of the block that are there with their breaks: of "a\nb\nc" the first 4 bytes, as "c"
// may go on in the next block. Nothing is swept before line_by_line_until_, where a sweep has
// already failed.
std::string_view Filter::lines_to_sweep(Input& input) const {
    if (input.offset() < line_by_line_until_) return {};
    std::string_view bytes = input.unconsumed();
    std::size_t last_feed = bytes.rfind('\n');
    return last_feed == std::string_view::npos ? std::string_view() : bytes.substr(0, last_feed + 1);
}

std::uint64_t Filter::decode_whole_lines(Input& input, Output& out) {
    std::string_view lines = lines_to_sweep(input);
    if (lines.empty()) return 0;
    std::optional<std::size_t> whole_lines = lines_decoding_alike(lines);
    if (whole_lines) {
        StreamDecoder decoder(decoding_);
        // Decoding does not lengthen text, so the size of the lines is room enough.
        char* at = out.room(lines.size());
        try {
            // A failure throws out of decode() or finish() before commit() and consume() are
            // reached, so neither output nor input has moved when the lines are taken one by one.
            out.commit(decoder.finish(decoder.decode(lines, at)));
            out.settle();
            input.consume(lines.size());
            lines_.total += *whole_lines;
            if (counts_) count(Outcome::converted, *whole_lines);
            return *whole_lines;
        } catch (const DecodeFailure&) {
            // Line by line, each failing line is named and goes out unchanged.
        }
    }
    // Without this mark, each line up to the failing one would start another sweep that fails at
    // the same place. From offset 1000 with 500 bytes of lines, sweeping resumes at 1500.
    line_by_line_until_ = input.offset() + lines.size();
    return 0;
}

Outcome Filter::encode(Input& input, std::uint64_t line_number, Output& out) {
    // Only UTF-8 that goes to a charset has a byte order mark to drop.
    bool at_input_start = charset_ && input.offset() == 0;
    ByteOrderMarkDrop mark;
    PieceReader piece(input, by_line_);
    if (charset_) charset_->converter.begin();
    for (;;) {
        Part part = piece.next();
        if (!charset_) {
            encode_part(part.bytes, out);
        } else {
            std::string_view text = at_input_start ? mark.pass(part.bytes, part.last) : part.bytes;
            if (auto failure = encode_through_charset(text, part.last, out)) {
                // The converter did not see the dropped mark, so its length is added: a failure at
                // offset 5 after a mark of three bytes is reported at 8.
                failure->offset += mark.dropped();
                report(line_number, unencodable_report(*failure, charset_->name));
                return Outcome::withheld;
            }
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
    if (decoding_.lenient) return known_good(input, start, line_number, out);
    KeptInput kept(input);
    std::optional<DecodeFailure> failure = first_decode_failure(input);
    SecondPass second_pass(input, start, failure ? FirstPass::stopped_early : FirstPass::whole);
    if (!failure) return second_pass.run([&] { return known_good(input, start, line_number, out); });
    report(line_number, decode_failure_report(*failure));
    copy_piece(input, out);
    return second_pass.ended(Outcome::partly_converted);
}

// Reads no further than the part that fails, which is why decode() then calls its first pass
// stopped early. The decoded bytes go to scratch_ and are not used.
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

// Decodes and converts the piece in one read without writing it. A malformed escape gives
// partly_converted and outranks text that does not convert, which gives withheld.
Outcome Filter::check_decoding(Input& input, std::uint64_t line_number) {
    std::uint64_t start = input.offset();
    PieceReader piece(input, by_line_);
    StreamDecoder decoder(decoding_);
    charset_->converter.begin();
    std::optional<ConversionFailure> unconvertible;
    try {
        for (;;) {
            Part part = piece.next();
            // The conversion has failed, but the rest is still checked, since a malformed escape
            // further on changes the outcome and the report.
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
    // The converter counts decoded bytes and the report needs a place in the encoded text: in
    // "%41%FF" decoded byte 1 starts at offset 3.
    std::uint64_t at = encoded_offset(input, start, unconvertible->offset);
    // A read again, which must not place the failure in another file.
    input.check_unchanged();
    report(line_number, undecodable_report(*unconvertible, charset_->name, at));
    return Outcome::withheld;
}

// For a piece whose escapes have been checked, or are read leniently so that none fails. The
// charset may still fail, which is reported and withheld.
Outcome Filter::known_good(Input& input, std::uint64_t start, std::uint64_t line_number, Output& out) {
    return mode_ == Mode::recode ? recode_known_good(input, line_number, out)
                                 : decode_known_good(input, start, line_number, out);
}

Outcome Filter::recode_known_good(Input& input, std::uint64_t line_number, Output& out) {
    PieceReader piece(input, by_line_);
    // Made anew for each piece, as it counts offsets from the piece's start and keeps its
    // failures.
    EscapeRecoding recoding(*charset_, target_, decoding_.lenient);
    for (;;) {
        Part part = piece.next();
        if (auto failure = recoding.recode(part.bytes, part.last, out)) {
            // Set before the return for try_charset(), which files the report by it: a text the
            // target lacks a character of did decode, unlike one the source charset refused.
            target_lacked_ = recoding.target_lacks();
            report(line_number, *failure);
            return Outcome::withheld;
        }
        if (part.last) return Outcome::converted;
    }
}

Outcome Filter::decode_known_good(Input& input, std::uint64_t start, std::uint64_t line_number, Output& out) {
    PieceReader piece(input, by_line_);
    StreamDecoder decoder(decoding_);
    if (charset_) charset_->converter.begin();
    for (;;) {
        Part part = piece.next();
        // Bytes held from the last part may come out with this one: with "%4" held, a part of 100
        // bytes needs room for 102. scratch_ has the same two bytes to spare.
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

// Reads the piece again from start until the place is known, so the input is left somewhere inside
// the piece and callers can only report and return.
std::uint64_t Filter::encoded_offset(Input& input, std::uint64_t start, std::uint64_t decoded_offset) {
    input.rewind_to(start);
    PieceReader piece(input, by_line_);
    EncodedPlaces places(decoding_.lenient);
    for (;;) {
        Part part = piece.next();
        if (auto at = places.take(part.bytes, decoded_offset)) return *at;
        if (part.last) return places.finish(decoded_offset);
    }
}

// Copies from where the input stands, so it must be back at the piece's start before the call.
void Filter::copy_piece(Input& input, Output& out) {
    PieceReader piece(input, by_line_);
    for (;;) {
        Part part = piece.next();
        out.append(part.bytes);
        if (part.last) return;
    }
}

std::optional<ConversionFailure> Filter::encode_through_charset(std::string_view text, bool last, Output& out) {
    CharsetConverter& converter = charset_->converter;
    // This way converts and escapes in one step, straight into out's room. On a failure nothing of
    // the part is committed; without an output a check of the text is enough.
    if (CharsetConverter::Escaping* escaping = converter.escaping()) {
        if (out.discards()) return escaping->check(text, last);
        EscapedPart part = escaping->convert_escaped(text, last, out.room(escaped_size_bound(text.size())), encoding_);
        if (!part.failure) out.commit(part.end);
        return part.failure;
    }
    converted_.clear();
    std::optional<ConversionFailure> failure = converter.convert(text, last, converted_);
    // A pass to nowhere is there to learn whether the text converts; encoding cannot fail.
    if (!failure && !out.discards()) encode_part(converted_, out);
    return failure;
}

void Filter::encode_part(std::string_view bytes, Output& out) const { encode_part(bytes, out, encoding_); }

// Room is taken for the longest possible encoding, and commit() keeps only what was written.
void Filter::encode_part(std::string_view bytes, Output& out, const EncodeRules& rules) const {
    out.commit(encode_into(bytes, out.room(encoded_size_bound(bytes.size())), rules));
}

void Filter::report(std::uint64_t line_number, std::string_view text) {
    // Held without a line number, which is added when try_charset() passes the text here again;
    // adding it now would name the line twice.
    if (holding_reports_) {
        held_reports_.emplace_back(text);
        return;
    }
    report_(line_number == 0 ? Text(text) : on_line(line_number, text));
}

}  // namespace wendlet::cli
