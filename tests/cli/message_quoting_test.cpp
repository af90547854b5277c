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

TEST(MessageQuoting, ControlBytesAreEscaped) {
    EXPECT_EQ(escaped_controls("a\nb\rc\td"), "a\\nb\\rc\\td");
    EXPECT_EQ(escaped_controls("\0\x01\x1B[m\x1F\x7F"s), "\\x00\\x01\\x1B[m\\x1F\\x7F");
    EXPECT_EQ(escaped_controls(" ~\\\x80\xFF中"), " ~\\\x80\xFF中");
}

// What bash makes of the quoted name as words of a command line, in hex.
std::string read_back_by_bash(const std::string& quoted) {
    if (setenv("QUOTED", quoted.c_str(), 1) != 0) throw std::runtime_error("setenv");
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen("bash -c 'eval \"printf %s $QUOTED\"' | od -An -tx1", "r"), pclose);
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
    };
    for (const auto& [name, quoted] : cases) {
        SCOPED_TRACE(quoted);
        EXPECT_EQ(quoted_file_name(name), quoted);
        EXPECT_EQ(read_back_by_bash(quoted), hex_of(name));
    }
}

}  // namespace
