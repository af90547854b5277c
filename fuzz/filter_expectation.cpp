#include "filter_expectation.h"

#include <algorithm>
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

// Where, in encoded text that decodes, the escape or byte starts that gave
// the decoded byte at decoded; leniently a "%" not before two hexadecimal
// digits stands for itself.
std::uint64_t place_in_encoded(std::string_view encoded, std::uint64_t decoded, bool lenient) {
    std::size_t at = 0;
    for (; decoded > 0; --decoded) {
        bool escape = encoded[at] == '%' &&
                      (!lenient || (at + 2 < encoded.size() && is_hex_digit(encoded[at + 1]) && is_hex_digit(encoded[at + 2])));
        at += escape ? 3 : 1;
    }
    return at;
}

class Expectation {
public:
    Expectation(const wendlet::cli::Options& options, WholeConversion* charset)
        : options_(options), charset_(charset), encoding_(options.dialect), decoding_(options.dialect) {}

    FilterResult of(std::string_view input) {
        std::vector<Piece> pieces = options_.by_line ? lines_of(input) : std::vector<Piece>{{input, ""}};
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            line_prefix_ = options_.by_line ? "line " + std::to_string(k + 1) + ": " : "";
            Outcome outcome = options_.mode == wendlet::cli::Mode::encode ? encode(pieces[k].content)
                                                                          : decode(pieces[k].content);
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
    Outcome encode(std::string_view content) {
        Text text(content);
        if (charset_) {
            auto converted = charset_->convert(content);
            if (auto* failure = std::get_if<ConversionFailure>(&converted)) {
                report(wendlet::cli::unencodable_report(*failure, *options_.charset));
                return Outcome::withheld;
            }
            text = std::get<Text>(std::move(converted));
        }
        result_.out += wendlet::url_encode(text, encoding_);
        return Outcome::converted;
    }

    Outcome decode(std::string_view content) {
        Text decoded;
        try {
            decoded = wendlet::url_decode(content, decoding_);
        } catch (const wendlet::DecodeFailure& failure) {
            report(wendlet::cli::decode_failure_report(failure));
            result_.out += content;
            return Outcome::partly_converted;
        }
        if (charset_) {
            auto converted = charset_->convert(decoded);
            if (auto* failure = std::get_if<ConversionFailure>(&converted)) {
                std::uint64_t at = place_in_encoded(content, failure->offset, options_.dialect.lenient);
                report(wendlet::cli::undecodable_report(*failure, *options_.charset, at));
                return Outcome::withheld;
            }
            decoded = std::get<Text>(std::move(converted));
        }
        result_.out += decoded;
        return Outcome::converted;
    }

    void report(const Text& text) { result_.reports.push_back(line_prefix_ + text); }

    const wendlet::cli::Options& options_;
    WholeConversion* charset_;
    // The codec's whole conversions in the dialect, which the codec's own
    // fuzz target holds to references of their own.
    wendlet::EncodeRules encoding_;
    wendlet::DecodeRules decoding_;
    Text line_prefix_;
    FilterResult result_{"", Outcome::converted, {}};
};

}  // namespace

FilterResult expected_result(const wendlet::cli::Options& options, WholeConversion* charset, std::string_view input) {
    return Expectation(options, charset).of(input);
}
