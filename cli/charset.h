// Conversion between two character sets, through iconv.
#pragma once

#include <iconv.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "url_codec.h"

namespace wendlet::cli {

struct ConversionFailure {
    // Where the offending bytes start in the text, counted from begin().
    std::size_t offset;
    // One character that has no form in the target, or the bytes that make
    // the source invalid (or, at its end, incomplete).
    Text bytes;
};

class CharsetConverter {
public:
    // Nothing when iconv knows either name not.
    static std::optional<CharsetConverter> open(const std::string& from, const std::string& to);

    // Starts a new text.
    void begin();
    // Appends the next part of the text, converted, to out; a character cut
    // by the end of a part waits for the next one. last: nothing follows.
    // After a failure, the text converts no further.
    std::optional<ConversionFailure> convert(std::string_view part, bool last, Text& out);

private:
    struct Closer {
        void operator()(iconv_t descriptor) const { iconv_close(descriptor); }
    };

    explicit CharsetConverter(iconv_t descriptor) : descriptor_(descriptor) {}

    ConversionFailure failure_at(std::string_view source, std::size_t offset);
    // Where iconv stopped with error (EILSEQ or EINVAL): a failure, or the
    // start of what waits for the next part.
    std::optional<ConversionFailure> stopped_at(std::string_view part, std::size_t stopped, int error, bool last);
    void reset();

    std::unique_ptr<std::remove_pointer_t<iconv_t>, Closer> descriptor_;
    // The start of a character cut off by the last part, then the part
    // after it, when one was cut.
    Text cut_;
    // How many bytes of the text came before the part being converted.
    std::size_t converted_ = 0;
};

}  // namespace wendlet::cli
