#include "dialect_options.h"

#include <string>

#include "char_classes.h"
#include "message_quoting.h"
#include "utf8.h"

namespace wendlet::cli {
namespace {

// Why c cannot be kept, or nothing when it can.
std::optional<std::string> why_not_kept(unsigned char c) {
    if (c == '%') return "a kept '%' would make the output impossible to decode";
    if (c == ' ') return "a space is encoded by the dialect";
    if (detail::is_plain(c)) return "letters and digits are always kept";
    if (!detail::is_keepable(c)) return "only printable ASCII punctuation can be kept";
    return std::nullopt;
}

// What stands at the start of the marks as a message shows it: the whole
// character where a longer one starts there, since its first byte alone
// would show as no character at all; a byte of none in hex.
std::string shown_start(std::string_view marks) {
    auto c = static_cast<unsigned char>(marks.front());
    if (c < 0x80) return escaped_controls(marks.substr(0, 1));
    Utf8Start start = utf8_start(marks);
    if (start.state == Utf8Start::State::whole) return escaped_controls(marks.substr(0, start.length));
    return {'\\', 'x', detail::kUpperHex[c >> 4], detail::kUpperHex[c & 15]};
}

}  // namespace

std::optional<UsageError> add_kept_marks(std::string_view option, std::string_view marks, AsciiSet& kept) {
    for (std::size_t at = 0; at < marks.size(); ++at) {
        auto c = static_cast<unsigned char>(marks[at]);
        if (auto why = why_not_kept(c)) {
            return UsageError{"option '" + std::string(option) + "' cannot keep '" +
                              shown_start(marks.substr(at)) + "': " + *why};
        }
        kept.add(c);
    }
    return std::nullopt;
}

std::optional<UsageError> dialect_conflict(Mode mode, const Dialect& dialect) {
    if (mode == Mode::encode && dialect.lenient) return UsageError{"option '--lenient' applies to decode and recode only"};
    // An escape that recode wrote as its mark would change what the URL
    // says: %2F within a path's segment, %26 within a query's value.
    if (mode == Mode::recode && !dialect.kept.empty())
        return UsageError{"option '--keep' does not apply to recode, whose escapes stay escapes"};
    return std::nullopt;
}

}  // namespace wendlet::cli
