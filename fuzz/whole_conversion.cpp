#include "whole_conversion.h"

#include <algorithm>
#include <cerrno>

#include "check.h"

namespace {

const char* const kWholeConversion = "the whole conversion";
constexpr std::size_t kFailed = static_cast<std::size_t>(-1);
constexpr std::size_t kLongestCharacter = 4;
// No charset here makes more than this many bytes of one byte.
constexpr std::size_t kMostBytesOfOne = 4;

}  // namespace

WholeConversion::WholeConversion(const char* from, const char* to) : descriptor_(iconv_open(to, from)) {
    FUZZ_CHECK(descriptor_ != reinterpret_cast<iconv_t>(-1), kWholeConversion);
}

WholeConversion::~WholeConversion() { iconv_close(descriptor_); }

std::variant<wendlet::Text, wendlet::cli::ConversionFailure> WholeConversion::convert(std::string_view text) {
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
