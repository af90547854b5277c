#include "console_text.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace {

using wendlet::cli::character_length;
using wendlet::cli::cut_character_length;

struct Case {
    std::string bytes;
    std::size_t length;
};

void expect_lengths(std::size_t (*measured)(std::string_view), std::initializer_list<Case> cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(measured(c.bytes), c.length) << testing::PrintToString(c.bytes);
    }
}

TEST(ConsoleText, CharacterLength) {
    expect_lengths(character_length, {
        {"", 0},
        {"a\xE4", 1},
        {"\xC3\xA9!", 2},
        {"\xE4\xB8\xAD", 3},
        {"\xF0\x9F\x98\x80", 4},
        {"\xF4\x8F\xBF\xBF", 4},
        // Continuation bytes, overlong forms, surrogates, beyond U+10FFFF, cut.
        {"\xA4\xA4", 0},
        {"\xC0\x80", 0},
        {"\xE0\x9F\xBF", 0},
        {"\xED\xA0\x80", 0},
        {"\xF4\x90\x80\x80", 0},
        {"\xF5\x80\x80\x80", 0},
        {"\xE4\xB8", 0},
        {"\xE4\x41\x41", 0},
    });
}

TEST(ConsoleText, CutCharacterLength) {
    expect_lengths(cut_character_length, {
        {"", 0},
        {"abc", 0},
        {"\xE4\xB8\xAD", 0},
        {"a\xE4", 1},
        {"a\xE4\xB8", 2},
        {"\xF0\x9F\x98", 3},
        {"\xE0\xA0", 2},
        // Big5's A4 E5 ends in a byte that starts a character of three.
        {"\xA4\xA4\xA4\xE5", 1},
        // Starts that no further bytes could make well-formed.
        {"\xA4\xA4", 0},
        {"\xC0", 0},
        {"\xE0\x80", 0},
        {"\xED\xA0", 0},
        {"\xF4\x90", 0},
        {"\xF0\x9F\x98\x80\x80", 0},
    });
}

}  // namespace
