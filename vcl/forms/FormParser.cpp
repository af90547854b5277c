// The parser of form descriptions: tokens, objects and property values.
#include "FormParser.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace wendlet {

namespace {

// Turns the text of a description into a tree of FormObject, one line at a time, and throws
// FormError at the first fault. Parser::parse cuts out the lines, parse_line decides whether each
// opens an object, closes one or sets a property, and parse_value picks a reader by the value's
// first character. Objects not yet closed wait on the stack open_; closing one moves it into its
// parent's children, or into root_ when it was the outermost. No construct but an object spans
// lines, so a string or set must end on the line it starts.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The carriage return counts as a blank, so that trimming drops the one a CRLF line keeps before
// its newline.
constexpr std::string_view kBlanks = " \t\r";
constexpr std::string_view kExpectedLine = "expected 'Name = Value', 'Class Name {' or '}'";
constexpr std::string_view kAfterTopLevel = "text after the end of the top-level object";

bool is_identifier_start(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool is_identifier_char(char c) { return is_identifier_start(c) || (c >= '0' && c <= '9'); }

// Gives -1 for anything but a hexadecimal digit, which the caller tests for; 'B' and 'b' both give
// 11.
int hex_digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    // A character that is not blank exists by now, so the search from the end cannot fail. For " a
    // b " first is 1 and last is 3, giving a length of 3.
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// With nothing but blanks left the search gives npos; the minimum turns that into the size, so
// substr yields an empty view instead of throwing.
void skip_blanks(std::string_view& s) { s = s.substr(std::min(s.find_first_not_of(kBlanks), s.size())); }

FormValue text_value(FormValue::Kind kind, std::string text) {
    FormValue value;
    value.kind = kind;
    value.text = std::move(text);
    return value;
}

// Removes the identifier at the start of `s` and returns it; empty if none.
std::string_view take_identifier(std::string_view& s) {
    // From "Font.Name" this takes "Font" and leaves ".Name"; when there is no identifier, `s`
    // stays as it was.
    if (s.empty() || !is_identifier_start(s.front())) return {};
    std::size_t length = 1;
    while (length < s.size() && is_identifier_char(s[length])) ++length;
    const auto identifier = s.substr(0, length);
    s.remove_prefix(length);
    return identifier;
}

// Reads the file line by line into a stack of open objects, the innermost last.
class Parser {
public:
    explicit Parser(std::string_view file_name) : file_name_(file_name) {}

    // Good for one call per Parser: the line count and the known object names are not reset, and
    // the root is moved out at the end.
    FormObject parse(std::string_view text) {
        // Left in place, the mark would make the first line start with a byte that no identifier
        // can start with.
        if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
        while (!text.empty()) {
            const auto end = text.find('\n');
            ++line_;
            // On a last line without a newline `end` is npos, and substr then takes all that
            // remains.
            parse_line(trimmed(text.substr(0, end)));
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        }
        // Faults found at the end name the last line; an empty text has a line 1 all the same.
        line_ = std::max(line_, 1);
        if (!open_.empty()) {
            fail("missing '}' of object '" + open_.back().name + "' (opened at line " +
                 std::to_string(open_.back().line) + ")");
        }
        if (!root_) fail("empty form description: no object");
        return std::move(*root_);
    }

private:
    [[noreturn]] void fail(std::string_view detail) const { throw FormError(file_name_, line_, detail); }

    void parse_line(std::string_view line) {
        // A '#' opens a comment only at the start of a line. After a value it belongs to the
        // value, so "Left = 8 # x" fails as a bad integer.
        if (line.empty() || line.front() == '#') return;
        if (line == "}") return close_object();
        auto rest = line;
        const auto first_name = take_identifier(rest);
        if (first_name.empty()) fail(kExpectedLine);
        // A dot right after the first name, or an '=' after optional blanks, marks a property. The
        // whole line is passed on, since parse_property splits it afresh at the '='.
        if (rest.starts_with('.') || trimmed(rest).starts_with('=')) return parse_property(line);
        skip_blanks(rest);
        const auto object_name = take_identifier(rest);
        if (object_name.empty() || trimmed(rest) != "{") fail(kExpectedLine);
        open_object(first_name, object_name);
    }

    void open_object(std::string_view class_name, std::string_view name) {
        if (open_.empty() && root_) fail(kAfterTopLevel);
        // For a name already taken, try_emplace leaves the entry alone, so the message can give
        // the line of its first use. Closing an object does not free its name.
        const auto [first, inserted] = object_lines_.try_emplace(std::string(name), line_);
        if (!inserted) {
            fail("duplicate object name '" + first->first + "' (first at line " + std::to_string(first->second) +
                 ")");
        }
        FormObject& opened = open_.emplace_back();
        opened.class_name = class_name;
        opened.name = name;
        opened.line = line_;
    }

    void close_object() {
        if (open_.empty()) fail("stray '}'");
        // Moved out before the pop, which destroys the stack's last element.
        FormObject closed = std::move(open_.back());
        open_.pop_back();
        if (open_.empty()) {
            // Set at most once, because open_object refuses a second top-level object.
            root_ = std::move(closed);
        } else {
            open_.back().children.push_back(std::move(closed));
        }
    }

    void parse_property(std::string_view line) {
        // The first '=' splits the line, so later ones stay in the value, as in Caption = "a=b".
        const auto equals = line.find('=');
        const auto name = trimmed(line.substr(0, equals));
        if (equals == std::string_view::npos || !is_property_name(name)) fail(kExpectedLine);
        if (open_.empty()) fail(root_ ? kAfterTopLevel : "property outside an object");
        FormObject& owner = open_.back();
        if (const FormProperty* first = owner.find(name)) {
            fail("duplicate property '" + first->name + "' (first at line " + std::to_string(first->line) + ")");
        }
        owner.properties.push_back({.name = std::string(name), .value = parse_value(trimmed(line.substr(equals + 1))),
                                    .line = line_});
    }

    static bool is_property_name(std::string_view name) {
        // Each round takes one part and the dot after it. "Font.Name" ends with nothing left after
        // a part and passes; "Font." has no part after its dot, so the loop ends and the name is
        // refused.
        while (!take_identifier(name).empty()) {
            if (name.empty()) return true;
            if (name.front() != '.') return false;
            name.remove_prefix(1);
        }
        return false;
    }

    FormValue parse_value(std::string_view text) const {
        if (text.empty()) fail("missing value");
        if (text.front() == '"') return parse_string(text);
        if (text.front() == '[') return parse_set(text);
        if (text.front() == '-' || (text.front() >= '0' && text.front() <= '9')) return parse_integer(text);
        auto rest = text;
        const auto identifier = take_identifier(rest);
        if (identifier.empty() || !rest.empty()) fail("bad value '" + std::string(text) + "'");
        return text_value(FormValue::Kind::Identifier, std::string(identifier));
    }

    FormValue parse_integer(std::string_view text) const {
        std::int32_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // This test comes first because from_chars also reads past all the digits of a number that
        // is too large. "12x" stops at the x and is a bad integer, as is a lone "-", while
        // "3000000000" is read to its end and falls to the range check below.
        if (end != text.data() + text.size()) fail("bad integer '" + std::string(text) + "'");
        if (error == std::errc::result_out_of_range) fail("integer out of range: " + std::string(text));
        FormValue integer;
        integer.kind = FormValue::Kind::Integer;
        integer.integer = value;
        return integer;
    }

    // `text` starts with the opening quote.
    FormValue parse_string(std::string_view text) const {
        std::string bytes;
        for (std::size_t at = 1; at < text.size(); ++at) {
            const char c = text[at];
            if (c == '"') {
                // The first quote without a backslash ends the string and must be the last
                // character of the value.
                if (at + 1 != text.size()) fail("unexpected text after the string");
                return text_value(FormValue::Kind::String, std::move(bytes));
            }
            if (c != '\\') {
                bytes += c;
                continue;
            }
            // A backslash as the last character has nothing to escape, so the string counts as
            // unterminated.
            if (++at == text.size()) break;
            bytes += escaped_byte(text, at);
        }
        fail("unterminated string");
    }

    // The byte of the escape whose letter stands at text[at]; leaves `at` on its last character.
    char escaped_byte(std::string_view text, std::size_t& at) const {
        switch (text[at]) {
            case '"': return '"';
            case '\\': return '\\';
            case 'n': return '\n';
            case 't': return '\t';
            case 'x': {
                // Each position is checked against the size before it is read, so an escape cut
                // short by the end of the line gives -1 here too.
                const int high = at + 1 < text.size() ? hex_digit_value(text[at + 1]) : -1;
                const int low = at + 2 < text.size() ? hex_digit_value(text[at + 2]) : -1;
                if (high < 0 || low < 0) fail("'\\x' needs two hexadecimal digits");
                at += 2;
                // For \x41 this is 4 * 16 + 1 = 65, the letter A. The largest result, 255, still
                // fits one byte.
                return static_cast<char>(high * 16 + low);
            }
            default:
                fail("bad escape '\\" + std::string(1, text[at]) + "' (only \\\" \\\\ \\n \\t \\xHH)");
        }
    }

    // `text` starts with the opening bracket.
    FormValue parse_set(std::string_view text) const {
        FormValue value;
        value.kind = FormValue::Kind::Set;
        auto rest = text.substr(1);
        skip_blanks(rest);
        // An empty set is allowed, but a comma must be followed by another member: "[a,]" fails in
        // the loop, where an identifier is expected.
        if (!rest.starts_with(']')) {
            while (true) {
                skip_blanks(rest);
                const auto member = take_identifier(rest);
                if (member.empty()) fail(rest.empty() ? "unterminated set" : "expected an identifier in the set");
                value.set.emplace_back(member);
                skip_blanks(rest);
                if (rest.empty()) fail("unterminated set");
                if (rest.front() == ']') break;
                if (rest.front() != ',') fail("expected ',' or ']' in the set");
                rest.remove_prefix(1);
            }
        }
        // The closing bracket has not been removed, so a size of 1 means that nothing follows it.
        if (rest.size() != 1) fail("unexpected text after the set");
        return value;
    }

    std::string_view file_name_;
    int line_ = 0;
    std::vector<FormObject> open_;
    std::optional<FormObject> root_;
    // Names are unique across the whole file, since every object becomes a member of one window.
    std::unordered_map<std::string, int> object_lines_;
};

}  // namespace

FormObject parse_form(std::string_view text, std::string_view file_name) { return Parser(file_name).parse(text); }

}  // namespace wendlet
