#include "url_codec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <random>
#include <string>

#include "exact_buffer.h"
#include "kernels.h"
#include "page_end_buffer.h"

using namespace std::string_literals;
using wendlet::DecodeFailure;
using wendlet::Text;
using wendlet::detail::Kernels;

namespace {

// Every table runs over every kernel this CPU has, scalar and vector alike.
class CodecKernels : public ::testing::TestWithParam<const Kernels*> {
protected:
    Text encode(std::string_view s) const { return encode_with(*GetParam(), ExactBuffer(s).view()); }
    Text decode(std::string_view s) const { return decode_with(*GetParam(), ExactBuffer(s).view()); }
};

// What a decoding gives: the decoded text, or the failure's offset and message.
template <class Decoding>
Text outcome_of(Decoding decoding) {
    try {
        return decoding();
    } catch (const DecodeFailure& failure) {
        return "failure at " + std::to_string(failure.offset()) + ": " + failure.message();
    }
}

Text decode_outcome(const Kernels& kernels, const Text& input) {
    return outcome_of([&] { return decode_with(kernels, ExactBuffer(input).view()); });
}

struct Conversion {
    Text input;
    Text output;
};

TEST_P(CodecKernels, EncodesEveryByteByTheRule) {
    const Conversion cases[] = {
        {"", ""},
        {"a b&c", "a+b%26c"},
        {"100%", "100%25"},
        {"+", "%2B"},
        {"-_.*~'()!", "%2D%5F%2E%2A%7E%27%28%29%21"},
        {"\xA4\xA4", "%A4%A4"},
        {"\xD6\xD0\xCE\xC4", "%D6%D0%CE%C4"},
        {"\0"s, "%00"},
        {"\n/", "%0A%2F"},
        {"AZaz09@[`{", "AZaz09%40%5B%60%7B"},
        {"\xFF ", "%FF+"},
    };
    for (const auto& c : cases) EXPECT_EQ(encode(c.input), c.output) << "input: " << c.input;
}

TEST_P(CodecKernels, EncodesAllByteValuesAtEveryAlignment) {
    Text all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    Text expected;
    for (int c = 0; c < 256; ++c) {
        if (c == ' ') expected += '+';
        else if (std::isalnum(c)) expected += static_cast<char>(c);
        else {
            static const char hex[] = "0123456789ABCDEF";
            expected += {'%', hex[c >> 4], hex[c & 15]};
        }
    }
    for (std::size_t shift = 0; shift < 70; ++shift) {
        Text padding(shift, 'q');
        EXPECT_EQ(encode(padding + all + padding), padding + expected + padding) << "shift " << shift;
    }
}

TEST_P(CodecKernels, DecodesEscapesInOnePass) {
    const Conversion cases[] = {
        {"", ""},
        {"a b&c", "a b&c"},
        {"%41%42%43", "ABC"},
        {"%4a", "J"},
        {"%4A", "J"},
        {"1+1%3D2", "1 1=2"},
        {"%00", "\0"s},
        {"%A4%A4", "\xA4\xA4"},
        {"%2B", "+"},
        {"%2541", "%41"},
        {"%414", "A4"},
        {"ab%4", "ab\x04"},
        {"%4\0"s "1", "\x04" "1"},
        {"%A", "\x0A"},
        {"++", "  "},
        {"\xA4\xA4 %ff", "\xA4\xA4 \xFF"},
    };
    for (const auto& c : cases) EXPECT_EQ(decode(c.input), c.output) << "input: " << c.input;
}

struct Failure {
    Text input;
    Text message;
    std::size_t offset;
};

TEST_P(CodecKernels, RejectsMalformedEscapesWithTheirNumberText) {
    const Failure cases[] = {
        {"100%", "'$' is not a valid integer value", 3},
        {"%zz", "'$zz' is not a valid integer value", 0},
        {"%G1", "'$G1' is not a valid integer value", 0},
        {"a%G", "'$G' is not a valid integer value", 1},
        {"%%41", "'$%4' is not a valid integer value", 0},
        {"A%41%zz", "'$zz' is not a valid integer value", 4},
        {"%\0"s, "'$\0' is not a valid integer value"s, 0},
        {"%\0" "1"s, "'$\0" "1' is not a valid integer value"s, 0},
        {"% 1", "'$ 1' is not a valid integer value", 0},
        {"%-1", "'$-1' is not a valid integer value", 0},
        {"%+1", "'$+1' is not a valid integer value", 0},
        {"%1 ", "'$1 ' is not a valid integer value", 0},
        {"%x1", "'$x1' is not a valid integer value", 0},
        {Text(1000, 'a') + "%4g", "'$4g' is not a valid integer value", 1000},
        {Text(77, '+') + "%", "'$' is not a valid integer value", 77},
    };
    for (const auto& c : cases) {
        try {
            decode(c.input);
            ADD_FAILURE() << "no failure for " << c.input;
        } catch (const DecodeFailure& failure) {
            EXPECT_EQ(failure.message(), c.message);
            EXPECT_EQ(failure.offset(), c.offset) << c.input;
        }
    }
}

// The vector decoders take escapes in blocks and whole runs of them; each
// byte value and either case of digit must come out right at any offset.
TEST_P(CodecKernels, DecodesEscapesOfEveryByteAtEveryAlignment) {
    static const char upper[] = "0123456789ABCDEF", lower[] = "0123456789abcdef";
    Text all, upper_escapes, lower_escapes;
    for (int c = 0; c < 256; ++c) {
        all += static_cast<char>(c);
        upper_escapes += {'%', upper[c >> 4], upper[c & 15]};
        lower_escapes += {'%', lower[c >> 4], lower[c & 15]};
    }
    for (std::size_t shift = 0; shift < 70; ++shift) {
        Text padding(shift, 'q');
        EXPECT_EQ(decode(padding + upper_escapes + padding), padding + all + padding) << "shift " << shift;
        EXPECT_EQ(decode(padding + lower_escapes + padding), padding + all + padding) << "shift " << shift;
    }
}

// An escape that is not two hexadecimal digits, anywhere in a long run of
// escapes, or a "%" that the end of the input cuts short, after one.
TEST_P(CodecKernels, JudgesOddEscapesInsideAndAfterRunsByTheScalarRule) {
    const Kernels& scalar = wendlet::detail::scalar_kernels();
    for (std::size_t before = 0; before < 100; ++before) {
        Text run;
        for (std::size_t k = 0; k < before; ++k) run += "%A4";
        Text after = run + "%A4%A4%A4%A4%A4%A4%A4%A4%A4%A4%A4%A4%A4%A4%A4%A4%A4%A4";
        std::string offset = std::to_string(3 * before);
        EXPECT_EQ(decode_outcome(*GetParam(), run + "%G1" + after),
                  "failure at " + offset + ": '$G1' is not a valid integer value");
        EXPECT_EQ(decode_outcome(*GetParam(), run + "%" + after),
                  "failure at " + offset + ": '$%A' is not a valid integer value");
        EXPECT_EQ(decode_outcome(*GetParam(), run + "%4\0"s + after), decode_outcome(scalar, run + "%4\0"s + after));
        EXPECT_EQ(decode_outcome(*GetParam(), run + "%"), "failure at " + offset + ": '$' is not a valid integer value");
        EXPECT_EQ(decode_outcome(*GetParam(), run + "%4"), Text(before, '\xA4') + "\x04");
    }
}

TEST_P(CodecKernels, MatchesScalarAndRoundTripsOnRandomBytes) {
    const Kernels& scalar = wendlet::detail::scalar_kernels();
    std::mt19937 random(12345);
    for (int round = 0; round < 300; ++round) {
        std::size_t length = random() % 700;
        // Alternate between uniform bytes and text rich in letters, "%" and "+".
        const char alphabet[] = "ab Z9%+%+4F";
        Text input(length, '\0');
        for (auto& c : input)
            c = round % 2 ? static_cast<char>(random()) : alphabet[random() % (sizeof alphabet - 1)];

        Text encoded = encode(input);
        EXPECT_EQ(encoded, encode_with(scalar, input));
        EXPECT_EQ(decode(encoded), input);

        EXPECT_EQ(decode_outcome(*GetParam(), input), decode_outcome(scalar, input));
    }
}

// The kernels on their own, each input and output ending at an inaccessible
// page: the encoder's output as large as the encoded text and its slack,
// the decoder's as large as its input.
TEST_P(CodecKernels, StaysInsideItsBuffers) {
    const Kernels& kernels = *GetParam();
    const Kernels& scalar = wendlet::detail::scalar_kernels();
    std::mt19937 random(99);
    const char alphabet[] = "ab Z9%+%4F";
    for (int round = 0; round < 600; ++round) {
        // Uniform bytes, text rich in "%" and "+", and bytes that all escape.
        Text input(random() % 400, '\0');
        for (auto& c : input) {
            auto r = random();
            c = round % 3 == 0 ? static_cast<char>(r)
                : round % 3 == 1 ? alphabet[r % (sizeof alphabet - 1)]
                                 : static_cast<char>(0x80 | r);
        }
        Text encoded = encode_with(scalar, input);

        PageEndBuffer source(input), target(encoded.size() + wendlet::detail::kEncodeSlack);
        EXPECT_EQ(input.size() + 2 * kernels.escaped_count(wendlet::kFormEncoding, source.bytes(), input.size()), encoded.size());
        EXPECT_EQ(Text(target.data(), kernels.encode(wendlet::kFormEncoding, source.bytes(), input.size(), target.data())), encoded);

        for (const Text* text : {&input, &encoded}) {
            PageEndBuffer from(*text), to(text->size());
            EXPECT_EQ(outcome_of([&] { return Text(to.data(), kernels.decode(wendlet::kFormDecoding, from.bytes(), text->size(), to.data())); }),
                      decode_outcome(scalar, *text));
        }
    }
}

// The tables run over the kernels this CPU has; the run says which those
// were and which of this build's it could not reach here.
class KernelCoverageReport : public ::testing::Environment {
public:
    void SetUp() override { std::printf("%s\n", wendlet::detail::kernel_coverage_line().c_str()); }
};
const ::testing::Environment* const kKernelCoverageReport =
    ::testing::AddGlobalTestEnvironment(new KernelCoverageReport);

INSTANTIATE_TEST_SUITE_P(AllKernels, CodecKernels, ::testing::ValuesIn(wendlet::detail::available_kernels().begin(),
                                                                        wendlet::detail::available_kernels().end()),
                         [](const auto& info) { return std::string(info.param->name); });

TEST(CodecFunctions, UseTheFastestKernel) {
    EXPECT_EQ(wendlet::url_encode("a b"), "a+b");
    EXPECT_EQ(wendlet::url_decode("a+b"), "a b");
    EXPECT_THROW(wendlet::url_decode("%"), DecodeFailure);
}

// Only a 32-bit build meets an input whose encoded size overflows a size_t;
// the guard must refuse it before touching a byte, whatever the width.
TEST(CodecFunctions, RefuseAnInputWhoseEncodedSizeWouldOverflow) {
    const char byte = 'a';
    std::size_t too_long = (std::numeric_limits<std::size_t>::max() - wendlet::detail::kEncodeSlack) / 3 + 1;
    EXPECT_THROW(encode_with(wendlet::detail::scalar_kernels(), std::string_view(&byte, too_long)), std::bad_alloc);
}

}  // namespace
