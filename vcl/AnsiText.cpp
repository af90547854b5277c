// UTF-8 texts converted to the ANSI code page through the system.
#include "AnsiText.h"

#include <windows.h>

#include <stdexcept>

// Converts by way of UTF-16. Each of the two steps calls the system twice: once for the length,
// once to fill a buffer of that size.
std::string Utf8ToAnsi(std::string_view utf8) {
    // MultiByteToWideChar fails on a length of 0, which would be mistaken for invalid UTF-8 below.
    if (utf8.empty()) return {};
    int wide_length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                                          nullptr, 0);
    if (wide_length == 0) throw std::runtime_error("text is not valid UTF-8: " + std::string(utf8));
    std::wstring wide(static_cast<std::size_t>(wide_length), L'\0');
    // The first call has already rejected invalid input, so the flag is not repeated.
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), wide_length);
    int ansi_length = WideCharToMultiByte(CP_ACP, 0, wide.data(), wide_length, nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<std::size_t>(ansi_length), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), wide_length, ansi.data(), ansi_length, nullptr, nullptr);
    return ansi;
}
