#include "whole_conversion.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <strings.h>

#include "check.h"

namespace {

const char* const kWholeConversion = "the whole conversion";
constexpr std::size_t kFailed = static_cast<std::size_t>(-1);
constexpr std::size_t kLongestCharacter = 4;
// No charset here makes more than this many bytes of one byte.
constexpr std::size_t kMostBytesOfOne = 4;

// The well-formed sequences by their first byte: how long they are and the
// range of their second byte; every later byte is 80 to BF.
struct Utf8Form {
    unsigned char first_low, first_high;
    std::size_t length;
    unsigned char second_low, second_high;
};
constexpr Utf8Form kUtf8Forms[] = {
    {0x00, 0x7F, 1, 0, 0},       {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF},
    {0xE1, 0xEC, 3, 0x80, 0xBF}, {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF}, {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

const Utf8Form* utf8_form(unsigned char first) {
    for (const Utf8Form& form : kUtf8Forms) {
        if (first >= form.first_low && first <= form.first_high) return &form;
    }
    return nullptr;
}

bool within(char byte, unsigned char low, unsigned char high) {
    auto value = static_cast<unsigned char>(byte);
    return value >= low && value <= high;
}

bool well_formed_at(std::string_view rest, const Utf8Form& form) {
    if (rest.size() < form.length) return false;
    if (form.length > 1 && !within(rest[1], form.second_low, form.second_high)) return false;
    for (std::size_t k = 2; k < form.length; ++k) {
        if (!within(rest[k], 0x80, 0xBF)) return false;
    }
    return true;
}

// The first malformed character, named as the filter's manual says: the
// bytes its first byte announces, or fewer where one that is no
// continuation byte comes first, which is named too.
std::optional<wendlet::cli::ConversionFailure> first_malformed(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        std::string_view rest = text.substr(at);
        const Utf8Form* form = utf8_form(static_cast<unsigned char>(rest[0]));
        if (form && well_formed_at(rest, *form)) {
            at += form->length;
            continue;
        }
        std::size_t announced = form ? form->length : 1;
        std::size_t length = 1;
        while (length < announced && length < rest.size() && within(rest[length], 0x80, 0xBF)) ++length;
        if (length < announced && length < rest.size()) ++length;
        return wendlet::cli::ConversionFailure{at, wendlet::Text(rest.substr(0, length))};
    }
    return std::nullopt;
}

}  // namespace

WholeConversion::WholeConversion(const char* from, const char* to)
    : descriptor_(iconv_open(to, from)), from_utf8_(strcasecmp(from, "UTF-8") == 0) {
    FUZZ_CHECK(descriptor_ != reinterpret_cast<iconv_t>(-1), kWholeConversion);
}

WholeConversion::~WholeConversion() { iconv_close(descriptor_); }

// A character the target lacks before the malformed one comes first.
std::variant<wendlet::Text, wendlet::cli::ConversionFailure> WholeConversion::convert(std::string_view text) {
    std::optional<wendlet::cli::ConversionFailure> malformed = from_utf8_ ? first_malformed(text) : std::nullopt;
    if (!malformed) return converted(text);
    auto before = converted(text.substr(0, static_cast<std::size_t>(malformed->offset)));
    if (std::holds_alternative<wendlet::cli::ConversionFailure>(before)) return before;
    return *malformed;
}

std::variant<wendlet::Text, wendlet::cli::ConversionFailure> WholeConversion::converted(std::string_view text) {
    iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
    wendlet::Text out(kMostBytesOfOne * text.size(), '\0');
    // iconv takes a non-const input pointer but does not write through it.
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    char* to = out.data();
    std::size_t room = out.size();
    if (iconv(descriptor_, &in, &in_left, &to, &room) != kFailed) {
        out.resize(static_cast<std::size_t>(to - out.data()));
        return out;
    }
    FUZZ_CHECK(errno == EILSEQ || errno == EINVAL, kWholeConversion);
    std::size_t stopped = static_cast<std::size_t>(in - text.data());
    std::string_view rest = text.substr(stopped);
    std::size_t length = 1;
    while (length < std::min(rest.size(), kLongestCharacter) && incomplete(rest.substr(0, length))) ++length;
    return wendlet::cli::ConversionFailure{stopped, wendlet::Text(rest.substr(0, length))};
}

bool WholeConversion::incomplete(std::string_view bytes) {
    iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    char scratch[64];
    char* to = scratch;
    std::size_t room = sizeof scratch;
    return iconv(descriptor_, &in, &in_left, &to, &room) == kFailed && errno == EINVAL;
}
