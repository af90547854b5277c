#include "line_breaks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dialect_rules.h"
#include "stream_codec.h"
#include "url_codec.h"

namespace {

using wendlet::cli::lines_encoding_alike;

// Each line converted on its own, its break copied: what --lines writes.
std::string line_by_line(const std::string& lines, std::string (*convert)(std::string_view)) {
    std::string out;
    for (std::size_t at = 0; at < lines.size();) {
        std::size_t feed = lines.find('\n', at);
        std::size_t end = feed > at && lines[feed - 1] == '\r' ? feed - 1 : feed;
        out += convert(std::string_view(lines).substr(at, end - at));
        out += lines.substr(end, feed + 1 - end);
        at = feed + 1;
    }
    return out;
}

// The whole lines before the first whose content holds a CR.
std::size_t lines_before_own_cr(const std::string& lines) {
    std::size_t at = 0;
    for (std::size_t feed; (feed = lines.find('\n', at)) != std::string::npos; at = feed + 1) {
        std::size_t end = feed > at && lines[feed - 1] == '\r' ? feed - 1 : feed;
        if (lines.substr(at, end - at).find('\r') != std::string::npos) break;
    }
    return at;
}

std::string encoded_at_once(std::string_view lines) {
    std::string out(wendlet::encoded_size_bound(lines.size()), '\0');
    char* end = wendlet::encode_into(lines, out.data(), wendlet::kFormEncoding.keeping_line_breaks());
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

// Breaks at every place of the vector blocks and around their ends, beside
// texts that look like breaks but are not; a line with a CR of its own
// ends the lines that go at once.
TEST(LineBreaks, KeptWhereverTheyFall) {
    const std::vector<std::string> breaks = {"\n", "\r\n", "\r\r\n", "\n\n", "\r\n\r\n", "\n\r\n"};
    const std::vector<std::string> contents = {"", "a", "%0A", "%0D%0A", "\r", "a\rb", "x y&z"};
    for (std::size_t before = 0; before <= 40; ++before) {
        for (const std::string& line_break : breaks) {
            for (const std::string& content : contents) {
                std::string lines = std::string(before, 'a') + line_break + content + "\n" + std::string(before, '&') + "\r\n";
                SCOPED_TRACE(testing::PrintToString(lines));
                std::size_t alike = lines_encoding_alike(lines + "rest");
                EXPECT_EQ(alike, lines_before_own_cr(lines));
                std::string whole = lines.substr(0, alike);
                EXPECT_EQ(encoded_at_once(whole), line_by_line(whole, wendlet::url_encode));
            }
        }
    }
}

TEST(LineBreaks, OnlyWholeLinesEncodeAtOnce) {
    struct Case {
        std::string bytes;
        std::size_t alike;
    };
    const Case cases[] = {
        {"", 0}, {"no break", 0}, {"a\nb", 2}, {"a\r\nb\r", 3}, {"\ra\nb\n", 0}, {"a\nb\rc\nd\n", 2}, {"a\n\r\n", 4},
    };
    for (const Case& c : cases) EXPECT_EQ(lines_encoding_alike(c.bytes), c.alike) << testing::PrintToString(c.bytes);
}

// Feeds at every place of the vector steps, and texts long enough that the
// byte counters are summed more than once.
TEST(LineBreaks, FeedsAreCountedWhereverTheyStand) {
    for (std::size_t size : {0, 1, 15, 16, 63, 64, 65, 200, 16200, 40000}) {
        for (std::size_t every : {1, 2, 7, 64}) {
            std::string text(size, 'a');
            std::size_t feeds = 0;
            for (std::size_t at = every - 1; at < size; at += every, ++feeds) text[at] = '\n';
            EXPECT_EQ(wendlet::cli::count_line_feeds(text), feeds) << size << " bytes, a feed every " << every;
        }
    }
}

TEST(LineBreaks, LinesDecodeAtOnceUnlessAnEscapeIsCutByTheirEnd) {
    struct Case {
        std::string lines;
        std::optional<std::size_t> count;
    };
    const Case cases[] = {
        {"", 0},
        {"a+b\n%41%42\r\n\n", 3},
        // A CR within a line, and one right after a whole escape.
        {"a\rb\n%41\r\r\n", 2},
        {"%0D%0A\n%25\n", 2},
        {"ok\n%4\n", std::nullopt},
        {"%4\r\nok\n", std::nullopt},
        {"a%\n", std::nullopt},
        {"%\r\n", std::nullopt},
        {"%41%\n", std::nullopt},
        {"x\r%4\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        std::optional<std::size_t> count = wendlet::cli::lines_decoding_alike(c.lines);
        EXPECT_EQ(count, c.count);
        if (count) {
            EXPECT_EQ(wendlet::url_decode(c.lines), line_by_line(c.lines, wendlet::url_decode));
        }
    }
}

}  // namespace
