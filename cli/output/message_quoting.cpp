#include "message_quoting.h"

#include <algorithm>

namespace wendlet::cli {
namespace {

bool is_control(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

void append_escape(std::string& to, char c) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    switch (c) {
    case '\n':
        to += "\\n";
        return;
    case '\r':
        to += "\\r";
        return;
    case '\t':
        to += "\\t";
        return;
    default:
        auto byte = static_cast<unsigned char>(c);
        to += {'\\', 'x', kHexDigits[byte >> 4], kHexDigits[byte & 15]};
    }
}

// Builds 'plain'$'\n'\''...: each run of bytes in the quoting it needs.
class ShellQuoting {
public:
    void add(char c) {
        if (is_control(c)) {
            enter(State::escapes);
            append_escape(text_, c);
        } else if (c == '\'') {
            enter(State::bare);
            text_ += "\\'";
        } else {
            enter(State::single);
            text_ += c;
        }
    }

    std::string finish() {
        enter(State::bare);
        return text_.empty() ? "''" : text_;
    }

private:
    enum class State { bare, single, escapes };

    void enter(State state) {
        if (state == state_) return;
        if (state_ != State::bare) text_ += '\'';
        if (state == State::single) text_ += '\'';
        if (state == State::escapes) text_ += "$'";
        state_ = state;
    }

    std::string text_;
    State state_ = State::bare;
};

// Appended piece by piece: GCC 12 warns of overlapping copies, falsely, when
// a literal is added in front of a string.
std::string enclosed(char quote, std::string_view name) {
    std::string text(1, quote);
    text += name;
    text += quote;
    return text;
}

}  // namespace

std::string escaped_controls(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        if (is_control(c)) append_escape(escaped, c);
        else escaped += c;
    }
    return escaped;
}

std::string quoted_file_name(std::string_view name) {
    bool has_control = std::any_of(name.begin(), name.end(), is_control);
    if (!has_control && name.find('\'') == std::string_view::npos) return enclosed('\'', name);
    // Within double quotes a shell still expands these ("!" in an interactive one).
    if (!has_control && name.find_first_of("\"$`\\!") == std::string_view::npos) return enclosed('"', name);
    ShellQuoting quoting;
    for (char c : name) quoting.add(c);
    return quoting.finish();
}

}  // namespace wendlet::cli
