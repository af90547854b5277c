// Reading typed values out of a parsed form description, with the file and line of a misfit.
#include "FormDescription.h"

#include <algorithm>
#include <string>
#include <utility>

namespace wendlet {

namespace {

// Typed access to a property's value, and the building of the exception thrown on a misfit. The
// as_ functions go through value_of_kind, which compares the stored kind with the wanted one
// before a field is read; as_boolean builds on as_identifier, because true and false are stored as
// plain identifiers. Strings, identifiers and sets come back as references into the property, so
// the property must outlive them.
std::string error_message(std::string_view file, int line, std::string_view detail) {
    std::string message(file);
    message += ':';
    message += std::to_string(line);
    message += ": ";
    message += detail;
    return message;
}

const char* kind_name(FormValue::Kind kind) {
    switch (kind) {
        case FormValue::Kind::Integer: return "an integer";
        case FormValue::Kind::String: return "a string";
        case FormValue::Kind::Identifier: return "an identifier";
        case FormValue::Kind::Set: return "a set";
    }
    // Getting here is undefined behaviour, so a Kind added to the enum needs its own case above.
    std::unreachable();
}

// Fields of the other kinds keep their defaults, so without this check a string read as an integer
// would quietly give 0.
const FormValue& value_of_kind(const FormProperty& property, FormValue::Kind kind, std::string_view file) {
    if (property.value.kind != kind) {
        throw FormError(file, property.line,
                        "'" + property.name + "' must be " + kind_name(kind) + ", not " +
                            kind_name(property.value.kind));
    }
    return property.value;
}

}  // namespace

FormError::FormError(std::string_view file, int line, std::string_view detail)
    : std::runtime_error(error_message(file, line, detail)) {}

// The pointer leads into the vector of properties and goes stale when that vector grows.
const FormProperty* FormObject::find(std::string_view property_name) const {
    const auto found = std::ranges::find(properties, property_name, &FormProperty::name);
    return found == properties.end() ? nullptr : &*found;
}

std::int32_t as_integer(const FormProperty& property, std::string_view file) {
    return value_of_kind(property, FormValue::Kind::Integer, file).integer;
}

const std::string& as_string(const FormProperty& property, std::string_view file) {
    return value_of_kind(property, FormValue::Kind::String, file).text;
}

const std::string& as_identifier(const FormProperty& property, std::string_view file) {
    return value_of_kind(property, FormValue::Kind::Identifier, file).text;
}

const std::vector<std::string>& as_set(const FormProperty& property, std::string_view file) {
    return value_of_kind(property, FormValue::Kind::Set, file).set;
}

bool as_boolean(const FormProperty& property, std::string_view file) {
    const std::string& identifier = as_identifier(property, file);
    if (identifier == "true") return true;
    if (identifier == "false") return false;
    throw FormError(file, property.line,
                    "'" + property.name + "' must be true or false, not '" + identifier + "'");
}

}  // namespace wendlet
