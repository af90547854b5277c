/*
 * Each conversion makes two system calls: the first, given no buffer, only measures the result,
 * and the second fills a string of exactly that size.
 */
#include "wide_text_windows.h"

#include <windows.h>

#include <climits>

namespace wendlet::cli {

std::optional<std::wstring> wide_from_utf8(std::string_view utf8) {
    // The system call fails on a zero length, which would read below as malformed text.
    if (utf8.empty()) return std::wstring();
    // The call takes its length as an int, so a longer text is refused before the cast.
    if (utf8.size() > INT_MAX) return std::nullopt;
    int length = static_cast<int>(utf8.size());
    int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
    if (units <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, wide.data(), units);
    return wide;
}

std::string utf8_from_wide(std::wstring_view wide) {
    if (wide.empty()) return {};
    int length = static_cast<int>(wide.size());
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

}  // namespace wendlet::cli
