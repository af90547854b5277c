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
    ConversionFailure source_of(std::size_t written) override;

private:
    struct Closer {
        void operator()(iconv_t descriptor) const { iconv_close(descriptor); }
    };

    ConversionFailure failure_at(std::string_view source, std::size_t offset);
    // Where iconv stopped with error (EILSEQ or EINVAL): a failure, or the
    // start of what waits for the next part.
    std::optional<ConversionFailure> stopped_at(std::string_view part, std::size_t stopped, int error, bool last);
    void reset();
    // How much of source the conversion takes from its initial state to
    // write at most room bytes, and how much it writes.
    std::pair<std::size_t, std::size_t> taken_within(std::string_view source, std::size_t room);

    std::unique_ptr<std::remove_pointer_t<iconv_t>, Closer> descriptor_;
    // What the last convert() converted, and where in the text it began.
    std::string_view last_source_;
    Text last_joined_;
    std::uint64_t last_source_at_ = 0;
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

void IconvConversion::reset() { iconv(descriptor_.get(), nullptr, nullptr, nullptr, nullptr); }

void IconvConversion::begin() {
    reset();
    cut_.clear();
    converted_ = 0;
}

std::optional<ConversionFailure> IconvConversion::convert(std::string_view part, bool last, Text& out) {
    last_source_at_ = converted_;
    if (!cut_.empty()) {
        cut_ += part;
        last_joined_.swap(cut_);
        cut_.clear();
        part = last_joined_;
    }
    last_source_ = part;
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
    return std::nullopt;
}

std::optional<ConversionFailure> IconvConversion::stopped_at(std::string_view part, std::size_t stopped,
                                                                          int error, bool last) {
    // A character cut by the part's end waits. A bad one is bad in the bytes
    // at hand, which are all that failure_at needs to name it.
    if (!last && error == EINVAL) {
        cut_ = part.substr(stopped);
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

std::pair<std::size_t, std::size_t> IconvConversion::taken_within(std::string_view source, std::size_t room) {
    reset();
    char* in = const_cast<char*>(source.data());
    std::size_t in_left = source.size();
    Text scratch(room, '\0');
    char* to = scratch.data();
    iconv(descriptor_.get(), &in, &in_left, &to, &room);
    return {static_cast<std::size_t>(in - source.data()), static_cast<std::size_t>(to - scratch.data())};
}

// The conversion stops short of a character whose form does not fit the
// room left, so the room that ends right before the refused form tells
// where its character starts, and one character more where it ends. Only
// the charsets of fixed-size code units that take no byte order mark write
// such forms (glibc's UCS-4 and WCHAR_T), so the part converts alike from
// the initial state, as failure_at takes it too.
ConversionFailure IconvConversion::source_of(std::size_t written) {
    std::string_view source = last_source_;
    auto [start, before] = taken_within(source, written);
    if (before != written) throw std::logic_error("iconv wrote no form where the check found one");
    std::size_t end = start;
    for (std::size_t room = written + 1; end == start; ++room) {
        if (room > written + 64) throw std::logic_error("iconv wrote a form longer than any");
        end = taken_within(source, room).first;
    }
    return {last_source_at_ + start, Text(source.substr(start, end - start))};
}

}  // namespace wendlet::cli
