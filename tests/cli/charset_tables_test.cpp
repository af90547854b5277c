// The conversions by table against the system's own, over every code of
// each code page and every character towards it: the same bytes out, and
// the same failures at the same places naming the same bytes, whole and
// with the code cut between two parts.
#include "table_conversion.h"

#include "charset_conversion.h"
#include "dialect_rules.h"
#include "url_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using wendlet::cli::CharsetConverter;
using wendlet::cli::ConversionFailure;

struct Result {
    std::string out;
    bool failed = false;
    std::uint64_t offset = 0;
    std::string bytes;
    bool operator==(const Result&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Result& result) {
    os << testing::PrintToString(result.out);
    if (result.failed) os << " failing at " << result.offset << " on " << testing::PrintToString(result.bytes);
    return os;
}

// text in two parts, cut at cut.
Result convert(CharsetConverter::Conversion& conversion, const std::string& text, std::size_t cut) {
    Result result;
    conversion.begin();
    std::optional<ConversionFailure> failure = conversion.convert(text.substr(0, cut), false, result.out);
    if (!failure) failure = conversion.convert(text.substr(cut), true, result.out);
    // What came out before a failure is no result of either.
    if (failure) result = {"", true, failure->offset, failure->bytes};
    return result;
}

struct Pair {
    std::unique_ptr<CharsetConverter::Conversion> table;
    std::unique_ptr<CharsetConverter::Conversion> system;
};

Pair open_both(const std::string& from, const std::string& to) {
    Pair pair{wendlet::cli::open_table_conversion(from, to), wendlet::cli::open_conversion(from, to)};
    EXPECT_NE(pair.table, nullptr) << from << " to " << to;
    EXPECT_NE(pair.system, nullptr) << from << " to " << to;
    return pair;
}

// Each code alone and between two letters, in one part and cut after its first byte.
void expect_alike(Pair& pair, const std::string& code, int& differences) {
    for (std::string before : {"", "a"}) {
        std::string text = before + code + (before.empty() ? "" : "b");
        for (std::size_t cut : {std::size_t{0}, before.size() + 1}) {
            Result table = convert(*pair.table, text, cut);
            Result system = convert(*pair.system, text, cut);
            if (table == system) continue;
            // One message names a whole run of differences.
            if (++differences <= 5) ADD_FAILURE() << testing::PrintToString(text) << " cut at " << cut << ": table " << table << ", system " << system;
        }
    }
}

std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
        s += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    } else {
        s += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
              static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    return s;
}

class CharsetTables : public testing::TestWithParam<const char*> {};

TEST_P(CharsetTables, EveryCodeDecodesAsTheSystemDecodesIt) {
    Pair pair = open_both(GetParam(), "UTF-8");
    if (!pair.table || !pair.system) return;
    int differences = 0;
    for (int first = 0; first < 256; ++first) {
        expect_alike(pair, std::string(1, static_cast<char>(first)), differences);
        for (int second = 0; second < 256; ++second)
            expect_alike(pair, {static_cast<char>(first), static_cast<char>(second)}, differences);
    }
    EXPECT_EQ(differences, 0);
}

TEST_P(CharsetTables, EveryCharacterEncodesAsTheSystemEncodesIt) {
    Pair pair = open_both("UTF-8", GetParam());
    if (!pair.table || !pair.system) return;
    int differences = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c == 0xD800) c = 0xE000;
        expect_alike(pair, utf8(c), differences);
    }
    EXPECT_EQ(differences, 0);
}

// text in parts, cut at each of cuts (in order).
std::vector<std::string_view> parts_of(const std::string& text, std::initializer_list<std::size_t> cuts) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        parts.push_back(std::string_view(text).substr(from, cut - from));
        from = cut;
    }
    parts.push_back(std::string_view(text).substr(from));
    return parts;
}

// text in parts, converted and URL-encoded in one go.
Result escaped(CharsetConverter::Escaping& escaping, CharsetConverter::Conversion& conversion, const std::string& text,
               std::initializer_list<std::size_t> cuts, const wendlet::EncodeRules& rules) {
    Result result;
    conversion.begin();
    std::vector<std::string_view> parts = parts_of(text, cuts);
    for (std::size_t k = 0; k < parts.size(); ++k) {
        std::string out(wendlet::cli::escaped_size_bound(parts[k].size()), '\0');
        wendlet::cli::EscapedPart done = escaping.convert_escaped(parts[k], k + 1 == parts.size(), out.data(), rules);
        if (done.failure) return {"", true, done.failure->offset, done.failure->bytes};
        result.out.append(out.data(), done.end);
    }
    return result;
}

// The same to nowhere: only whether and where it fails.
Result checked(CharsetConverter::Escaping& escaping, CharsetConverter::Conversion& conversion, const std::string& text,
               std::initializer_list<std::size_t> cuts) {
    conversion.begin();
    std::vector<std::string_view> parts = parts_of(text, cuts);
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (auto failure = escaping.check(parts[k], k + 1 == parts.size())) return {"", true, failure->offset, failure->bytes};
    }
    return {};
}

// Every character converted and escaped at once, and checked, against the
// system's conversion URL-encoded, in dialects that write a code's ASCII
// last byte otherwise, one after another through the same conversion.
TEST_P(CharsetTables, EveryCharacterEscapesAsTheSystemsBytesEncode) {
    Pair pair = open_both("UTF-8", GetParam());
    if (!pair.table || !pair.system) return;
    CharsetConverter::Escaping* escaping = pair.table->escaping();
    ASSERT_NE(escaping, nullptr);
    wendlet::Dialect keeping;
    keeping.rfc3986 = true;
    for (char c : std::string("@\\~`|")) keeping.kept.add(static_cast<unsigned char>(c));
    const wendlet::EncodeRules dialects[] = {wendlet::kFormEncoding, wendlet::EncodeRules(keeping),
                                             wendlet::kFormEncoding.keeping_line_breaks()};
    int differences = 0;
    for (const wendlet::EncodeRules& rules : dialects) {
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            if (c == 0xD800) c = 0xE000;
            std::string text = "a" + utf8(c) + "\n";
            // Whole, and cut after the character's first byte.
            for (std::size_t cut : {std::size_t{0}, std::size_t{2}}) {
                Result system = convert(*pair.system, text, cut);
                if (!system.failed) system.out = wendlet::url_encode(system.out, rules);
                Result check = checked(*escaping, *pair.table, text, {cut});
                Result ours = escaped(*escaping, *pair.table, text, {cut}, rules);
                if (ours == system && check.failed == system.failed && check.offset == system.offset && check.bytes == system.bytes) continue;
                if (++differences <= 5)
                    ADD_FAILURE() << testing::PrintToString(text) << " cut at " << cut << ": escaped " << ours << ", checked "
                                  << check << ", system " << system;
            }
        }
    }
    EXPECT_EQ(differences, 0);
}

// Runs of characters long enough to be taken several at a time, with what
// ends such a run in the middle of one, each text cut at every byte, and
// also with the byte after the cut a part alone, and converted twice
// through the same conversion: the first time meets its characters, the
// second has their forms and bits already.
TEST_P(CharsetTables, RunsOfCharactersEscapeAsTheSystemsBytesEncode) {
    Pair pair = open_both("UTF-8", GetParam());
    if (!pair.table || !pair.system) return;
    CharsetConverter::Escaping* escaping = pair.table->escaping();
    ASSERT_NE(escaping, nullptr);
    // Traditional characters, which both code pages hold.
    const std::string run = "\u4E2D\u6587\u7DE8\u78BC\u6E2C\u8A66\u7DB2\u9801\u641C\u5C0B\u5F15\u64CE\u8CC7\u6599";
    const std::string middle = run.substr(0, 30);
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"a run alone", run + run},
        {"ASCII and a line break", run + "a" + run + "\n" + run},
        {"a character of two bytes", middle + "\u00B7" + run},
        {"a character of four bytes", middle + "\U00020000" + run},
        {"an emoji", middle + "\U0001F600" + run},
        {"a character that Big5 lacks", middle + "\u7ED9" + run},
        {"full-width yen, near the table's end", middle + "\uFFE5" + run},
        {"the last code point of the table", middle + "\uFFFF" + run},
        {"a too long form of NUL", middle + "\xE0\x80\x80" + run},
        {"a too long form just below U+0800", middle + "\xE0\x9F\xBF" + run},
        {"a surrogate", middle + "\xED\xA0\x80" + run},
        {"a lead byte without its last byte", middle + "\xE4\xB8" + run},
        // Bytes whose low bits spell the run's first character, U+4E2D.
        {"a hyphen where a last byte belongs", middle + "\xE4\xB8-" + run},
        {"a lead byte of four bytes", middle + "\xF4\xB8\xAD" + run},
        {"a cut character at the end", run + "\xE4\xB8"},
    };
    wendlet::Dialect keeping;
    keeping.rfc3986 = true;
    for (char c : std::string("@\\~`|")) keeping.kept.add(static_cast<unsigned char>(c));
    const wendlet::EncodeRules dialects[] = {wendlet::kFormEncoding, wendlet::EncodeRules(keeping)};
    for (const auto& c : cases) {
        for (const wendlet::EncodeRules& rules : dialects) {
            for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
                Result system = convert(*pair.system, c.text, cut);
                if (!system.failed) system.out = wendlet::url_encode(system.out, rules);
                for (std::initializer_list<std::size_t> cuts : {std::initializer_list<std::size_t>{cut},
                                                                std::initializer_list<std::size_t>{cut, std::min(cut + 1, c.text.size())}}) {
                    for (int time = 0; time < 2; ++time) {
                        std::string where = std::string(c.name) + ", cut at " + std::to_string(cut) + " in " +
                                            std::to_string(cuts.size() + 1) + " parts, time " + std::to_string(time);
                        Result check = checked(*escaping, *pair.table, c.text, cuts);
                        Result ours = escaped(*escaping, *pair.table, c.text, cuts, rules);
                        ASSERT_EQ(ours, system) << where;
                        ASSERT_EQ(check.failed, system.failed) << where;
                        ASSERT_EQ(check.offset, system.offset) << where;
                        ASSERT_EQ(check.bytes, system.bytes) << where;
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CodePages, CharsetTables, testing::Values("big5", "cp950", "gbk", "cp936"));

// Another charset, or UTF-8 on both sides, stays with the system's conversion.
TEST(CharsetTables, OnlyBig5AndGbkAgainstUtf8HaveTables) {
    EXPECT_EQ(wendlet::cli::open_table_conversion("UTF-8", "cp1252"), nullptr);
    EXPECT_EQ(wendlet::cli::open_table_conversion("UTF-8", "UTF-8"), nullptr);
    EXPECT_EQ(wendlet::cli::open_table_conversion("big5", "gbk"), nullptr);
    EXPECT_NE(wendlet::cli::open_table_conversion("UTF-8", "BIG5"), nullptr);
    EXPECT_NE(wendlet::cli::open_table_conversion("Gbk", "UTF-8"), nullptr);
}

}  // namespace
