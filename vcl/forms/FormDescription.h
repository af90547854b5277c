// The parsed form description of one window: a tree of objects, each with its
// properties in the order written and the line it stands on, so that whoever
// binds the tree to controls can name file:line in its own errors.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace wendlet {

// Every error in a form description, the parser's and the binder's alike:
// what() is "main.form:12: unterminated string".
class FormError : public std::runtime_error {
public:
    FormError(std::string_view file, int line, std::string_view detail);
};

struct FormValue {
    enum class Kind { Integer, String, Identifier, Set };

    Kind kind = Kind::Integer;
    std::int32_t integer = 0;
    // The bytes of a string, escapes resolved, or the identifier itself.
    std::string text;
    // The members of a set, in the order written.
    std::vector<std::string> set;
};

struct FormProperty {
    // An identifier, possibly dotted: "Left", "Font.Name".
    std::string name;
    FormValue value;
    int line = 0;
};

struct FormObject {
    std::string class_name;
    std::string name;
    int line = 0;
    std::vector<FormProperty> properties;
    std::vector<FormObject> children;

    // The property of that exact name (names are case-sensitive), or nullptr.
    const FormProperty* find(std::string_view property_name) const;
};

// The value of a property as the kind the caller expects. A value of another
// kind throws FormError at the property's line in `file`, e.g.
// "main.form:4: 'Left' must be an integer, not a string".
std::int32_t as_integer(const FormProperty& property, std::string_view file);
const std::string& as_string(const FormProperty& property, std::string_view file);
const std::string& as_identifier(const FormProperty& property, std::string_view file);
const std::vector<std::string>& as_set(const FormProperty& property, std::string_view file);
// The identifier `true` or `false`; any other value throws FormError.
bool as_boolean(const FormProperty& property, std::string_view file);

}  // namespace wendlet
