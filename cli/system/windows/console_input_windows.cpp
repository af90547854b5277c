#include <algorithm>
#include <cstring>

#include "console_windows.h"
#include "windows_errno.h"

namespace wendlet::cli {
namespace {

// UTF-16 units asked of the console in one read.
constexpr DWORD kTypedUnits = 4096;
constexpr wchar_t kCtrlZ = 0x1A;

bool is_high_surrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

}  // namespace

std::ptrdiff_t ConsoleInput::read(char* into, std::size_t room) {
    while (taken_ == pending_.size()) {
        if (ended_) return 0;
        if (!read_more()) return -1;
    }
    std::size_t n = std::min(room, pending_.size() - taken_);
    std::memcpy(into, pending_.data() + taken_, n);
    taken_ += n;
    return static_cast<std::ptrdiff_t>(n);
}

bool ConsoleInput::read_more() {
    // One unit before the typed ones for a surrogate pair's first half from the read before.
    wchar_t units[1 + kTypedUnits];
    wchar_t* typed = units + 1;
    DWORD count = 0;
    if (!ReadConsoleW(console_, typed, kTypedUnits, &count, nullptr)) return fail_with_last_error();
    ended_ = count == 0 || (at_line_start_ && typed[0] == kCtrlZ);
    // The rest of the line that ends the input is not the input's.
    DWORD kept = ended_ ? 0 : count;
    if (!ended_) at_line_start_ = typed[count - 1] == L'\n';

    wchar_t* begin = typed;
    if (high_surrogate_) *--begin = high_surrogate_;
    wchar_t* end = typed + kept;
    high_surrogate_ = 0;
    if (!ended_ && is_high_surrogate(end[-1])) high_surrogate_ = *--end;
    // A surrogate without its other half, which no typing gives, becomes U+FFFD.
    int length = static_cast<int>(end - begin);
    pending_.resize(3 * static_cast<std::size_t>(length));
    int bytes = length == 0 ? 0
                            : WideCharToMultiByte(CP_UTF8, 0, begin, length, pending_.data(),
                                                  static_cast<int>(pending_.size()), nullptr, nullptr);
    if (length != 0 && bytes == 0) return fail_with_last_error();
    pending_.resize(static_cast<std::size_t>(bytes));
    taken_ = 0;
    return true;
}

}  // namespace wendlet::cli
