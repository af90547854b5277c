#include "url_codec.h"

#include <exception>
#include <limits>
#include <new>

#include "char_classes.h"
#include "kernels.h"

namespace wendlet {

DecodeFailure::DecodeFailure(std::uint64_t offset, std::string_view number_text)
    : offset_(offset) {
    // Appended, not added to a literal, for GCC 12's false -Wrestrict warning.
    escape_ += '%';
    escape_ += number_text.substr(1);
    message_.reserve(number_text.size() + 32);
    message_ += '\'';
    message_ += number_text;
    message_ += "' is not a valid integer value";
}

Text url_encode(std::string_view source) { return detail::encode_with(detail::active_kernels(), source); }

Text url_decode(std::string_view source) { return detail::decode_with(detail::active_kernels(), source); }

Text url_encode(std::string_view source, const EncodeRules& rules) {
    return detail::encode_with(detail::active_kernels(), source, rules);
}

Text url_decode(std::string_view source, const DecodeRules& rules) {
    return detail::decode_with(detail::active_kernels(), source, rules);
}

namespace detail {

std::size_t decode_escape(const DecodeRules& rules, const unsigned char* src, std::size_t n, std::size_t at,
                          char*& out) {
    // The number text is "$" and the (up to) two bytes after the "%"; in the
    // form dialect its digits end early at a zero byte.
    std::size_t available = n - at - 1 < 2 ? n - at - 1 : 2;
    const unsigned char* digits = src + at + 1;
    std::size_t digit_count = 0;
    while (digit_count < available && digits[digit_count] != 0) ++digit_count;

    unsigned value = 0;
    bool valid = digit_count == 2 || (rules.short_escapes && digit_count == 1);
    for (std::size_t k = 0; valid && k < digit_count; ++k) {
        std::uint8_t digit = kHexValue[digits[k]];
        valid = digit != kNotHex;
        value = value * 16 + digit;
    }
    if (valid) {
        *out++ = static_cast<char>(value);
        // A zero byte that ended the digits goes with the escape.
        return 3;
    }
    if (rules.lenient) {
        *out++ = '%';
        return 1;
    }
    Text number_text = "$";
    number_text.append(reinterpret_cast<const char*>(digits), available);
    throw DecodeFailure(at, number_text);
}

Text encode_with(const Kernels& kernels, std::string_view source, const EncodeRules& rules) {
    auto src = reinterpret_cast<const unsigned char*>(source.data());
    // Three bytes out for each byte in must still fit in a size_t (32-bit builds).
    if (source.size() > (std::numeric_limits<std::size_t>::max() - kEncodeSlack) / 3) throw std::bad_alloc();
    std::size_t size = source.size() + 2 * kernels.escaped_count(rules, src, source.size());
    Text result;
    result.resize_and_overwrite(size + kEncodeSlack, [&](char* out, std::size_t) {
        return static_cast<std::size_t>(kernels.encode(rules, src, source.size(), out) - out);
    });
    return result;
}

Text decode_with(const Kernels& kernels, std::string_view source, const DecodeRules& rules) {
    auto src = reinterpret_cast<const unsigned char*>(source.data());
    Text result;
    // An exception must not leave the overwrite callback, so it waits here.
    std::exception_ptr failure;
    result.resize_and_overwrite(source.size(), [&](char* out, std::size_t) -> std::size_t {
        try {
            return static_cast<std::size_t>(kernels.decode(rules, src, source.size(), out) - out);
        } catch (...) {
            failure = std::current_exception();
            return 0;
        }
    });
    if (failure) std::rethrow_exception(failure);
    return result;
}

}  // namespace detail
}  // namespace wendlet
