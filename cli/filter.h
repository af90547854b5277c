// The conversion itself: the whole input, or each line on its own, through
// the codec and, when asked, the charset on the far side of the terminal;
// streamed through blocks, so that memory does not grow with the input.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "charset.h"
#include "input.h"
#include "mode.h"
#include "output.h"
#include "piece_reader.h"

namespace wendlet::cli {

struct Charset {
    std::string name;
    // From the terminal to name when encoding, back when decoding.
    CharsetConverter converter;
};

// Nothing when the name is not a charset known here.
std::optional<Charset> open_charset(const std::string& name, Mode mode);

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

class Filter {
public:
    using Report = std::function<void(std::string_view)>;

    // charset may be null: the bytes go through as they are. block_size: the
    // input's block, the longest part a piece comes in.
    Filter(Mode mode, Charset* charset, bool by_line, std::size_t block_size, Report report);

    // Converts the rest of input into out and reports every failure; stops
    // at the first failure that withholds the result.
    Outcome run(Input& input, Output& out);
    const LineCount& lines() const { return lines_; }

private:
    // One piece: the whole input, or the content of a line (line_number from 1).
    Outcome convert(Input& input, std::uint64_t line_number, Output& out);
    // A line through the charset: converted to nowhere first, so that one
    // that does not convert can go out unchanged.
    Outcome convert_checked(Input& input, std::uint64_t line_number, Output& out);
    // The lines that lie whole in the block, encoded in one call: line by
    // line, the codec's per-call cost outweighs a short line's encoding.
    void encode_whole_lines(Input& input, Output& out);
    // The same for decoding, unless a line of them fails or an escape is cut
    // by a line's end: those lines then go line by line. Returns how many
    // lines it decoded.
    std::uint64_t decode_whole_lines(Input& input, Output& out);
    Outcome encode(Input& input, std::uint64_t line_number, Output& out);
    Outcome decode(Input& input, std::uint64_t line_number, Output& out);
    // Goes through the piece, writing nothing out, to learn whether it decodes.
    std::optional<DecodeFailure> first_decode_failure(Input& input);
    Outcome decode_known_good(Input& input, std::uint64_t start, std::uint64_t line_number, Output& out);
    // Where the escape (or byte) that gave the piece's decoded byte at decoded_offset starts.
    std::uint64_t encoded_offset(Input& input, std::uint64_t start, std::uint64_t decoded_offset);
    void copy_piece(Input& input, Output& out);
    void encode_part(std::string_view bytes, Output& out) const;
    void report(std::uint64_t line_number, std::string_view text) const;

    Mode mode_;
    Charset* charset_;
    bool by_line_;
    Report report_;
    LineCount lines_;
    // Where convert_checked's first pass writes: set only for lines through a charset.
    std::optional<Output> discard_;
    // Decoded bytes on their way to the charset or to nowhere; one part's worth.
    Text scratch_;
    // Text through the charset, on its way to the codec or the output.
    Text converted_;
    // Where the lines that decode_whole_lines left to go line by line end.
    std::uint64_t line_by_line_until_ = 0;
};

}  // namespace wendlet::cli
