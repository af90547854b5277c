/*
 * Runs the encoder and decoder of every available kernel under different dialects and compares the
 * results with written tables, with a byte-by-byte model or with the scalar kernel. Small builders
 * make a Dialect, the fixture turns it into EncodeRules or DecodeRules, and the kernel works
 * between two buffers that end at an inaccessible page. A failed decode comes back as text, so
 * successes and failures go through the same comparisons. The last tests leave the kernels and
 * check which sets EncodeRules refuses and what the public functions do when no rules are given.
 */
#include "dialect_rules.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

#include "kernels.h"
#include "page_end_buffer.h"
#include "url_codec.h"

using namespace std::string_literals;
using wendlet::DecodeFailure;
using wendlet::DecodeRules;
using wendlet::Dialect;
using wendlet::EncodeRules;
using wendlet::Text;
using wendlet::detail::Kernels;

namespace {

Dialect form() { return {}; }

Dialect rfc3986() {
    Dialect dialect;
    dialect.rfc3986 = true;
    return dialect;
}

// Malformed escapes are copied as they stand instead of failing. The flag passed in still decides
// how "+" reads: a space without it, a plain "+" with it.
Dialect lenient(bool rfc = false) {
    Dialect dialect;
    dialect.rfc3986 = rfc;
    dialect.lenient = true;
    return dialect;
}

// The cast matters for marks above 0x7F, which a signed char would hold as negative numbers.
Dialect keeping(std::string_view marks, bool rfc = false) {
    Dialect dialect;
    dialect.rfc3986 = rfc;
    for (char c : marks) dialect.kept.add(static_cast<unsigned char>(c));
    return dialect;
}

// The rule of each dialect, written out byte by byte: what stays and what a
// space becomes.
Text expected_encoding(const Dialect& dialect, std::string_view input) {
    static const char hex[] = "0123456789ABCDEF";
    Text out;
    for (char byte : input) {
        auto c = static_cast<unsigned char>(byte);
        bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        bool marked = dialect.rfc3986 && (c == '-' || c == '.' || c == '_' || c == '~');
        // The space is settled before the kept set is looked at. In the form dialect it becomes
        // "+" in one byte; under rfc3986 it falls through to the escape and becomes "%20".
        if (!dialect.rfc3986 && c == ' ') out += '+';
        else if (alnum || marked || dialect.kept.contains(c)) out += byte;
        else out += {'%', hex[c >> 4], hex[c & 15]};
    }
    return out;
}

// Every kernel through its own buffers, each ending at an inaccessible page.
class DialectKernels : public ::testing::TestWithParam<const Kernels*> {
protected:
    Text encode(const Dialect& dialect, const Text& input) const { return encode(EncodeRules(dialect), input); }

    // Takes finished rules as well, since kept line breaks are set on the rules and not on the
    // Dialect.
    Text encode(const EncodeRules& rules, const Text& input) const {
        const Kernels& kernels = *GetParam();
        PageEndBuffer source(input);
        // An escape turns one byte into three, so each one adds two to the input's size: "a b~" in
        // the form dialect has one escape, "%7E", and comes to 4 + 2 = 6 bytes. A wrong count
        // shows in the check below, or as a fault at the page's end.
        std::size_t size = input.size() + 2 * kernels.escaped_count(rules, source.bytes(), input.size());
        PageEndBuffer target(size + wendlet::detail::kEncodeSlack);
        // The kernel returns the length it wrote, and the text is copied only after it has run.
        // The slack behind that length is not part of the result.
        Text encoded(target.data(), kernels.encode(rules, source.bytes(), input.size(), target.data()));
        EXPECT_EQ(encoded.size(), size) << "the counted size of " << input;
        return encoded;
    }

    // The decoded text, or where and how it fails.
    Text decode(const Dialect& dialect, const Text& input) const {
        DecodeRules rules(dialect);
        // Decoding never lengthens a text: an escape shrinks to one byte and any other byte stays
        // one. The target therefore gets the input's size and no slack.
        PageEndBuffer source(input), target(input.size());
        try {
            return Text(target.data(), GetParam()->decode(rules, source.bytes(), input.size(), target.data()));
        } catch (const DecodeFailure& failure) {
            return "failure at " + std::to_string(failure.offset()) + ": " + failure.message();
        }
    }
};

// For a decoding, output may also be the failure text that decode() builds.
struct Case {
    Dialect dialect;
    Text input;
    Text output;
};

TEST_P(DialectKernels, EncodeByTheirRules) {
    const Case cases[] = {
        {form(), "my file (1).txt", "my+file+%281%29%2Etxt"},
        {rfc3986(), "my file (1).txt", "my%20file%20%281%29.txt"},
        {form(), "-._~+", "%2D%2E%5F%7E%2B"},
        {rfc3986(), "-._~+", "-._~%2B"},
        {rfc3986(), "\xA4\xA4 \x7F", "%A4%A4%20%7F"},
        {keeping("/", true), "/a b/c~", "/a%20b/c~"},
        {keeping("=&"), "q=a b&r=1%", "q=a+b&r=1%25"},
        {keeping("!*'()"), "(it's)!", "(it's)!"},
        {keeping("/"), "a/b.c", "a/b%2Ec"},
    };
    for (const auto& c : cases) EXPECT_EQ(encode(c.dialect, c.input), c.output) << "input: " << c.input;
}

// Each dialect, and sets that keep every mark that can be kept, over every
// byte value at every alignment of the vector blocks.
TEST_P(DialectKernels, EncodeAllByteValuesAtEveryAlignment) {
    Text all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    Text marks;
    // The loop leaves out what EncodeRules refuses to keep: space and 0x7F lie outside its range,
    // letters, digits and "%" are skipped.
    for (unsigned char c = '!'; c < 127; ++c)
        if (!std::isalnum(c) && c != '%') marks += static_cast<char>(c);
    const Dialect dialects[] = {form(), rfc3986(), keeping(marks), keeping(marks, true), keeping("~"), keeping("@", true)};
    for (const Dialect& dialect : dialects) {
        // Three shares no factor with a power of two, so the 24 shifts move the byte values
        // through all 16 offsets of a 16-byte block, for example. The spaces behind them end the
        // text in "+" or in "%20", by dialect.
        for (std::size_t shift = 0; shift < 70; shift += 3) {
            Text text = Text(shift, 'q') + all + Text(shift, ' ');
            EXPECT_EQ(encode(dialect, text), expected_encoding(dialect, text)) << "shift " << shift;
        }
    }
}

// Line breaks kept as they are, in each dialect, wherever they fall in the
// vector blocks and beside the bytes around them in value.
TEST_P(DialectKernels, EncodeWithLineBreaksKept) {
    Text all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    for (const Dialect& dialect : {form(), rfc3986(), keeping("/=&", true)}) {
        // Line breaks need this call of their own, because a Dialect with '\n' in its kept set is
        // refused.
        EncodeRules rules = EncodeRules(dialect).keeping_line_breaks();
        for (std::size_t shift = 0; shift < 70; shift += 5) {
            Text text = Text(shift, 'q') + "\r\n" + all + "\n\n" + Text(shift, ' ') + "\r";
            Text expected;
            // Encoding one byte at a time is enough for the model, since no rule here looks at a
            // byte's neighbours.
            for (char byte : text) expected += byte == '\n' || byte == '\r' ? Text(1, byte) : expected_encoding(dialect, Text(1, byte));
            EXPECT_EQ(encode(rules, text), expected) << "shift " << shift;
        }
    }
}

// The same input under several dialects shows where they part: "%4" at the end is the byte 4 in
// the form dialect, a failure under rfc3986 and plain text when lenient. A failure names the
// escape with "$" in place of "%". The s suffix keeps the zero bytes inside the literals.
TEST_P(DialectKernels, DecodeByTheirRules) {
    const Case cases[] = {
        {form(), "a+b%2B", "a b+"},
        {rfc3986(), "a+b%2B", "a+b+"},
        {lenient(), "a+b", "a b"},
        {lenient(true), "a+b", "a+b"},
        {form(), "ab%4", "ab\x04"},
        {rfc3986(), "ab%4", "failure at 2: '$4' is not a valid integer value"},
        {lenient(), "ab%4", "ab%4"},
        {form(), "%4\0x"s, "\x04x"},
        {rfc3986(), "%4\0x"s, "failure at 0: '$4\0' is not a valid integer value"s},
        {lenient(), "%4\0x"s, "%4\0x"s},
        {rfc3986(), "%zz", "failure at 0: '$zz' is not a valid integer value"},
        {lenient(), "100% sure %E4%B8%AD", "100% sure \xE4\xB8\xAD"},
        {lenient(), "%%41%", "%A%"},
        {lenient(), "%G1+%", "%G1 %"},
        {lenient(true), "%4%4a%", "%4J%"},
        {lenient(), "/s?q=50% off", "/s?q=50% off"},
    };
    for (const auto& c : cases) EXPECT_EQ(decode(c.dialect, c.input), c.output) << "input: " << c.input;
}

// A malformed escape at the start, at the end, before a line break, before
// a zero byte and where each kernel's blocks end, among escapes that decode.
TEST_P(DialectKernels, MeetMalformedEscapesAnywhere) {
    const Text malformed[] = {"%", "%4", "%G1", "%4\0"s, "%4\n", "%\n"};
    for (std::size_t before = 0; before < 140; ++before) {
        Text head;
        // With before = 4 the head is "%41bb%41", which decodes to "AbbA". It holds no "+" and no
        // malformed escape, so its decoding is the same in each dialect used here.
        for (std::size_t k = 0; k < before; ++k) head += k % 3 == 0 ? "%41" : "b";
        Text decoded_head = decode(form(), head);
        for (const Text& bad : malformed) {
            // The longer tail must not begin with a hexadecimal digit: after "%4" that would
            // complete the escape, and the three parts could no longer be decoded separately and
            // joined.
            for (const Text& tail : {""s, "%42%43 tail of the text that spans another block or two"s}) {
                Text text = head + bad + tail;
                Text decoded_tail = decode(lenient(true), tail);
                EXPECT_EQ(decode(lenient(true), text), decoded_head + bad + decoded_tail) << text;
                // At the end of the text or before a zero byte, the form dialect accepts one digit
                // where rfc3986 fails, so the two cannot be compared. Only the offset is checked,
                // as the message changes with the tail. The other malformed escapes must fail
                // alike in both.
                bool short_escape = bad == "%4" || bad == "%4\0"s;
                Text failed = "failure at " + std::to_string(head.size()) + ": ";
                if (short_escape) EXPECT_EQ(decode(rfc3986(), text).substr(0, failed.size()), failed) << text;
                else EXPECT_EQ(decode(rfc3986(), text), decode(form(), text)) << text;
            }
        }
    }
}

TEST_P(DialectKernels, MatchScalarAndRoundTripOnRandomText) {
    const Kernels& scalar = wendlet::detail::scalar_kernels();
    const Dialect dialects[] = {form(), rfc3986(), lenient(), lenient(true), keeping("/=&~"), keeping("/-", true)};
    std::mt19937 random(2029);
    const char alphabet[] = "ab Z9%+%+4F/-.~\n";
    for (int round = 0; round < 200; ++round) {
        Text input(random() % 500, '\0');
        // Odd rounds take uniform bytes, even rounds the alphabet, whose closing zero is left out
        // by the - 1.
        for (auto& c : input) c = round % 2 ? static_cast<char>(random()) : alphabet[random() % (sizeof alphabet - 1)];
        for (const Dialect& dialect : dialects) {
            Text encoded = encode(dialect, input);
            EXPECT_EQ(encoded, wendlet::detail::encode_with(scalar, input, EncodeRules(dialect)));
            // This holds because none of these dialects keeps "+": form encoding would then send
            // it out bare, and form decoding reads a bare "+" as a space.
            EXPECT_EQ(decode(dialect, encoded), input);
            Text scalar_decoding;
            try {
                scalar_decoding = wendlet::detail::decode_with(scalar, input, DecodeRules(dialect));
            } catch (const DecodeFailure& failure) {
                // Worded exactly as in decode(), so that two equal failures compare equal.
                scalar_decoding = "failure at " + std::to_string(failure.offset()) + ": " + failure.message();
            }
            EXPECT_EQ(decode(dialect, input), scalar_decoding);
        }
    }
}

// begin() and end() come from separate calls, so available_kernels() must give the same sequence
// each time. A kernel's name becomes part of the test's name and has to be unique, made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllKernels, DialectKernels, ::testing::ValuesIn(wendlet::detail::available_kernels().begin(),
                                                                         wendlet::detail::available_kernels().end()),
                         [](const auto& info) { return std::string(info.param->name); });

// A Dialect takes any byte into its kept set; the refusal comes when EncodeRules is built from it.
// Letters and digits are refused too, although they are never escaped anyway.
TEST(EncodeRules, RefuseToKeepWhatCannotBeKept) {
    for (unsigned char c : {'%', ' ', 'a', 'Z', '0', '\n', '\x7F'}) {
        Dialect dialect;
        dialect.kept.add(c);
        EXPECT_THROW(EncodeRules{dialect}, std::invalid_argument) << int(c);
    }
}

// Each function is called with rules and then without. The second call must follow the form
// dialect: "~" is escaped, and the short "%4" becomes the byte 4.
TEST(DialectFunctions, DefaultToTheFormDialect) {
    EXPECT_EQ(wendlet::url_encode("a b~", EncodeRules(rfc3986())), "a%20b~");
    EXPECT_EQ(wendlet::url_encode("a b~"), "a+b%7E");
    EXPECT_EQ(wendlet::url_decode("a+b%4", DecodeRules(lenient())), "a b%4");
    EXPECT_EQ(wendlet::url_decode("a+b%4"), "a b\x04");
}

}  // namespace
