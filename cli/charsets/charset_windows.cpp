// Conversion through UTF-16 with the code page functions, which convert
// whatever the system's own code page is. Both steps are asked to fail rather
// than replace: MB_ERR_INVALID_CHARS for invalid bytes, WC_NO_BEST_FIT_CHARS
// and the used-default flag (WC_ERR_INVALID_CHARS towards UTF-8) for
// characters the target lacks. Only on a failure is the text gone through
// character by character, to name the offending one.
#include "charset.h"

#include <windows.h>

#include <climits>
#include <stdexcept>
#include <system_error>

#include "charset_conversion.h"
#include "code_page.h"

namespace wendlet::cli {

const std::string_view kCharsetNamesUsage = "(big5 or cp950, gbk or\n"
                                            "                       cp936, utf-8 or cp65001, or cpNNN for another installed\n"
                                            "                       code page of single or double bytes)";
const std::string_view kKnownCharsetsHint =
    "known: big5, cp950, gbk, cp936, utf-8, cp65001, and cpNNN for an installed code page of single or double bytes";

namespace {

[[noreturn]] void fail(const char* what) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}

int call_size(std::size_t n) {
    if (n > INT_MAX) throw std::length_error("a text too long for the code page functions");
    return static_cast<int>(n);
}

class CodePageConversion : public CharsetConverter::Conversion {
public:
    CodePageConversion(CodePage from, CodePage to) : from_(from), to_(to) {}

    void begin() override {
        cut_.clear();
        converted_ = 0;
    }

    std::optional<ConversionFailure> convert(std::string_view part, bool last, Text& out) override;
    // UTF-8 comes from UTF-16 here, which holds no code point beyond
    // U+10FFFF, and WC_ERR_INVALID_CHARS refuses its lone surrogates.
    ConversionFailure source_of(std::size_t /*written*/) override {
        throw std::logic_error("WideCharToMultiByte wrote UTF-8 beyond Unicode's table");
    }

private:
    // Each false when a character does not convert; other failures throw.
    bool to_wide(std::string_view bytes);
    bool from_wide(Text& out);
    // Where in whole characters the first that does not convert stands.
    ConversionFailure failure_in(std::string_view characters);

    CodePage from_;
    CodePage to_;
    // The start of a character cut off by the last part, then the part
    // after it, when one was cut.
    Text cut_;
    // How many bytes of the text came before the part being converted.
    std::uint64_t converted_ = 0;
    // The text between the two steps.
    std::wstring wide_;
};

std::optional<ConversionFailure> CodePageConversion::convert(std::string_view part, bool last, Text& out) {
    if (!cut_.empty()) {
        cut_ += part;
        part = cut_;
    }
    std::size_t whole = from_.whole_characters(part);
    std::string_view characters = part.substr(0, whole);
    std::size_t used = out.size();
    if (!to_wide(characters) || !from_wide(out)) {
        out.resize(used);
        ConversionFailure failure = failure_in(characters);
        failure.offset += converted_;
        return failure;
    }
    if (last && whole < part.size()) {
        return ConversionFailure{converted_ + whole, Text(from_.offending(part.substr(whole)))};
    }
    converted_ += whole;
    // part may be cut_ itself.
    Text rest(part.substr(whole));
    cut_ = std::move(rest);
    return std::nullopt;
}

bool CodePageConversion::to_wide(std::string_view bytes) {
    wide_.clear();
    if (bytes.empty()) return true;
    // No character of the code pages taken gives more UTF-16 units than it has bytes.
    wide_.resize(bytes.size());
    int units = MultiByteToWideChar(from_.id(), MB_ERR_INVALID_CHARS, bytes.data(), call_size(bytes.size()), wide_.data(),
                                    call_size(wide_.size()));
    if (units == 0) {
        if (GetLastError() == ERROR_NO_UNICODE_TRANSLATION) return false;
        fail("MultiByteToWideChar");
    }
    wide_.resize(static_cast<std::size_t>(units));
    return true;
}

bool CodePageConversion::from_wide(Text& out) {
    if (wide_.empty()) return true;
    std::size_t used = out.size();
    out.resize(used + wide_.size() * to_.bytes_per_unit());
    BOOL used_default = FALSE;
    // UTF-8 has a form for every character, and takes no default character.
    DWORD flags = to_.is_utf8() ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    int written = WideCharToMultiByte(to_.id(), flags, wide_.data(), call_size(wide_.size()), out.data() + used,
                                      call_size(out.size() - used), nullptr, to_.is_utf8() ? nullptr : &used_default);
    if (written == 0) {
        if (GetLastError() == ERROR_NO_UNICODE_TRANSLATION) return false;
        fail("WideCharToMultiByte");
    }
    out.resize(used + static_cast<std::size_t>(written));
    return !used_default;
}

ConversionFailure CodePageConversion::failure_in(std::string_view characters) {
    Text scratch;
    for (std::size_t at = 0; at < characters.size();) {
        std::string_view rest = characters.substr(at);
        std::string_view character = rest.substr(0, from_.character_length(static_cast<unsigned char>(rest[0])));
        if (!to_wide(character)) return {at, Text(from_.offending(rest))};
        scratch.clear();
        if (!from_wide(scratch)) return {at, Text(character)};
        at += character.size();
    }
    throw std::logic_error("a text failed to convert whose every character converts");
}

}  // namespace

std::unique_ptr<CharsetConverter::Conversion> open_conversion(const std::string& from, const std::string& to) {
    std::optional<CodePage> from_page = CodePage::named(from);
    std::optional<CodePage> to_page = CodePage::named(to);
    if (!from_page || !to_page) return nullptr;
    return std::make_unique<CodePageConversion>(*from_page, *to_page);
}

bool names_utf8(const std::string& name) {
    std::optional<CodePage> page = CodePage::named(name);
    return page && page->is_utf8();
}

}  // namespace wendlet::cli
