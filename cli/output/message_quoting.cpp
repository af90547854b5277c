#include "message_quoting.h"

#include <algorithm>

#include "char_classes.h"
#include "utf8.h"

namespace wendlet::cli {
namespace {


// The explicit embeddings, overrides and isolates, which reorder the text
// a terminal shows after them.
bool reorders_text(char32_t code_point) {
    return (code_point >= 0x202A && code_point <= 0x202E) || (code_point >= 0x2066 && code_point <= 0x2069);
}

// The next byte or character of some text, and whether a terminal would act
// on it: a C0 control or DEL; a C1 control, as a byte (0x80 to 0x9F where it
// begins no UTF-8 character) or as a character (U+0080 to U+009F); or a
// control that reorders what follows it.
struct Piece {
    std::size_t length;
    bool is_control;
    char32_t code_point;
};

Piece next_piece(std::string_view rest) {
    auto byte = static_cast<unsigned char>(rest[0]);
    if (byte < 0x80) return {1, byte < 0x20 || byte == 0x7F, byte};
    Utf8Start start = utf8_start(rest);
    if (start.state != Utf8Start::State::whole) return {1, byte < 0xA0, byte};
    char32_t code_point = start.code_point;
    return {start.length, code_point < 0xA0 || reorders_text(code_point), code_point};
}

bool holds_control(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        Piece piece = next_piece(text.substr(at));
        if (piece.is_control) return true;
        at += piece.length;
    }
    return false;
}

// "\u202E" for a character, as a shell's $'...' also reads it.
void append_escape(std::string& to, const Piece& piece) {
    if (piece.length > 1) {
        to += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) to += detail::kUpperHex[(piece.code_point >> shift) & 15];
        return;
    }
    switch (piece.code_point) {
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
        to += {'\\', 'x', detail::kUpperHex[piece.code_point >> 4], detail::kUpperHex[piece.code_point & 15]};
    }
}

// Builds 'plain'$'\n'\''...: each run of bytes in the quoting it needs.
class ShellQuoting {
public:
    void add(std::string_view bytes, const Piece& piece) {
        if (piece.is_control) {
            enter(State::escapes);
            append_escape(text_, piece);
        } else if (bytes == "'") {
            enter(State::bare);
            text_ += "\\'";
        } else {
            enter(State::single);
            text_ += bytes;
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
    // Most messages are printable ASCII alone, which stands as it is.
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) return std::string(text);
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        Piece piece = next_piece(text.substr(at));
        if (piece.is_control) append_escape(escaped, piece);
        else escaped += text.substr(at, piece.length);
        at += piece.length;
    }
    return escaped;
}

std::string quoted_file_name(std::string_view name) {
    bool has_control = holds_control(name);
    if (!has_control && name.find('\'') == std::string_view::npos) return enclosed('\'', name);
    // Within double quotes a shell still expands these ("!" in an interactive one).
    if (!has_control && name.find_first_of("\"$`\\!") == std::string_view::npos) return enclosed('"', name);
    ShellQuoting quoting;
    for (std::size_t at = 0; at < name.size();) {
        Piece piece = next_piece(name.substr(at));
        quoting.add(name.substr(at, piece.length), piece);
        at += piece.length;
    }
    return quoting.finish();
}

}  // namespace wendlet::cli
