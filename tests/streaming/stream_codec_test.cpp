#include "stream_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "url_codec.h"

using namespace std::string_literals;

namespace {

struct Failed {
    std::size_t offset;
    std::string message;
    bool operator==(const Failed&) const = default;
};
using Result = std::variant<std::string, Failed>;

std::ostream& operator<<(std::ostream& os, const Result& result) {
    if (auto* text = std::get_if<std::string>(&result)) return os << "decoded \"" << *text << '"';
    const auto& failed = std::get<Failed>(result);
    return os << "failed at " << failed.offset << ": " << failed.message;
}

Result whole(const std::string& text, const wendlet::DecodeRules& rules = wendlet::kFormDecoding) {
    try {
        return wendlet::url_decode(text, rules);
    } catch (const wendlet::DecodeFailure& failure) {
        return Failed{failure.offset(), failure.message()};
    }
}

enum class Pass { decode, check };

// Each piece copied to a heap buffer of its exact size, so that a read past
// a piece's end shows under the sanitizers. A check gives the text itself
// where decoding would succeed.
Result in_pieces(const std::string& text, const std::vector<std::size_t>& cuts, Pass pass = Pass::decode,
                 const wendlet::DecodeRules& rules = wendlet::kFormDecoding) {
    wendlet::StreamDecoder decoder(rules);
    std::string out(text.size() + 2, '\0');
    char* end = out.data();
    try {
        std::size_t from = 0;
        for (std::size_t cut : cuts) {
            std::vector<char> piece(text.begin() + from, text.begin() + cut);
            if (pass == Pass::check) decoder.check({piece.data(), piece.size()}, out.data());
            else end = decoder.decode({piece.data(), piece.size()}, end);
            from = cut;
        }
        std::vector<char> last(text.begin() + from, text.end());
        if (pass == Pass::check) {
            decoder.check({last.data(), last.size()}, out.data());
            decoder.finish(out.data());
            return text;
        }
        end = decoder.finish(decoder.decode({last.data(), last.size()}, end));
    } catch (const wendlet::DecodeFailure& failure) {
        return Failed{failure.offset(), failure.message()};
    }
    out.resize(end - out.data());
    return out;
}

// Long enough for the vector loops: an escape, good or bad, at each place
// of a run of them.
std::vector<std::string> long_texts() {
    std::vector<std::string> texts;
    for (const std::string& odd : {"%zz"s, "%4\0"s, "%%"s, "%A"s, "%\0"s, "%g1"s}) {
        for (std::size_t at = 0; at <= 140; at += at < 60 || at > 120 ? 1 : 13) {
            std::string text = std::string(at, 'a') + "%41%4f+" + std::string(140 - at, 'b');
            texts.push_back(text.insert(at, odd));
        }
    }
    return texts;
}

// Escapes whole, cut short at the end, and failing in every way near the
// place where a piece ends, with the zero byte that ends a number text.
const std::string kTexts[] = {
    "", "a+b%26c", "%41%42%43", "%4", "%", "x%", "%%", "%%%", "%%41", "%4%", "%4%41", "%a%41", "a%zz",
    "%41%G1", "%\0"s, "%4\0z"s, "%\0%41"s, "ab%4\0"s, "%2B%2541", "+%E4%B8%AD+%zz%41", "%%%%%%%%", "%A%B%C",
};

TEST(StreamDecoder, EveryCutGivesWhatTheWholeTextGives) {
    for (const std::string& text : kTexts) {
        Result expected = whole(text);
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            SCOPED_TRACE("\"" + text + "\" cut at " + std::to_string(cut));
            EXPECT_EQ(in_pieces(text, {cut}), expected);
        }
        for (std::size_t first = 0; first <= text.size(); ++first) {
            for (std::size_t second = first; second <= text.size(); ++second) {
                SCOPED_TRACE("\"" + text + "\" cut at " + std::to_string(first) + " and " + std::to_string(second));
                EXPECT_EQ(in_pieces(text, {first, second}), expected);
            }
        }
        std::vector<std::size_t> every_byte;
        for (std::size_t cut = 0; cut <= text.size(); ++cut) every_byte.push_back(cut);
        EXPECT_EQ(in_pieces(text, every_byte), expected) << "\"" << text << "\" byte by byte";
    }
}

// Leniently a "%" before a cut may be copied or may start an escape, and
// with RFC 3986 an escape cut short at the end fails: the pieces must agree.
TEST(StreamDecoder, EveryCutGivesWhatTheWholeTextGivesInTheOtherDialects) {
    wendlet::Dialect rfc3986, lenient, lenient_rfc3986;
    rfc3986.rfc3986 = lenient_rfc3986.rfc3986 = true;
    lenient.lenient = lenient_rfc3986.lenient = true;
    for (const wendlet::Dialect& dialect : {rfc3986, lenient, lenient_rfc3986}) {
        wendlet::DecodeRules rules(dialect);
        auto agree = [&](const std::string& text, const std::vector<std::size_t>& cuts) {
            Result expected = whole(text, rules);
            SCOPED_TRACE("\"" + text + "\" cut at " + std::to_string(cuts.front()) + " and " + std::to_string(cuts.back()));
            EXPECT_EQ(in_pieces(text, cuts, Pass::decode, rules), expected);
            EXPECT_EQ(in_pieces(text, cuts, Pass::check, rules),
                      std::holds_alternative<Failed>(expected) ? expected : Result(text));
        };
        for (const std::string& text : kTexts)
            for (std::size_t first = 0; first <= text.size(); ++first)
                for (std::size_t second = first; second <= text.size(); ++second) agree(text, {first, second});
        for (const std::string& text : long_texts())
            for (std::size_t cut = 0; cut <= text.size(); ++cut) agree(text, {cut});
    }
}

TEST(StreamDecoder, CheckFindsWhatDecodingFinds) {
    std::vector<std::string> texts(std::begin(kTexts), std::end(kTexts));
    for (const std::string& text : long_texts()) texts.push_back(text);
    for (const std::string& text : texts) {
        Result decoded = whole(text);
        Result expected = std::holds_alternative<Failed>(decoded) ? decoded : Result(text);
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            SCOPED_TRACE("\"" + text + "\" cut at " + std::to_string(cut));
            EXPECT_EQ(in_pieces(text, {cut}, Pass::check), expected);
            EXPECT_EQ(in_pieces(text, {cut}), decoded);
        }
    }
}

// Every byte value as an escape's first and as its second digit, in texts long
// enough for the vector look at the escapes: bytes 0x10 to 0x19, which the
// look once took for the digits 0 to 9, must fail it as they fail decoding.
TEST(StreamDecoder, CheckTakesForADigitWhatDecodingTakes) {
    for (int byte = 0; byte < 256; ++byte) {
        const std::string escapes[] = {"%4"s + char(byte), "%"s + char(byte) + "4"};
        for (const std::string& escape : escapes) {
            for (std::size_t at : {0, 62, 100}) {
                std::string text = std::string(at, 'a') + escape + std::string(200, 'b');
                Result decoded = whole(text);
                SCOPED_TRACE("byte " + std::to_string(byte) + " in the escape at " + std::to_string(at));
                EXPECT_EQ(in_pieces(text, {}, Pass::check), std::holds_alternative<Failed>(decoded) ? decoded : Result(text));
            }
        }
    }
}

TEST(StreamDecoder, FailureOffsetsCountFromTheStartOfTheText) {
    std::string text = std::string(1000, 'a') + "%4" + "%zz";
    EXPECT_EQ(in_pieces(text, {500, 1001, 1002}), Result(Failed{1000, "'$4%' is not a valid integer value"}));
}

TEST(StreamEncoder, PiecesEncodeAsTheWholeText) {
    std::string text = "a b&c\0\xA4\xA4 %+"s;
    std::string out(wendlet::encoded_size_bound(text.size()), '\0');
    char* end = out.data();
    for (std::size_t at = 0; at < text.size(); at += 3) end = wendlet::encode_into(std::string_view(text).substr(at, 3), end);
    out.resize(end - out.data());
    EXPECT_EQ(out, wendlet::url_encode(text));
}

}  // namespace
