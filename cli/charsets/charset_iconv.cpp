#include "charset.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <type_traits>

#include "charset_conversion.h"

namespace wendlet::cli {

const std::string_view kCharsetNamesUsage = "(big5, gbk, cp950, cp936,\n"
                                            "                       utf-8, ...; iconv -l lists them all)";
const std::string_view kKnownCharsetsHint = "iconv -l lists the known ones";

namespace {

// The longest character of the common code pages (UTF-8, GB18030).
constexpr std::size_t kLongestCharacter = 4;
constexpr std::size_t kFailed = static_cast<std::size_t>(-1);

// The Windows name of UTF-8, which iconv does not know.
std::string iconv_name(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    return lower == "cp65001" ? "UTF-8" : name;
}

class IconvConversion : public CharsetConverter::Conversion {
public:
    explicit IconvConversion(iconv_t descriptor) : descriptor_(descriptor) {}

    void begin() override;
    std::optional<ConversionFailure> convert(std::string_view part, bool last, Text& out) override;

private:
    struct Closer {
        void operator()(iconv_t descriptor) const { iconv_close(descriptor); }
    };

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
    std::uint64_t converted_ = 0;
};

}  // namespace

std::unique_ptr<CharsetConverter::Conversion> open_conversion(const std::string& from, const std::string& to) {
    iconv_t descriptor = iconv_open(iconv_name(to).c_str(), iconv_name(from).c_str());
    if (descriptor != reinterpret_cast<iconv_t>(-1)) return std::make_unique<IconvConversion>(descriptor);
    if (errno == EINVAL) return nullptr;
    throw std::system_error(errno, std::generic_category(), "iconv_open");
}

// iconv knows UTF-8 by many names (utf8, ISO-10646/UTF8/, ISO-IR-193, ...):
// it is the one charset that takes these characters to UTF-8 byte for byte.
bool names_utf8(const std::string& name) {
    std::unique_ptr<CharsetConverter::Conversion> conversion = open_conversion(name, "UTF-8");
    if (!conversion) return false;
    constexpr std::string_view kSample = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80";
    Text out;
    return !conversion->convert(kSample, true, out) && out == kSample;
}

// glibc holds UTF-8 to Unicode's table whenever it decodes it, but copies it
// unchecked from UTF-8 to UTF-8.
bool rejects_malformed_utf8(const std::string& to) { return !names_utf8(to); }

void IconvConversion::reset() { iconv(descriptor_.get(), nullptr, nullptr, nullptr, nullptr); }

void IconvConversion::begin() {
    reset();
    cut_.clear();
    converted_ = 0;
}

std::optional<ConversionFailure> IconvConversion::convert(std::string_view part, bool last, Text& out) {
    if (!cut_.empty()) {
        cut_ += part;
        part = cut_;
    }
    // iconv takes a non-const input pointer but does not write through it.
    char* in = const_cast<char*>(part.data());
    std::size_t in_left = part.size();
    std::size_t used = out.size();
    out.resize(used + part.size() + 16);
    bool flushing = false;
    for (;;) {
        char* to = out.data() + used;
        std::size_t room = out.size() - used;
        // Once the last part is through, one more call ends any shift state.
        std::size_t result = flushing ? iconv(descriptor_.get(), nullptr, nullptr, &to, &room)
                                      : iconv(descriptor_.get(), &in, &in_left, &to, &room);
        int error = errno;
        used = static_cast<std::size_t>(to - out.data());
        if (result != kFailed) {
            if (flushing || !last) break;
            flushing = true;
        } else if (error == E2BIG) {
            out.resize(out.size() * 2);
        } else if (error == EILSEQ || error == EINVAL) {
            out.resize(used);
            return stopped_at(part, static_cast<std::size_t>(in - part.data()), error, last);
        } else {
            throw std::system_error(error, std::generic_category(), "iconv");
        }
    }
    out.resize(used);
    converted_ += part.size();
    cut_.clear();
    return std::nullopt;
}

std::optional<ConversionFailure> IconvConversion::stopped_at(std::string_view part, std::size_t stopped,
                                                                          int error, bool last) {
    // A character cut by the part's end waits. A bad one is bad in the bytes
    // at hand, which are all that failure_at needs to name it.
    if (!last && error == EINVAL) {
        // part may be cut_ itself.
        Text rest(part.substr(stopped));
        cut_ = std::move(rest);
        converted_ += stopped;
        return std::nullopt;
    }
    ConversionFailure failure = failure_at(part, stopped);
    failure.offset += converted_;
    return failure;
}

// iconv names only where it stopped; the shortest run of bytes there that is
// no longer merely incomplete is the offending character.
ConversionFailure IconvConversion::failure_at(std::string_view source, std::size_t offset) {
    std::string_view rest = source.substr(offset);
    if (rest.empty()) throw std::logic_error("iconv failed at the end of its input");
    std::size_t longest = std::min(rest.size(), kLongestCharacter);
    std::size_t length = 1;
    for (; length < longest; ++length) {
        reset();
        char* in = const_cast<char*>(rest.data());
        std::size_t in_left = length;
        char scratch[64];
        char* to = scratch;
        std::size_t room = sizeof scratch;
        if (iconv(descriptor_.get(), &in, &in_left, &to, &room) != kFailed || errno != EINVAL) break;
    }
    return {offset, Text(rest.substr(0, length))};
}

}  // namespace wendlet::cli
