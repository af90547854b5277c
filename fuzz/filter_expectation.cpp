#include "filter_expectation.h"

#include <algorithm>
#include <optional>
#include <string>

#include "dialect_rules.h"
#include "reports.h"

namespace {

using wendlet::Text;
using wendlet::cli::ConversionFailure;
using wendlet::cli::Outcome;

struct Piece {
    std::string_view content;
    std::string_view line_break;
};

// Lines end at a LF, and a CR right before it belongs to the break; the last
// line may have no break, and then any CR at its end is content.
std::vector<Piece> lines_of(std::string_view input) {
    std::vector<Piece> lines;
    for (std::size_t at = 0; at < input.size();) {
        std::size_t feed = input.find('\n', at);
        if (feed == std::string_view::npos) {
            lines.push_back({input.substr(at), ""});
            break;
        }
        std::size_t end = feed > at && input[feed - 1] == '\r' ? feed - 1 : feed;
        lines.push_back({input.substr(at, end - at), input.substr(end, feed + 1 - end)});
        at = feed + 1;
    }
    return lines;
}

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Whether a "%" at at of text begins an escape: known to decode, or
// leniently only before two hexadecimal digits.
bool escape_at(std::string_view text, std::size_t at, bool lenient) {
    if (text[at] != '%') return false;
    return !lenient || (at + 2 < text.size() && is_hex_digit(text[at + 1]) && is_hex_digit(text[at + 2]));
}

// Where, in encoded text that decodes, the escape or byte starts that gave
// the decoded byte at decoded.
std::uint64_t place_in_encoded(std::string_view encoded, std::uint64_t decoded, bool lenient) {
    std::size_t at = 0;
    for (; decoded > 0; --decoded) at += escape_at(encoded, at, lenient) ? 3 : 1;
    return at;
}

// Whether well-formed UTF-8 holds a character of U+E000 to U+F8FF or of the
// planes 15 and 16, read character by character.
bool holds_private_use(std::string_view utf8) {
    for (std::size_t at = 0; at < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[at]);
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) c = c << 6 | (static_cast<unsigned char>(utf8[at + k]) & 0x3F);
        if ((c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000) return true;
        at += length;
    }
    return false;
}

// A run of escapes: where it starts and ends in its unit, the bytes it
// decodes to, and where in the unit each of them stands.
struct EscapeRun {
    std::size_t at;
    std::size_t end;
    Text bytes;
    std::vector<std::size_t> places;
};

bool trail_converts(char lead, char trail, const ExpectedCharsets::Named& charset) {
    const char code[] = {lead, trail};
    return std::holds_alternative<Text>(charset.conversion->convert(std::string_view(code, 2)));
}

// Text that decodes: each escape is "%" and the (up to) two bytes after it,
// whose digits end early at a zero byte. In a charset of lead and trail
// bytes, a byte that is no escape joins the run when the run's bytes end on
// a lead byte, as that code's trail, where the two convert.
std::vector<EscapeRun> escape_runs(std::string_view text, bool lenient, const ExpectedCharsets::Named& charset) {
    std::vector<EscapeRun> runs;
    bool in_run = false;
    // The run's bytes, read as the charset's codes, end on a lead byte.
    bool after_lead = false;
    for (std::size_t at = 0; at < text.size();) {
        if (!escape_at(text, at, lenient)) {
            if (in_run && after_lead && trail_converts(runs.back().bytes.back(), text[at], charset)) {
                runs.back().bytes += text[at];
                runs.back().places.push_back(at);
                runs.back().end = ++at;
                after_lead = false;
                continue;
            }
            in_run = false;
            ++at;
            continue;
        }
        if (!in_run) runs.push_back({at, at, "", {}});
        in_run = true;
        std::size_t end = std::min(at + 3, text.size());
        std::string_view digits = text.substr(at + 1, end - at - 1);
        digits = digits.substr(0, digits.find('\0'));
        auto byte = static_cast<char>(std::stoi(std::string(digits), nullptr, 16));
        runs.back().bytes += byte;
        runs.back().places.push_back(at);
        runs.back().end = end;
        after_lead = charset.pairs && !after_lead && charset.conversion->incomplete(std::string_view(&byte, 1));
        at = end;
    }
    return runs;
}

Text every_byte_escaped(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    Text escaped;
    for (unsigned char byte : bytes) escaped += {'%', kHex[byte >> 4], kHex[byte & 15]};
    return escaped;
}

class Expectation {
public:
    Expectation(const wendlet::cli::Options& options, const ExpectedCharsets& charsets)
        : options_(options), charsets_(charsets), encoding_(options.dialect), decoding_(options.dialect) {}

    FilterResult of(std::string_view input) {
        std::vector<Piece> pieces = options_.by_line ? lines_of(input) : std::vector<Piece>{{input, ""}};
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            line_prefix_ = options_.by_line ? "line " + std::to_string(k + 1) + ": " : "";
            Outcome outcome = options_.mode == wendlet::cli::Mode::encode ? encode(pieces[k].content, k == 0)
                              : options_.mode == wendlet::cli::Mode::decode ? decode(pieces[k].content)
                                                                            : recode(pieces[k].content);
            if (outcome == Outcome::withheld) {
                // Nothing goes out, but what was reported so far stays reported.
                if (!options_.by_line) return {"", outcome, std::move(result_.reports)};
                // A line that does not convert goes out unchanged.
                result_.out += pieces[k].content;
                outcome = Outcome::partly_converted;
            }
            result_.outcome = std::max(result_.outcome, outcome);
            result_.out += pieces[k].line_break;
        }
        return std::move(result_);
    }

private:
    Outcome encode(std::string_view content, bool at_input_start) {
        Text text(content);
        if (!charsets_.tried.empty()) {
            // A byte order mark at the input's start is no text; offsets still count it.
            std::size_t mark = at_input_start && content.starts_with("\xEF\xBB\xBF") ? 3 : 0;
            std::vector<Text> failures;
            for (const auto& charset : charsets_.tried) {
                auto converted = charset.conversion->convert(content.substr(mark));
                if (auto* failure = std::get_if<ConversionFailure>(&converted)) {
                    failure->offset += mark;
                    failures.push_back(wendlet::cli::unencodable_report(*failure, charset.name));
                    continue;
                }
                result_.out += wendlet::url_encode(std::get<Text>(converted), encoding_);
                return Outcome::converted;
            }
            report(wendlet::cli::none_converts_report(failures));
            return Outcome::withheld;
        }
        result_.out += wendlet::url_encode(text, encoding_);
        return Outcome::converted;
    }

    // Whether content decodes; if not, it goes out unchanged with its report.
    bool decodes(std::string_view content, Text& decoded) {
        try {
            decoded = wendlet::url_decode(content, decoding_);
            return true;
        } catch (const wendlet::DecodeFailure& failure) {
            report(wendlet::cli::decode_failure_report(failure));
            result_.out += content;
            return false;
        }
    }

    Outcome recode(std::string_view content) {
        Text decoded;
        if (!decodes(content, decoded)) return Outcome::partly_converted;
        std::vector<Text> failures;
        std::optional<Text> first_with_private_use;
        for (const auto& charset : charsets_.tried) {
            std::vector<EscapeRun> runs = escape_runs(content, options_.dialect.lenient, charset);
            std::optional<Text> failure;
            for (const EscapeRun& run : runs) {
                failure = run_failure(run, charset);
                if (failure) break;
            }
            if (failure) {
                failures.push_back(*failure);
                continue;
            }
            // Each run's escapes again, the bytes between them as they are.
            Text whole;
            bool private_use = false;
            std::size_t next_run = 0;
            for (std::size_t at = 0; at < content.size();) {
                if (next_run < runs.size() && runs[next_run].at == at) {
                    Text converted = std::get<Text>(charset.conversion->convert(runs[next_run].bytes));
                    private_use = private_use || holds_private_use(converted);
                    if (charsets_.target.conversion)
                        converted = std::get<Text>(charsets_.target.conversion->convert(converted));
                    whole += every_byte_escaped(converted);
                    at = runs[next_run].end;
                    ++next_run;
                } else {
                    whole += content[at++];
                }
            }
            if (private_use) {
                if (!first_with_private_use) first_with_private_use = std::move(whole);
                continue;
            }
            result_.out += whole;
            return Outcome::converted;
        }
        return taken_with_private_use(first_with_private_use, failures);
    }

    // A unit that no charset converts without private use: the first that
    // converts it at all, or, where none does, its failures.
    Outcome taken_with_private_use(const std::optional<Text>& first_with_private_use, const std::vector<Text>& failures) {
        if (first_with_private_use) {
            result_.out += *first_with_private_use;
            return Outcome::converted;
        }
        report(wendlet::cli::none_converts_report(failures));
        return Outcome::withheld;
    }

    // The report of the run's first failure: in the escapes' charset, or,
    // before it, in the target for what converted up to there.
    std::optional<Text> run_failure(const EscapeRun& run, const ExpectedCharsets::Named& charset) {
        auto converted = charset.conversion->convert(run.bytes);
        auto* failure = std::get_if<ConversionFailure>(&converted);
        std::string_view converts = std::string_view(run.bytes).substr(0, failure ? failure->offset : run.bytes.size());
        Text before = failure ? std::get<Text>(charset.conversion->convert(converts)) : std::get<Text>(converted);
        if (charsets_.target.conversion) {
            auto retargeted = charsets_.target.conversion->convert(before);
            if (auto* unfit = std::get_if<ConversionFailure>(&retargeted))
                return wendlet::cli::unrecodable_report(*unfit, charsets_.target.name, run.at);
        }
        if (failure) return wendlet::cli::undecodable_report(*failure, charset.name, run.places[failure->offset]);
        return std::nullopt;
    }

    Outcome decode(std::string_view content) {
        Text decoded;
        if (!decodes(content, decoded)) return Outcome::partly_converted;
        if (charsets_.tried.empty()) {
            result_.out += decoded;
            return Outcome::converted;
        }
        std::vector<Text> failures;
        std::optional<Text> first_with_private_use;
        for (const auto& charset : charsets_.tried) {
            auto converted = charset.conversion->convert(decoded);
            if (auto* failure = std::get_if<ConversionFailure>(&converted)) {
                std::uint64_t at = place_in_encoded(content, failure->offset, options_.dialect.lenient);
                failures.push_back(wendlet::cli::undecodable_report(*failure, charset.name, at));
                continue;
            }
            Text& text = std::get<Text>(converted);
            if (holds_private_use(text)) {
                if (!first_with_private_use) first_with_private_use = std::move(text);
                continue;
            }
            result_.out += text;
            return Outcome::converted;
        }
        return taken_with_private_use(first_with_private_use, failures);
    }

    void report(const Text& text) { result_.reports.push_back(line_prefix_ + text); }

    const wendlet::cli::Options& options_;
    const ExpectedCharsets& charsets_;
    // The codec's whole conversions in the dialect, which the codec's own
    // fuzz target holds to references of their own.
    wendlet::EncodeRules encoding_;
    wendlet::DecodeRules decoding_;
    Text line_prefix_;
    FilterResult result_{"", Outcome::converted, {}};
};

}  // namespace

FilterResult expected_result(const wendlet::cli::Options& options, const ExpectedCharsets& charsets,
                             std::string_view input) {
    return Expectation(options, charsets).of(input);
}
