/*
 * Checks the error type, the typed accessors and the property lookup of a form description with
 * properties built by hand, so no parsing takes part. The accessor tests share constant
 * properties, one of each kind, and give them both to the accessor that fits and to others that
 * must refuse them. A refusal arrives as a FormError, which failure_of turns into its text so that
 * the whole message can be compared.
 */
#include "FormDescription.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using wendlet::FormError;
using wendlet::FormObject;
using wendlet::FormProperty;
using wendlet::FormValue;

namespace {

using Kind = FormValue::Kind;

// A property at line 7 whose value is of `kind`; only the member that kind uses is set.
FormProperty property(std::string name, Kind kind, std::int32_t integer, std::string text,
                      std::vector<std::string> set = {}) {
    FormProperty p;
    p.name = std::move(name);
    p.value.kind = kind;
    p.value.integer = integer;
    p.value.text = std::move(text);
    p.value.set = std::move(set);
    // Expected accessor messages below carry this number after the file name, as in
    // "main.form:7:", so changing it means changing them.
    p.line = 7;
    return p;
}

FormProperty identifier_property(std::string name, std::string identifier) {
    return property(std::move(name), Kind::Identifier, 0, std::move(identifier));
}

// Built before main runs and then only read, so tests may share them in any order. The string's
// bytes lie above 0x7F and must come back unchanged.
const FormProperty kInteger = property("Left", Kind::Integer, -11, "");
const FormProperty kString = property("Caption", Kind::String, 0, "\xE9\x97\x9C");
const FormProperty kIdentifier = identifier_property("Color", "clBtnFace");
const FormProperty kSet = property("BorderIcons", Kind::Set, 0, "", {"biSystemMenu", "biMinimize"});

// What an accessor throws for `p`, or "" when it returns.
std::string failure_of(const std::function<void(const FormProperty&)>& accessor, const FormProperty& p) {
    // Only a FormError is turned into text. Any other exception passes through and fails the test
    // that called.
    try {
        accessor(p);
    } catch (const FormError& error) {
        return error.what();
    }
    return "";
}

TEST(FormError, NamesFileAndLineBeforeTheDetail) {
    const FormError error("main.form", 7, "unknown property 'Captoin' of TLabel");
    EXPECT_STREQ(error.what(), "main.form:7: unknown property 'Captoin' of TLabel");
    // The binding compiles only while FormError derives publicly from std::runtime_error, which
    // lets callers that catch a standard exception get the same text.
    const std::runtime_error& as_runtime_error = error;
    EXPECT_STREQ(as_runtime_error.what(), error.what());
}

TEST(FormAccessors, ReturnTheValueOfTheExpectedKind) {
    EXPECT_EQ(as_integer(kInteger, "main.form"), -11);
    EXPECT_EQ(as_string(kString, "main.form"), "\xE9\x97\x9C");
    EXPECT_EQ(as_identifier(kIdentifier, "main.form"), "clBtnFace");
    EXPECT_EQ(as_set(kSet, "main.form"), (std::vector<std::string>{"biSystemMenu", "biMinimize"}));
}

TEST(FormAccessors, RejectAnotherKindAtThePropertysLine) {
    // Each lambda fixes the file name and drops the result, which gives accessors with different
    // return types one signature for the table.
    const auto integer = [](const FormProperty& p) { as_integer(p, "about.form"); };
    const auto string = [](const FormProperty& p) { as_string(p, "about.form"); };
    const auto identifier = [](const FormProperty& p) { as_identifier(p, "about.form"); };
    const auto set = [](const FormProperty& p) { as_set(p, "about.form"); };
    struct Case {
        std::function<void(const FormProperty&)> accessor;
        const FormProperty& property;
        std::string message;
    };
    // Each accessor meets two kinds it must refuse. The message names the property, then the kind
    // wanted and the kind found, each with its article.
    const Case cases[] = {
        {integer, kString, "about.form:7: 'Caption' must be an integer, not a string"},
        {integer, kIdentifier, "about.form:7: 'Color' must be an integer, not an identifier"},
        {string, kInteger, "about.form:7: 'Left' must be a string, not an integer"},
        {string, kIdentifier, "about.form:7: 'Color' must be a string, not an identifier"},
        {identifier, kString, "about.form:7: 'Caption' must be an identifier, not a string"},
        {identifier, kSet, "about.form:7: 'BorderIcons' must be an identifier, not a set"},
        {set, kIdentifier, "about.form:7: 'Color' must be a set, not an identifier"},
        {set, kInteger, "about.form:7: 'Left' must be a set, not an integer"},
    };
    for (const auto& c : cases) EXPECT_EQ(failure_of(c.accessor, c.property), c.message);
}

TEST(FormAccessors, BooleanIsTheIdentifierTrueOrFalse) {
    const auto boolean = [](const FormProperty& p) { as_boolean(p, "main.form"); };
    EXPECT_TRUE(as_boolean(identifier_property("Visible", "true"), "main.form"));
    EXPECT_FALSE(as_boolean(identifier_property("Visible", "false"), "main.form"));
    // The kind is right here and only the text is wrong, so the message quotes the text: "True"
    // with a capital is not accepted.
    EXPECT_EQ(failure_of(boolean, identifier_property("Visible", "True")),
              "main.form:7: 'Visible' must be true or false, not 'True'");
    // A quoted "true" is refused for its kind, although its text would fit.
    EXPECT_EQ(failure_of(boolean, property("Visible", Kind::String, 0, "true")),
              "main.form:7: 'Visible' must be an identifier, not a string");
}

TEST(FormObject, FindsAPropertyByItsExactName) {
    FormObject object;
    object.properties = {kInteger, kString};
    ASSERT_NE(object.find("Caption"), nullptr);
    // Comparing addresses shows that find points into the object's own list and returns no copy,
    // so changing that list can leave the pointer dangling.
    EXPECT_EQ(object.find("Caption"), &object.properties[1]);
    EXPECT_EQ(object.find("caption"), nullptr);
    EXPECT_EQ(object.find("Top"), nullptr);
}

}  // namespace
