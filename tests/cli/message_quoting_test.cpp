// Control bytes and file names as messages show them: one line, no control
// byte, and for a name, what a shell reads back as the name itself.
#include "message_quoting.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

using namespace std::string_literals;
using wendlet::cli::escaped_controls;
using wendlet::cli::quoted_file_name;

namespace {

TEST(MessageQuoting, ControlsAreEscaped) {
    const std::pair<std::string, std::string> cases[] = {
        {"a\nb\rc\td", "a\\nb\\rc\\td"},
        {"\0\x01\x1B[m\x1F\x7F"s, "\\x00\\x01\\x1B[m\\x1F\\x7F"},
        // Bytes that begin no UTF-8 character: the C1 range is escaped, the rest kept.
        {" ~\\\x80\x9F\xA0\xFF中", " ~\\\\x80\\x9F\xA0\xFF中"},
        {"\xE4\x85z", "\xE4\\x85z"},
        {"\xC2", "\xC2"},
        // C1 controls as characters, and the controls that reorder text.
        {"a\u0085b\u009B[m\u00A0", "a\\u0085b\\u009B[m\u00A0"},
        {"x\u202Ey\u202A\u2066\u2069\u2029", "x\\u202Ey\\u202A\\u2066\\u2069\u2029"},
        {"\u200F\u061C中文", "\u200F\u061C中文"},
    };
    for (const auto& [text, escaped] : cases) {
        SCOPED_TRACE(escaped);
        EXPECT_EQ(escaped_controls(text), escaped);
    }
}

// What bash makes of the quoted name as words of a command line, in hex; in
// a UTF-8 locale, where $'\u202E' is the character.
std::string read_back_by_bash(const std::string& quoted) {
    if (setenv("QUOTED", quoted.c_str(), 1) != 0) throw std::runtime_error("setenv");
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen("LC_ALL=C.UTF-8 bash -c 'eval \"printf %s $QUOTED\"' | od -An -tx1", "r"), pclose);
    if (!pipe) throw std::runtime_error("popen");
    std::string hex;
    for (int c; (c = std::fgetc(pipe.get())) != EOF;) {
        if (c != ' ' && c != '\n') hex += static_cast<char>(c);
    }
    return hex;
}

std::string hex_of(const std::string& bytes) {
    std::string hex;
    char digits[3];
    for (unsigned char c : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", c);
        hex += digits;
    }
    return hex;
}

TEST(MessageQuoting, FileNamesAreQuotedAsAShellReadsThem) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain.txt", "'plain.txt'"},
        {"", "''"},
        {"a b/$x\\y\"z", "'a b/$x\\y\"z'"},
        {"it's", "\"it's\""},
        {"it's $HOME", "'it'\\''s $HOME'"},
        {"'", "\"'\""},
        {"a\nb", "'a'$'\\n''b'"},
        {"\x1B[31mred", "$'\\x1B''[31mred'"},
        {"x\r\t", "'x'$'\\r\\t'"},
        {"it's\n", "'it'\\''s'$'\\n'"},
        {"''\x7F", "\\'\\'$'\\x7F'"},
        {"a\x85" "b", "'a'$'\\x85''b'"},
        {"evil\u202Etxt.exe", "'evil'$'\\u202E''txt.exe'"},
        {"\u0085", "$'\\u0085'"},
    };
    for (const auto& [name, quoted] : cases) {
        SCOPED_TRACE(quoted);
        EXPECT_EQ(quoted_file_name(name), quoted);
        EXPECT_EQ(read_back_by_bash(quoted), hex_of(name));
    }
}

}  // namespace
