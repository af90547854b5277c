/*
 * Parses form descriptions from text in memory and compares the outcome as text. A good input goes
 * through parse and then render, which flattens the tree to one line per object or property, so
 * one string comparison covers structure, order, values and line numbers. A bad input goes through
 * parse_failure, which yields the message with its file and line. Both routes place the input in a
 * block of its exact size first, so the parser can't count on a terminating null.
 */
#include "FormParser.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "../exact_buffer.h"

using namespace std::string_literals;
using wendlet::FormError;
using wendlet::FormObject;
using wendlet::FormValue;

namespace {

// The buffer is a temporary that lives until parse_form has returned and is gone before the caller
// looks at the tree. The tree must therefore own its names and texts, as a view into the input
// would dangle.
FormObject parse(const std::string& text) { return wendlet::parse_form(ExactBuffer(text).view(), "main.form"); }

// The message of the FormError that parsing `text` throws, or "" if it parses.
std::string parse_failure(const std::string& text) {
    // A FormError becomes text and other exceptions pass through. Since "" means that the text
    // parsed, a faulty input that is accepted shows up as a mismatch with its expected message.
    try {
        parse(text);
    } catch (const FormError& error) {
        return error.what();
    }
    return "";
}

// The prefix keeps kinds apart that hold the same characters: true renders as "id true", a quoted
// "true" as "str <true>". The angle brackets make blanks at the ends and an empty string visible.
std::string render(const FormValue& value) {
    switch (value.kind) {
        case FormValue::Kind::Integer: return "int " + std::to_string(value.integer);
        case FormValue::Kind::String: return "str <" + value.text + ">";
        case FormValue::Kind::Identifier: return "id " + value.text;
        case FormValue::Kind::Set: {
            std::string members;
            for (const auto& member : value.set) members += (members.empty() ? "" : ",") + member;
            return "set [" + members + "]";
        }
    }
    // Reaching this is undefined behaviour, so a kind added to FormValue needs its own case above.
    std::unreachable();
}

// One line for each object and property: its line number, then what it holds,
// indented by depth; properties come before children, each in their own order.
std::string render(const FormObject& object, const std::string& indent = "") {
    std::string out = std::to_string(object.line) + indent + " " + object.class_name + " " + object.name + "\n";
    for (const auto& p : object.properties) {
        out += std::to_string(p.line) + indent + "   " + p.name + " = " + render(p.value) + "\n";
    }
    // Recursion adds two blanks for each level, and a child's whole subtree is written before the
    // next child.
    for (const auto& child : object.children) out += render(child, indent + "  ");
    return out;
}

TEST(FormParser, BuildsTheTreeWithLinesAndOrderAsWritten) {
    const std::string text =
        "# The main window.\n"
        "TfrmMain frmMain {\n"
        "    Left = 277\n"
        "    Caption = \"Wendlet v1.0\"\n"
        "    Color = clBtnFace\n"
        "\n"
        "    BorderIcons = [biSystemMenu, biMinimize]\n"
        "    Font.Height = -11\n"
        "    TLabel Label1 {\n"
        "        Caption = \"\xE8\xBC\xB8\xE5\x85\xA5\xE6\x95\xB8\xE6\x93\x9A:\"\n"
        "        OnClick = Label1Click\n"
        "        TImage Image1 {\n"
        "        }\n"
        "    }\n"
        "    # Between the children.\n"
        "    TNMURL NMURL1 {\n"
        "        OnError = NMURL1Error\n"
        "    }\n"
        "    Top = 253\n"
        "}\n"
        "# Comments may follow the object.\n";
    EXPECT_EQ(render(parse(text)),
              "2 TfrmMain frmMain\n"
              "3   Left = int 277\n"
              "4   Caption = str <Wendlet v1.0>\n"
              "5   Color = id clBtnFace\n"
              "7   BorderIcons = set [biSystemMenu,biMinimize]\n"
              "8   Font.Height = int -11\n"
              "19   Top = int 253\n"
              "9   TLabel Label1\n"
              "10     Caption = str <\xE8\xBC\xB8\xE5\x85\xA5\xE6\x95\xB8\xE6\x93\x9A:>\n"
              "11     OnClick = id Label1Click\n"
              "12     TImage Image1\n"
              "16   TNMURL NMURL1\n"
              "17     OnError = id NMURL1Error\n");
}

TEST(FormParser, AcceptsEveryLayoutOfTheSameLines) {
    const std::string expected =
        "1 TForm frm\n"
        "2   Font.Name = str <MS Sans Serif>\n"
        "4   Tag = int 5\n"
        "5   TLabel L\n";
    // In order: plain newlines; carriage return and newline; a UTF-8 byte order mark with no
    // newline at the end; tabs, with no blank before the first brace or around an equals sign; and
    // wide blanks with mixed line ends. The comment in the last one holds an open quote, which
    // must not start a string.
    const std::string layouts[] = {
        "TForm frm {\nFont.Name = \"MS Sans Serif\"\n\nTag = 5\nTLabel L {\n}\n}\n",
        "TForm frm {\r\nFont.Name = \"MS Sans Serif\"\r\n\r\nTag = 5\r\nTLabel L {\r\n}\r\n}\r\n",
        "\xEF\xBB\xBFTForm frm {\nFont.Name = \"MS Sans Serif\"\n\nTag = 5\nTLabel L {\n}\n}",
        "TForm\tfrm{\n\tFont.Name=\"MS Sans Serif\"\n \t \n\tTag\t=\t5  \n\tTLabel  L  {  \n\t}\t\n}  \n",
        "  TForm frm {   \n  Font.Name   =   \"MS Sans Serif\"   \r\n   # x = \"\n  Tag = 5\n TLabel L {\n }\n }\n\n\n",
    };
    for (const auto& text : layouts) EXPECT_EQ(render(parse(text)), expected) << text;
}

TEST(FormParser, ReadsEachKindOfValue) {
    struct Case {
        std::string written;
        std::string value;
    };
    // The integers include both ends of the 32-bit range, and leading zeros don't mean octal: 007
    // is 7. Hexadecimal digits may be of either case, and \x00 puts a null byte inside the text.
    // The expected value of that case needs the s suffix, since a plain literal would end at the
    // null. The word true stays an identifier, and only as_boolean gives it a meaning.
    const Case cases[] = {
        {"0", "int 0"},
        {"-0", "int 0"},
        {"007", "int 7"},
        {"2147483647", "int 2147483647"},
        {"-2147483648", "int -2147483648"},
        {"\"\"", "str <>"},
        {"\"\xE5\xAE\x8B\xE4\xBD\x93\"", "str <\xE5\xAE\x8B\xE4\xBD\x93>"},
        {R"("say \"hi\" \\ back")", R"(str <say "hi" \ back>)"},
        {R"("a\nb\tc")", "str <a\nb\tc>"},
        {R"("\xA4\xa4\x00!")", "str <\xA4\xA4\0!>"s},
        {R"("# {} [] = ")", "str <# {} [] = >"},
        {"\"\t raw tab \"", "str <\t raw tab >"},
        {"clBtnFace", "id clBtnFace"},
        {"true", "id true"},
        {"_x9", "id _x9"},
        {"[]", "set []"},
        {"[ \t]", "set []"},
        {"[fsBold]", "set [fsBold]"},
        {"[ biSystemMenu ,biMinimize,  biHelp ]", "set [biSystemMenu,biMinimize,biHelp]"},
    };
    for (const auto& c : cases) {
        const FormObject form = parse("T t {\n  P = " + c.written + "\n}\n");
        // Guards the index below. As a fatal check it also ends the test, so later cases don't run
        // after such a failure.
        ASSERT_EQ(form.properties.size(), 1u) << c.written;
        EXPECT_EQ(render(form.properties[0].value), c.value) << c.written;
    }
}

TEST(FormParser, NamesAreCaseSensitiveAndPropertyNamesUniquePerObject) {
    // Left and left may stand together, and so may b and B, as case tells them apart. Left may
    // also appear again in the child, since a property name has to be unique only within its own
    // object.
    const FormObject form = parse(
        "T a {\n"
        "  Left = 1\n"
        "  left = 2\n"
        "  U b {\n"
        "    Left = 3\n"
        "  }\n"
        "  U B {\n"
        "  }\n"
        "}\n");
    EXPECT_EQ(render(form),
              "1 T a\n"
              "2   Left = int 1\n"
              "3   left = int 2\n"
              "4   U b\n"
              "5     Left = int 3\n"
              "7   U B\n");
}

// Compares whole messages, so wording, quoting and line number are all part of what the parser
// promises. A change to any message has to be made here too.
TEST(FormParser, ReportsEachFaultAtItsFileAndLine) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        // Structure.
        {"", "main.form:1: empty form description: no object"},
        {"# only a comment\n\n", "main.form:2: empty form description: no object"},
        {"T a {\n  X = 1\n", "main.form:2: missing '}' of object 'a' (opened at line 1)"},
        {"T a {\n  U b {\n  }\n", "main.form:3: missing '}' of object 'a' (opened at line 1)"},
        {"T a {\n  U b {\n", "main.form:2: missing '}' of object 'b' (opened at line 2)"},
        {"}\nT a {\n}\n", "main.form:1: stray '}'"},
        {"T a {\n}\n}\n", "main.form:3: stray '}'"},
        {"T a {\n}\n\nT b {\n}\n", "main.form:4: text after the end of the top-level object"},
        {"T a {\n}\nX = 1\n", "main.form:3: text after the end of the top-level object"},
        {"X = 1\nT a {\n}\n", "main.form:1: property outside an object"},
        // Lines that are none of the three forms.
        {"T a b {\n}\n", "main.form:1: expected 'Name = Value', 'Class Name {' or '}'"},
        {"T {\n}\n", "main.form:1: expected 'Name = Value', 'Class Name {' or '}'"},
        {"T a\n}\n", "main.form:1: expected 'Name = Value', 'Class Name {' or '}'"},
        {"T a { X = 1 }\n", "main.form:1: expected 'Name = Value', 'Class Name {' or '}'"},
        {"T.U a {\n}\n", "main.form:1: expected 'Name = Value', 'Class Name {' or '}'"},
        {"T a {\n  Font..Name = 1\n}\n", "main.form:2: expected 'Name = Value', 'Class Name {' or '}'"},
        {"T a {\n  Font. = 1\n}\n", "main.form:2: expected 'Name = Value', 'Class Name {' or '}'"},
        {"T a {\n  .Name = 1\n}\n", "main.form:2: expected 'Name = Value', 'Class Name {' or '}'"},
        {"T a {\n  9Left = 1\n}\n", "main.form:2: expected 'Name = Value', 'Class Name {' or '}'"},
        {"T a {\n  Font.Name\n}\n", "main.form:2: expected 'Name = Value', 'Class Name {' or '}'"},
        {"T a {\n} # end\n", "main.form:2: expected 'Name = Value', 'Class Name {' or '}'"},
        // Duplicates.
        {"T a {\n  Left = 1\n  Top = 2\n  Left = 1\n}\n", "main.form:4: duplicate property 'Left' (first at line 2)"},
        {"T a {\n  Font.Name = \"x\"\n  Font.Name = \"y\"\n}\n",
         "main.form:3: duplicate property 'Font.Name' (first at line 2)"},
        {"T a {\n  U b {\n  }\n  U b {\n  }\n}\n", "main.form:4: duplicate object name 'b' (first at line 2)"},
        {"T a {\n  U a {\n  }\n}\n", "main.form:2: duplicate object name 'a' (first at line 1)"},
        {"T a {\n  U b {\n    V c {\n    }\n  }\n  U d {\n    V c {\n    }\n  }\n}\n",
         "main.form:7: duplicate object name 'c' (first at line 3)"},
        // Values.
        {"T a {\n  Left =\n}\n", "main.form:2: missing value"},
        {"T a {\n  Left = 2147483648\n}\n", "main.form:2: integer out of range: 2147483648"},
        {"T a {\n  Left = -2147483649\n}\n", "main.form:2: integer out of range: -2147483649"},
        {"T a {\n  Left = 12abc\n}\n", "main.form:2: bad integer '12abc'"},
        {"T a {\n  Left = -\n}\n", "main.form:2: bad integer '-'"},
        {"T a {\n  Left = 1.5\n}\n", "main.form:2: bad integer '1.5'"},
        {"T a {\n  Left = 5 # five\n}\n", "main.form:2: bad integer '5 # five'"},
        {"T a {\n  Left = +5\n}\n", "main.form:2: bad value '+5'"},
        {"T a {\n  Color = $FF\n}\n", "main.form:2: bad value '$FF'"},
        {"T a {\n  Color = clRed # red\n}\n", "main.form:2: bad value 'clRed # red'"},
        {"T a {\n  Caption = Hello World\n}\n", "main.form:2: bad value 'Hello World'"},
        {"T a {\n  Caption = 'single'\n}\n", "main.form:2: bad value ''single''"},
        // Strings.
        {"T a {\n  Caption = \"abc\n}\n", "main.form:2: unterminated string"},
        {"T a {\n  Caption = \"abc\\\"\n}\n", "main.form:2: unterminated string"},
        {"T a {\n  Caption = \"abc\\\n}\n", "main.form:2: unterminated string"},
        {"T a {\r\n\r\n  Caption = \"abc\r\n}\r\n", "main.form:3: unterminated string"},
        {"T a {\n  Caption = \"a\" # note\n}\n", "main.form:2: unexpected text after the string"},
        {"T a {\n  Caption = \"a\"\"b\"\n}\n", "main.form:2: unexpected text after the string"},
        {"T a {\n  Caption = \"\\q\"\n}\n", R"(main.form:2: bad escape '\q' (only \" \\ \n \t \xHH))"},
        {"T a {\n  Caption = \"\\r\"\n}\n", R"(main.form:2: bad escape '\r' (only \" \\ \n \t \xHH))"},
        {"T a {\n  Caption = \"\\x4\"\n}\n", R"(main.form:2: '\x' needs two hexadecimal digits)"},
        {"T a {\n  Caption = \"\\xG1\"\n}\n", R"(main.form:2: '\x' needs two hexadecimal digits)"},
        {"T a {\n  Caption = \"\\x4", R"(main.form:2: '\x' needs two hexadecimal digits)"},
        // Sets.
        {"T a {\n  S = [a\n}\n", "main.form:2: unterminated set"},
        {"T a {\n  S = [a,\n}\n", "main.form:2: unterminated set"},
        {"T a {\n  S = [\n}\n", "main.form:2: unterminated set"},
        {"T a {\n  S = [a,]\n}\n", "main.form:2: expected an identifier in the set"},
        {"T a {\n  S = [,a]\n}\n", "main.form:2: expected an identifier in the set"},
        {"T a {\n  S = [1]\n}\n", "main.form:2: expected an identifier in the set"},
        {"T a {\n  S = [a b]\n}\n", "main.form:2: expected ',' or ']' in the set"},
        {"T a {\n  S = [a; b]\n}\n", "main.form:2: expected ',' or ']' in the set"},
        {"T a {\n  S = [a] # set\n}\n", "main.form:2: unexpected text after the set"},
        {"T a {\n  S = [][]\n}\n", "main.form:2: unexpected text after the set"},
    };
    // The check isn't fatal, so one run shows all the cases that differ, each with its input.
    for (const auto& c : cases) EXPECT_EQ(parse_failure(c.text), c.message) << c.text;
}

TEST(FormParser, NamesTheFileItIsGiven) {
    try {
        wendlet::parse_form("T a {\n", "editions/tc/about.form");
        // Without this the test would pass when nothing is thrown, because the comparison stands
        // only in the handler.
        FAIL() << "an unclosed object parsed";
    } catch (const FormError& error) {
        EXPECT_STREQ(error.what(), "editions/tc/about.form:1: missing '}' of object 'a' (opened at line 1)");
    }
}

}  // namespace
