/*
 * Turns UTF-8 bytes into UTF-16 units and hands them to the console in slices. A character cut by
 * the end of one write stays in held_, and the next write puts it in front of its own bytes. What
 * is still held after the last write is shown by finish as replacement characters.
 */
#include <cerrno>

#include "console_text.h"
#include "console_windows.h"
#include "utf8.h"
#include "windows_errno.h"

namespace wendlet::cli {
namespace {

// UTF-16 units handed to the console in one call at most.
constexpr std::size_t kSlice = 8192;
constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

bool ConsoleOutput::write(std::string_view bytes) {
    std::string text = std::move(held_);
    text.append(bytes);
    std::string_view ready(text);
    std::size_t cut = cut_character_length(ready);
    ready.remove_suffix(cut);
    // Room for one more character of two units beyond the slice.
    wchar_t units[kSlice + 1];
    std::size_t count = 0;
    while (!ready.empty()) {
        std::size_t length = character_length(ready);
        char32_t code_point = length ? *sole_code_point(ready.substr(0, length)) : kReplacement;
        // A byte that starts no well-formed character is passed over alone, so decoding resumes at
        // the very next byte.
        ready.remove_prefix(length ? length : 1);
        if (code_point >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600: its upper ten bits give 0xD83D, its lower ten
            // 0xDE00.
            units[count++] = static_cast<wchar_t>(0xD800 + ((code_point - 0x10000) >> 10));
            units[count++] = static_cast<wchar_t>(0xDC00 + (code_point & 0x3FF));
        } else {
            units[count++] = static_cast<wchar_t>(code_point);
        }
        if (count >= kSlice) {
            if (!show(units, count)) return false;
            count = 0;
        }
    }
    if (count && !show(units, count)) return false;
    held_ = text.substr(text.size() - cut);
    return true;
}

bool ConsoleOutput::finish() {
    // One U+FFFD for each held byte, as write shows malformed bytes: a cut E2 82 gives two.
    std::wstring replacements(held_.size(), static_cast<wchar_t>(kReplacement));
    held_.clear();
    return replacements.empty() || show(replacements.data(), replacements.size());
}

bool ConsoleOutput::show(const wchar_t* units, std::size_t count) const {
    while (count != 0) {
        DWORD shown = 0;
        if (!WriteConsoleW(console_, units, static_cast<DWORD>(count), &shown, nullptr)) return fail_with_last_error();
        // A console that takes nothing would otherwise be asked again forever.
        if (shown == 0) {
            errno = EIO;
            return false;
        }
        units += shown;
        count -= shown;
    }
    return true;
}

}  // namespace wendlet::cli
