/*
 * Turns a charset name into a code page that the system converts exactly, and tells where its
 * characters end. The name gives a number, and the number has to pass the system's checks before a
 * CodePage exists. The lead bytes of a double-byte page are then asked once and kept, so that
 * finding character ends in a text needs no further system call.
 */
#include "code_page.h"

#include <windows.h>

#include <algorithm>
#include <charconv>
#include <string>

#include "utf8.h"

namespace wendlet::cli {
namespace {

std::string lowercase(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    return lower;
}

std::optional<unsigned int> code_page_number(std::string_view name) {
    std::string lower = lowercase(name);
    if (lower == "big5") return 950;
    if (lower == "gbk") return 936;
    if (lower == "utf-8" || lower == "utf8") return CP_UTF8;
    // The min keeps substr in range for a name shorter than the prefix.
    std::string_view digits = std::string_view(lower).substr(std::min<std::size_t>(2, lower.size()));
    if (!lower.starts_with("cp") || digits.empty() || digits.size() > 5) return std::nullopt;
    unsigned int number = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // from_chars stops at the first character that is no digit, so cp95x, read up to 95, is
    // refused here.
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return number;
}

// Some code pages refuse MB_ERR_INVALID_CHARS or WC_NO_BEST_FIT_CHARS, and
// would then convert only by replacing what they cannot.
bool takes_exact_flags(unsigned int id) {
    wchar_t wide;
    if (MultiByteToWideChar(id, MB_ERR_INVALID_CHARS, "a", 1, &wide, 1) != 1) return false;
    char narrow[8];
    BOOL used_default = FALSE;
    // With CP_UTF8 the call fails unless the default character and the used-default pointer are
    // both null.
    if (id == CP_UTF8) return WideCharToMultiByte(id, WC_ERR_INVALID_CHARS, L"a", 1, narrow, sizeof narrow, nullptr, nullptr) == 1;
    return WideCharToMultiByte(id, WC_NO_BEST_FIT_CHARS, L"a", 1, narrow, sizeof narrow, nullptr, &used_default) == 1;
}

}  // namespace

std::optional<CodePage> CodePage::named(std::string_view name) {
    std::optional<unsigned int> id = code_page_number(name);
    if (!id || !IsValidCodePage(*id) || !takes_exact_flags(*id)) return std::nullopt;
    if (*id == CP_UTF8) return CodePage(*id, Kind::utf8);
    CPINFO info;
    if (!GetCPInfo(*id, &info) || info.MaxCharSize > 2) return std::nullopt;
    if (info.MaxCharSize == 1) return CodePage(*id, Kind::single_byte);
    CodePage page(*id, Kind::double_byte);
    for (int byte = 0; byte < 256; ++byte) page.lead_[byte] = IsDBCSLeadByteEx(*id, static_cast<BYTE>(byte));
    return page;
}

std::size_t CodePage::character_length(unsigned char lead) const {
    if (kind_ == Kind::double_byte) return lead_[lead] ? 2 : 1;
    // A byte that starts no UTF-8 character is an offending character of its own.
    if (kind_ == Kind::utf8) return std::max<std::size_t>(sequence_length(lead), 1);
    return 1;
}

// A double-byte text of lead, trail, lead gives 2: the last lead wants two bytes and one is left.
std::size_t CodePage::whole_characters(std::string_view bytes) const {
    if (kind_ == Kind::single_byte) return bytes.size();
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t length = character_length(static_cast<unsigned char>(bytes[at]));
        if (length > bytes.size() - at) break;
        at += length;
    }
    return at;
}

std::string_view CodePage::offending(std::string_view bytes) const {
    if (kind_ == Kind::utf8) return bytes.substr(0, utf8_start(bytes).length);
    // substr stops at the end, so a lead byte with nothing after it gives one byte; bytes must not
    // be empty.
    return bytes.substr(0, character_length(static_cast<unsigned char>(bytes[0])));
}

}  // namespace wendlet::cli
