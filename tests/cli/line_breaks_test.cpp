#include "line_breaks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream_codec.h"
#include "url_codec.h"

namespace {

using wendlet::cli::restore_line_breaks;

// Each line encoded on its own, its break copied: what --lines writes.
std::string encoded_line_by_line(const std::string& lines) {
    std::string out;
    for (std::size_t at = 0; at < lines.size();) {
        std::size_t feed = lines.find('\n', at);
        std::size_t end = feed > at && lines[feed - 1] == '\r' ? feed - 1 : feed;
        out += wendlet::url_encode(std::string_view(lines).substr(at, end - at));
        out += lines.substr(end, feed + 1 - end);
        at = feed + 1;
    }
    return out;
}

std::string encoded_at_once(const std::string& lines) {
    std::string out(wendlet::encoded_size_bound(lines.size()), '\0');
    char* end = restore_line_breaks(out.data(), wendlet::encode_into(lines, out.data()));
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

// Breaks at every place of the 16-byte steps and around their ends, beside
// the texts that look like breaks but are not.
TEST(LineBreaks, RestoredWhereverTheyFall) {
    const std::vector<std::string> breaks = {"\n", "\r\n", "\r\r\n", "\n\n", "\r\n\r\n", "\n\r\n"};
    const std::vector<std::string> contents = {"", "a", "%0A", "%0D%0A", "\r", "a\rb", "x y&z"};
    for (std::size_t before = 0; before <= 40; ++before) {
        for (const std::string& line_break : breaks) {
            for (const std::string& content : contents) {
                std::string lines = std::string(before, 'a') + line_break + content + "\n" + std::string(before, '&') + "\r\n";
                SCOPED_TRACE(testing::PrintToString(lines));
                EXPECT_EQ(encoded_at_once(lines), encoded_line_by_line(lines));
            }
        }
    }
}

TEST(LineBreaks, EmptyTextStaysEmpty) { EXPECT_EQ(encoded_at_once(""), ""); }

}  // namespace
