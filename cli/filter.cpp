#include "filter.h"

#include <algorithm>

#include "lines.h"
#include "reports.h"
#include "terminal.h"

namespace wendlet::cli {
namespace {

// Where in a well-formed encoded text the byte at decoded_offset of its
// decoded form comes from: an escape stands for one byte.
std::size_t encoded_offset(std::string_view encoded, std::size_t decoded_offset) {
    std::size_t at = 0;
    for (std::size_t k = 0; k < decoded_offset; ++k) at += encoded[at] == '%' ? 3 : 1;
    return at;
}

// Encoding goes byte by byte, so a long text can be encoded block by block
// and never be held whole at three times its size.
constexpr std::size_t kEncodeBlock = 1 << 20;

void append_encoded(std::string_view text, Output& out) {
    for (; !text.empty(); text.remove_prefix(std::min(text.size(), kEncodeBlock))) {
        out.append(url_encode(text.substr(0, kEncodeBlock)));
    }
}

}  // namespace

std::optional<Charset> open_charset(const std::string& name, Mode mode) {
    auto converter = mode == Mode::encode ? CharsetConverter::open(kTerminalCharset, name)
                                          : CharsetConverter::open(name, kTerminalCharset);
    if (!converter) return std::nullopt;
    return Charset{name, std::move(*converter)};
}

Outcome Filter::run(std::string_view input, bool by_line, Output& out) {
    if (!by_line) return convert(input, 0, out);
    Outcome overall = Outcome::converted;
    LineSplitter lines(input);
    std::size_t line_number = 0;
    while (auto line = lines.next()) {
        Outcome outcome = convert(line->content, ++line_number, out);
        if (outcome == Outcome::withheld) return outcome;
        overall = std::max(overall, outcome);
        out.append(line->line_break);
    }
    return overall;
}

Outcome Filter::convert(std::string_view piece, std::size_t line_number, Output& out) {
    return mode_ == Mode::encode ? encode(piece, line_number, out) : decode(piece, line_number, out);
}

Outcome Filter::encode(std::string_view piece, std::size_t line_number, Output& out) {
    if (!charset_) {
        append_encoded(piece, out);
        return Outcome::converted;
    }
    auto converted = charset_->converter.convert(piece);
    if (!converted) {
        report(line_number, unencodable_report(converted.error(), charset_->name));
        return Outcome::withheld;
    }
    append_encoded(*converted, out);
    return Outcome::converted;
}

Outcome Filter::decode(std::string_view piece, std::size_t line_number, Output& out) {
    Text decoded;
    try {
        decoded = url_decode(piece);
    } catch (const DecodeFailure& failure) {
        report(line_number, decode_failure_report(failure));
        out.append(piece);
        return Outcome::partly_converted;
    }
    if (!charset_) {
        out.append(decoded);
        return Outcome::converted;
    }
    auto converted = charset_->converter.convert(decoded);
    if (!converted) {
        const ConversionFailure& failure = converted.error();
        report(line_number, undecodable_report(failure, charset_->name, encoded_offset(piece, failure.offset)));
        return Outcome::withheld;
    }
    out.append(*converted);
    return Outcome::converted;
}

void Filter::report(std::size_t line_number, std::string_view text) const {
    report_(line_number == 0 ? Text(text) : on_line(line_number, text));
}

}  // namespace wendlet::cli
