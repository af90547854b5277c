// The conversion itself: the whole input, or each line on its own, through
// the codec and, when asked, the charset on the far side of the terminal;
// streamed through blocks, so that memory does not grow with the input.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "charset.h"
#include "dialect_rules.h"
#include "input.h"
#include "mode.h"
#include "output.h"
#include "piece_reader.h"
#include "unit_counts.h"

namespace wendlet::cli {

struct Charset {
    std::string name;
    // From the terminal to name when encoding, back when decoding.
    CharsetConverter converter;
};

// Nothing when the name is not a charset known here. recode converts
// from name, as decode does.
std::optional<Charset> open_charset(const std::string& name, Mode mode);

struct Charsets {
    // Tried in turn for each unit, the first that converts all of it chosen;
    // empty: the bytes go through as they are.
    std::vector<Charset> tried;
    // recode's target, from UTF-8; absent when that is UTF-8 itself.
    std::optional<Charset> target;
};

// From best to worst, so that the worst of several is their maximum.
enum class Outcome {
    converted,
    // Some of the input failed to decode and went out unchanged.
    partly_converted,
    // Some text did not convert to or from the charset; nothing of the whole
    // input, or of the line, may go out.
    withheld,
};

// The lines of a run with --lines, and those of them that failed. Plain
// encoding, which no line fails, sweeps whole blocks and counts none.
struct LineCount {
    std::uint64_t total = 0;
    std::uint64_t failed = 0;
};

// Which of a whole input's passes through a charset a run of the filter makes.
enum class WholePass {
    // The only one: no charset, or line by line, where each line gets both.
    only,
    // The first, to nowhere, which learns whether and how the input converts.
    check,
    // The second, of an input that the first found to decode.
    write,
};

class Filter {
public:
    using Report = std::function<void(std::string_view)>;

    // charsets: tried in turn for each piece, or none; target: recode's,
    // or null. block_size: the input's block, the longest part a piece
    // comes in. counts, when not null, gets each piece's outcome.
    Filter(Mode mode, std::span<Charset> charsets, Charset* target, bool by_line, std::size_t block_size, Report report,
           UnitCounts* counts = nullptr, WholePass pass = WholePass::only, const Dialect& dialect = {});

    // Converts the rest of input into out and reports every failure; stops
    // at the first failure that withholds the result.
    Outcome run(Input& input, Output& out);
    const LineCount& lines() const { return lines_; }
    // After a run of recode that withheld its unit: the unit decoded, and
    // failed only because the target lacks a character of its text.
    bool target_lacked() const { return target_lacked_; }

private:
    // One piece: the whole input, or the content of a line (line_number from 1).
    Outcome convert(Input& input, std::uint64_t line_number, Output& out);
    // A line through the charsets: converted to nowhere first with each in
    // turn, until one converts it, so that one that none converts can go
    // out unchanged.
    Outcome convert_checked(Input& input, std::uint64_t line_number, Output& out);
    // One charset's try at the line, to nowhere; its reports held back
    // until it is known whether they are the line's. decodes_from: where
    // the line starts, once it is known to decode, which need not be
    // checked again.
    Outcome try_charset(std::size_t k, Input& input, std::uint64_t line_number,
                        std::optional<std::uint64_t> decodes_from = std::nullopt);
    // The lines that lie whole in the block, encoded in one call with their
    // breaks kept: line by line, the codec's per-call cost outweighs a short
    // line's encoding. A line with a CR of its own goes line by line.
    void encode_whole_lines(Input& input, Output& out);
    // The same through the first charset, where it converts and encodes in
    // one pass, up to a line that it does not convert: that line goes line
    // by line, through every charset. Returns how many lines it encoded.
    std::uint64_t encode_whole_lines_through_charset(Input& input, Output& out);
    // The same for decoding, unless a line of them fails or an escape is cut
    // by a line's end: those lines then go line by line. Returns how many
    // lines it decoded.
    // The lines that lie whole at the start of the block, unless a sweep
    // left them to go line by line; empty when there are none.
    std::string_view lines_to_sweep(Input& input) const;
    std::uint64_t decode_whole_lines(Input& input, Output& out);
    // The lines that lie whole in the block through the charsets: decoded in
    // one call and converted in one call by the first charset, where it
    // converts lines alike; a line that it does not convert goes through the
    // charsets alone, with the messages and the outcome the line would have
    // line by line. overall takes the worst outcome. Returns how many lines
    // it took, none where they do not decode alike whole or a line of them
    // does not decode: those lines then go line by line.
    std::uint64_t decode_lines_through_charsets(Input& input, std::uint64_t first_line, Output& out, Outcome& overall);
    // The lines at the start of lines that the first charset decodes and
    // converts in one pass, where it can, into out: all up to the line where
    // it stops, which goes the slower way with the rest. Returns how many.
    std::uint64_t unescape_whole_lines(std::string_view lines, Input& input, Output& out);
    // decode_lines_through_charsets by decoding lines first, then converting them.
    std::uint64_t decode_decoded_lines(std::string_view lines, Input& input, std::uint64_t first_line, Output& out,
                                       Outcome& overall);
    // Decodes lines in one call into swept_, unless they do not decode as
    // each would alone; count: how many they are.
    std::optional<std::string_view> decoded_alike(std::string_view lines, std::size_t count);
    // One line, with its break, as it stands and decoded, through the
    // charsets in turn.
    Outcome convert_line_alone(std::string_view line, std::string_view decoded, std::uint64_t line_number,
                               Output& out);
    // recode's lines that lie whole in the block, each recoded from the
    // first charset that recodes it, as line by line but without a pass
    // over it for each try; a line that none recodes, and every line of a
    // block where a line does not decode, go line by line. Returns how many
    // lines it took.
    std::uint64_t recode_whole_lines(Input& input, Output& out);
    // lines is whole lines that decode alike, with no escape that fails.
    bool lines_all_decode(std::string_view lines);
    // Which charset of the list a line's content goes through, as a list
    // chooses, its result in recoded; nothing when none recodes it.
    std::optional<std::size_t> first_recoding(std::string_view content, std::string_view& recoded);
    Outcome encode(Input& input, std::uint64_t line_number, Output& out);
    Outcome decode(Input& input, std::uint64_t line_number, Output& out);
    // Goes through the piece, writing nothing out, to learn whether it decodes.
    std::optional<DecodeFailure> first_decode_failure(Input& input);
    // Decodes the piece and converts it from the charset to nowhere in one
    // go: a decode failure anywhere wins, as the piece then goes out
    // unchanged, so after a conversion failure the rest is only checked.
    Outcome check_decoding(Input& input, std::uint64_t line_number);
    // The second pass of decode or recode, over a piece known to decode.
    Outcome known_good(Input& input, std::uint64_t start, std::uint64_t line_number, Output& out);
    Outcome decode_known_good(Input& input, std::uint64_t start, std::uint64_t line_number, Output& out);
    Outcome recode_known_good(Input& input, std::uint64_t line_number, Output& out);
    void count(Outcome outcome, std::uint64_t units = 1);
    // Where the escape (or byte) that gave the piece's decoded byte at decoded_offset starts.
    std::uint64_t encoded_offset(Input& input, std::uint64_t start, std::uint64_t decoded_offset);
    void copy_piece(Input& input, Output& out);
    // Text through the charset into out, encoded, or where out discards only checked.
    std::optional<ConversionFailure> encode_through_charset(std::string_view text, bool last, Output& out);
    void encode_part(std::string_view bytes, Output& out) const;
    void encode_part(std::string_view bytes, Output& out, const EncodeRules& rules) const;
    void report(std::uint64_t line_number, std::string_view text);

    Mode mode_;
    std::span<Charset> charsets_;
    // The one being tried, or chosen; null without charsets.
    Charset* charset_;
    std::size_t chosen_ = 0;
    Charset* target_;
    bool by_line_;
    WholePass pass_;
    Report report_;
    LineCount lines_;
    UnitCounts* counts_;
    // A try's reports, while a charset is tried.
    bool holding_reports_ = false;
    std::vector<Text> held_reports_;
    // Each tried charset's report for the line that none converts.
    std::vector<Text> failures_;
    // recode: the try's unit decoded, and the target lacks a character of
    // its text; each such try's report, by the charset's place in the list.
    bool target_lacked_ = false;
    std::vector<Text> lacking_reports_;
    EncodeRules encoding_;
    // Line breaks too written as they are, for whole lines encoded at once.
    EncodeRules encoding_lines_;
    DecodeRules decoding_;
    // Where the first pass writes: set only for lines, or a whole check, through a charset.
    std::optional<Output> discard_;
    // Decoded bytes on their way to the charset or to nowhere; one part's worth.
    Text scratch_;
    // Text through the charset, on its way to the codec or the output.
    Text converted_;
    // Where the lines that decode_whole_lines left to go line by line end.
    std::uint64_t line_by_line_until_ = 0;
    // decode --lines through a first charset that converts lines alike.
    bool sweeps_charset_lines_ = false;
    // Lines of a block decoded, and one line converted on its own.
    Text swept_;
    Text line_converted_;
    // The text of a line alone that a list chose, while later charsets are tried.
    Text line_chosen_;
    // recode --lines, and a line's recoding while it is tried.
    bool sweeps_recode_lines_ = false;
    Output recoded_{Output::kKeep, 256};
};

}  // namespace wendlet::cli
