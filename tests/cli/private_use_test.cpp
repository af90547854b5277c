// The look for characters of the private use areas against their ranges,
// and where it finds one, for every character at every place in a word and
// at the text's end, where the look changes its step; each text in a block
// of its own size, so that a read past it shows.
#include "private_use.h"

#include <gtest/gtest.h>

#include <string>

#include "../exact_buffer.h"

using wendlet::cli::holds_private_use;
using wendlet::cli::private_use_at;

namespace {

std::string utf8_of(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | c >> 6);
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | c >> 12);
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | c >> 18);
        s += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

bool is_private_use(char32_t c) { return (c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000; }

TEST(PrivateUse, EveryCharacterIsFoundByItsRange) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        // Before it Chinese text and ASCII, whose bytes never lead one: it
        // starts at 0, 3, 4, 7 (across a word's end) and 11 bytes.
        for (const std::string before : {"", "abc", "中a", "a中文", "abcdefgh中"}) {
            for (std::size_t after : {0, 1, 9}) {
                ExactBuffer buffer(before + utf8_of(c) + std::string(after, 'z'));
                ASSERT_EQ(private_use_at(buffer.view()), is_private_use(c) ? before.size() : std::string_view::npos)
                    << "U+" << std::hex << static_cast<unsigned>(c) << " after '" << before << "', " << after << " bytes before the end";
            }
        }
    }
}

TEST(PrivateUse, TextWithoutSuchCharactersHoldsNone) {
    EXPECT_FALSE(holds_private_use(""));
    // U+FF0C, the full-width comma, and U+FFFD lead with EF too.
    EXPECT_FALSE(holds_private_use("中文，搜索\xEF\xBF\xBD and ASCII text that runs past several words"));
    EXPECT_TRUE(holds_private_use("中文，搜索 and ASCII text that runs past several words\xEE\x80\x80"));
}

}  // namespace
