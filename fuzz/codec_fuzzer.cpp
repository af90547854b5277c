// The properties both conversions keep for any input: the encoding has the
// expected entry for every byte and decodes back, decoding either succeeds or
// fails at a malformed escape (and the component then yields its input), and
// every set of kernels this CPU runs gives exactly what the scalar one gives,
// and text given in pieces converts as it does whole; and the same, against
// references of their own, in a dialect that the input's first bytes choose.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include "NMURL.h"
#include "check.h"
#include "dialect_rules.h"
#include "kernels.h"
#include "stream_codec.h"
#include "url_codec.h"

namespace {

namespace detail = wendlet::detail;

const char* const kScalar = "the scalar kernels";

// Made only for the message of a failed check.
Text named(const detail::Kernels& kernels) { return "the " + Text(kernels.name) + " kernels"; }

bool is_ascii_alnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// What a decode gives: the text, or where and why it failed.
struct DecodeOutcome {
    std::optional<Text> text;
    std::size_t failure_offset = 0;
    Text failure_message{};

    bool operator==(const DecodeOutcome&) const = default;
};

DecodeOutcome decode_outcome(const detail::Kernels& kernels, std::string_view source) {
    try {
        return {detail::decode_with(kernels, source)};
    } catch (const wendlet::DecodeFailure& failure) {
        return {std::nullopt, failure.offset(), failure.message()};
    }
}

// Walks source and encoded side by side: "+" for a space, the byte itself for
// a letter or digit, "%" and two uppercase hex digits for anything else, and
// nothing left over.
void check_encoding(std::string_view source, std::string_view encoded) {
    static constexpr char kUpperHex[] = "0123456789ABCDEF";
    std::size_t at = 0;
    for (char byte : source) {
        auto c = static_cast<unsigned char>(byte);
        const char escape[] = {'%', kUpperHex[c >> 4], kUpperHex[c & 15]};
        std::string_view entry = c == ' '             ? std::string_view("+")
                                 : is_ascii_alnum(c) ? std::string_view(&byte, 1)
                                                     : std::string_view(escape, 3);
        FUZZ_CHECK(encoded.substr(at, entry.size()) == entry, kScalar);
        at += entry.size();
    }
    FUZZ_CHECK(at == encoded.size(), kScalar);
}

// A "%" whose digits (up to two bytes after it, ending early at a zero byte)
// are none or not all hexadecimal.
bool escape_is_malformed(std::string_view source, std::size_t at) {
    std::string_view digits = source.substr(at + 1, 2);
    digits = digits.substr(0, digits.find('\0'));
    return digits.empty() || !std::ranges::all_of(digits, is_hex_digit);
}

// A failure names the first malformed escape: a "%" of the input, whose
// number text the message quotes, and everything before it decodes.
void check_decode_failure(std::string_view source, const DecodeOutcome& outcome) {
    std::size_t at = outcome.failure_offset;
    FUZZ_CHECK(at < source.size() && source[at] == '%', kScalar);
    FUZZ_CHECK(escape_is_malformed(source, at), kScalar);
    Text expected_message = "'$";
    expected_message += source.substr(at + 1, 2);
    expected_message += "' is not a valid integer value";
    FUZZ_CHECK(outcome.failure_message == expected_message, kScalar);
    FUZZ_CHECK(decode_outcome(detail::scalar_kernels(), source.substr(0, at)).text.has_value(), kScalar);
}

const char* const kComponent = "the component";

// Records every call of the component's error event.
struct ErrorLog {
    int calls = 0;
    TObject* sender = nullptr;
    Text operation;
    Text message;

    void OnError(TObject* Sender, const Text& Operation, const Text& ErrMsg) {
        ++calls;
        sender = Sender;
        operation = Operation;
        message = ErrMsg;
    }
};

// The component yields the same results, reports a failed decode exactly
// once and then gives its input back unchanged.
void check_component(const Text& input, const Text& encoded, const DecodeOutcome& decoded) {
    ErrorLog log;
    TNMURL codec(nullptr);
    codec.SetInputString(input);
    codec.SetOnError(TOnErrorEvent::Bind<&ErrorLog::OnError>(&log));

    FUZZ_CHECK(codec.EncodedString() == encoded, kComponent);
    FUZZ_CHECK(log.calls == 0, kComponent);

    Text result = codec.DecodedString();
    if (decoded.text) {
        FUZZ_CHECK(result == *decoded.text, kComponent);
        FUZZ_CHECK(log.calls == 0, kComponent);
    } else {
        FUZZ_CHECK(result == input, kComponent);
        FUZZ_CHECK(log.calls == 1, kComponent);
        FUZZ_CHECK(log.sender == &codec, kComponent);
        FUZZ_CHECK(log.operation == "Error during decode", kComponent);
        FUZZ_CHECK(log.message == decoded.failure_message, kComponent);
    }
}

// Pieces of the input whose lengths the input's own bytes choose, 1 to 8
// bytes each, so that cuts fall everywhere, escapes included.
template <class Take>
void for_each_piece(std::string_view source, Take take) {
    for (std::size_t at = 0, choice = 0; at < source.size(); ++choice) {
        std::size_t length = 1 + static_cast<unsigned char>(source[choice % source.size()]) % 8;
        take(source.substr(at, length));
        at += length;
    }
}

// What the stream decoder's check pass finds in the text that feed hands it;
// scratch takes what it decodes on the way.
template <class Feed>
DecodeOutcome check_outcome(Feed feed, char* scratch) {
    wendlet::StreamDecoder checker;
    try {
        feed(checker);
        checker.finish(scratch);
        return {Text()};
    } catch (const wendlet::DecodeFailure& failure) {
        return {std::nullopt, failure.offset(), failure.message()};
    }
}

const char* const kDialect = "the dialect's conversions";

// The marks a kept set may hold, each chosen by one bit of a 32-bit word.
constexpr std::string_view kKeepableMarks = "!\"#$&'()*+,-./:;<=>?@[\\]^_`{|}~";

// The input's first byte chooses RFC 3986 (bit 0) and lenient decoding
// (bit 1); the next four, which marks are kept.
wendlet::Dialect chosen_dialect(std::string_view choice) {
    wendlet::Dialect dialect;
    auto first = static_cast<unsigned char>(choice[0]);
    dialect.rfc3986 = first & 1;
    dialect.lenient = first >> 1 & 1;
    std::uint32_t marks = 0;
    for (std::size_t k = 1; k < 5; ++k) marks = marks << 8 | static_cast<unsigned char>(choice[k]);
    for (std::size_t k = 0; k < kKeepableMarks.size(); ++k)
        if (marks >> k & 1) dialect.kept.add(static_cast<unsigned char>(kKeepableMarks[k]));
    return dialect;
}

// Each dialect's encoding, byte by byte: what stays and what a space becomes.
Text reference_encoding(const wendlet::Dialect& dialect, std::string_view source) {
    static constexpr char kUpperHex[] = "0123456789ABCDEF";
    Text out;
    for (char byte : source) {
        auto c = static_cast<unsigned char>(byte);
        bool unreserved = c == '-' || c == '.' || c == '_' || c == '~';
        if (c == ' ' && !dialect.rfc3986) out += '+';
        else if (is_ascii_alnum(c) || (dialect.rfc3986 && unreserved) || dialect.kept.contains(c)) out += byte;
        else out += {'%', kUpperHex[c >> 4], kUpperHex[c & 15]};
    }
    return out;
}

unsigned hex_value(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// Each dialect's decoding, byte by byte: two digits make an escape; the
// form dialect also takes one that the end or a zero byte cuts short;
// leniently any other "%" stays, else it fails.
DecodeOutcome reference_decoding(const wendlet::Dialect& dialect, std::string_view source) {
    Text out;
    for (std::size_t i = 0; i < source.size();) {
        char c = source[i];
        if (c != '%') {
            out += c == '+' && !dialect.rfc3986 ? ' ' : c;
            ++i;
            continue;
        }
        std::string_view digits = source.substr(i + 1, 2);
        std::size_t available = digits.size();
        if (!dialect.rfc3986 && !dialect.lenient) digits = digits.substr(0, digits.find('\0'));
        bool escape = digits.size() == 2 || (!dialect.rfc3986 && !dialect.lenient && digits.size() == 1);
        if (escape && std::ranges::all_of(digits, is_hex_digit)) {
            unsigned value = 0;
            for (char digit : digits) value = value * 16 + hex_value(digit);
            out += static_cast<char>(value);
            i += 1 + available;
        } else if (dialect.lenient) {
            out += '%';
            ++i;
        } else {
            return {std::nullopt, i, "'$" + Text(source.substr(i + 1, 2)) + "' is not a valid integer value"};
        }
    }
    return {out};
}

// The input's dialect, chosen by its first five bytes, on the rest: every
// kernel gives what the reference gives and decodes its encoding back, and
// the stream decoder and encoder give it in pieces too.
void check_dialect(std::string_view input) {
    if (input.size() < 5) return;
    const wendlet::Dialect dialect = chosen_dialect(input);
    const std::string_view source = input.substr(5);
    const wendlet::EncodeRules encoding(dialect);
    const wendlet::DecodeRules decoding(dialect);
    const Text encoded = reference_encoding(dialect, source);
    const DecodeOutcome decoded = reference_decoding(dialect, source);
    const DecodeOutcome round_trip{Text(source)};
    for (const detail::Kernels* kernels : detail::available_kernels()) {
        FUZZ_CHECK(detail::encode_with(*kernels, source, encoding) == encoded, named(*kernels).c_str());
        DecodeOutcome ours{}, back{};
        for (auto [text, outcome] : {std::pair{source, &ours}, std::pair{std::string_view(encoded), &back}}) {
            try {
                outcome->text = detail::decode_with(*kernels, text, decoding);
            } catch (const wendlet::DecodeFailure& failure) {
                *outcome = {std::nullopt, failure.offset(), failure.message()};
            }
        }
        FUZZ_CHECK(ours == decoded, named(*kernels).c_str());
        // A "+" kept in the form dialect decodes to a space, as with urllib's quote_plus.
        if (dialect.rfc3986 || !dialect.kept.contains('+')) FUZZ_CHECK(back == round_trip, named(*kernels).c_str());
    }

    Text out(source.size() + 8, '\0');
    wendlet::StreamDecoder decoder(decoding), checker(decoding);
    DecodeOutcome streamed, checked{Text()};
    try {
        char* end = out.data();
        for_each_piece(source, [&](std::string_view piece) { end = decoder.decode(piece, end); });
        streamed.text = Text(out.data(), decoder.finish(end));
    } catch (const wendlet::DecodeFailure& failure) {
        streamed = {std::nullopt, failure.offset(), failure.message()};
    }
    try {
        for_each_piece(source, [&](std::string_view piece) { checker.check(piece, out.data()); });
        checker.finish(out.data());
    } catch (const wendlet::DecodeFailure& failure) {
        checked = {std::nullopt, failure.offset(), failure.message()};
    }
    FUZZ_CHECK(streamed == decoded, kDialect);
    FUZZ_CHECK(decoded.text ? checked.text.has_value() : checked == decoded, kDialect);

    Text pieces_encoded;
    Text block(wendlet::encoded_size_bound(8), '\0');
    for_each_piece(source, [&](std::string_view piece) {
        pieces_encoded.append(block.data(), wendlet::encode_into(piece, block.data(), encoding));
    });
    FUZZ_CHECK(pieces_encoded == encoded, kDialect);
}

// Text that arrives in pieces converts as it does whole: the stream decoder
// gives the same text or fails at the same offset with the same message, its
// check pass fails exactly where decoding does, and encoding pieces in turn
// gives the whole encoding.
void check_streaming(std::string_view source, const Text& encoded, const DecodeOutcome& decoded) {
    const char* const kStream = "the stream decoder";
    Text out(source.size() + 8, '\0');
    wendlet::StreamDecoder decoder;
    DecodeOutcome streamed;
    try {
        char* end = out.data();
        for_each_piece(source, [&](std::string_view piece) { end = decoder.decode(piece, end); });
        end = decoder.finish(end);
        streamed.text = Text(out.data(), end);
    } catch (const wendlet::DecodeFailure& failure) {
        streamed = {std::nullopt, failure.offset(), failure.message()};
    }
    FUZZ_CHECK(streamed == decoded, kStream);

    // In pieces, and whole as the filter's check pass takes a block, which
    // reaches its look at the escapes 64 bytes at a time.
    const DecodeOutcome checks[] = {
        check_outcome([&](wendlet::StreamDecoder& checker) {
            for_each_piece(source, [&](std::string_view piece) { checker.check(piece, out.data()); });
        }, out.data()),
        check_outcome([&](wendlet::StreamDecoder& checker) { checker.check(source, out.data()); }, out.data()),
    };
    for (const DecodeOutcome& checked : checks) {
        FUZZ_CHECK(checked.text.has_value() == decoded.text.has_value(), kStream);
        if (!decoded.text) FUZZ_CHECK(checked == decoded, kStream);
    }

    Text pieces_encoded;
    Text block(wendlet::encoded_size_bound(8), '\0');
    for_each_piece(source, [&](std::string_view piece) {
        pieces_encoded.append(block.data(), wendlet::encode_into(piece, block.data()));
    });
    FUZZ_CHECK(pieces_encoded == encoded, kStream);
}

}  // namespace

// A fuzzing run says which kernels it reaches on this CPU; make fuzz shows the line.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::fprintf(stderr, "%s\n", detail::kernel_coverage_line().c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Text input(reinterpret_cast<const char*>(data), size);

    const Text encoded = detail::encode_with(detail::scalar_kernels(), input);
    check_encoding(input, encoded);

    const DecodeOutcome decoded = decode_outcome(detail::scalar_kernels(), input);
    if (decoded.text) {
        FUZZ_CHECK(decoded.text->size() <= input.size(), kScalar);
    } else {
        check_decode_failure(input, decoded);
    }

    // Scalar comes first, so its own round trip is checked here too.
    const DecodeOutcome round_trip{input};
    for (const detail::Kernels* kernels : detail::available_kernels()) {
        FUZZ_CHECK(detail::encode_with(*kernels, input) == encoded, named(*kernels).c_str());
        FUZZ_CHECK(decode_outcome(*kernels, input) == decoded, named(*kernels).c_str());
        FUZZ_CHECK(decode_outcome(*kernels, encoded) == round_trip, named(*kernels).c_str());
    }

    check_component(input, encoded, decoded);
    check_streaming(input, encoded, decoded);
    check_dialect(input);
    return 0;
}
