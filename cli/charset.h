// Conversion between two character sets, through iconv.
#pragma once

#include <iconv.h>

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "url_codec.h"

namespace wendlet::cli {

struct ConversionFailure {
    // Where the offending bytes start in the text given to convert().
    std::size_t offset;
    // One character that has no form in the target, or the bytes that make
    // the source invalid (or, at its end, incomplete).
    Text bytes;
};

class CharsetConverter {
public:
    // Nothing when iconv knows either name not.
    static std::optional<CharsetConverter> open(const std::string& from, const std::string& to);

    // The whole text converted, or why it does not convert; starts afresh each time.
    std::expected<Text, ConversionFailure> convert(std::string_view source);

private:
    struct Closer {
        void operator()(iconv_t descriptor) const { iconv_close(descriptor); }
    };

    explicit CharsetConverter(iconv_t descriptor) : descriptor_(descriptor) {}

    ConversionFailure failure_at(std::string_view source, std::size_t offset);
    void reset();

    std::unique_ptr<std::remove_pointer_t<iconv_t>, Closer> descriptor_;
};

}  // namespace wendlet::cli
