/*
 * Each call cuts one line off the front of the remaining text, and no byte is lost between content
 * and break.
 */
#include "lines.h"

namespace wendlet::cli {

std::optional<Line> LineSplitter::next() {
    if (rest_.empty()) return std::nullopt;
    std::size_t feed = rest_.find('\n');
    if (feed == std::string_view::npos) {
        Line last{rest_, {}};
        rest_ = {};
        return last;
    }
    // In "a\r\n" feed is 2 and content_size 1; a feed of 0 has no byte before it to test.
    std::size_t content_size = feed > 0 && rest_[feed - 1] == '\r' ? feed - 1 : feed;
    Line line{rest_.substr(0, content_size), rest_.substr(content_size, feed + 1 - content_size)};
    rest_.remove_prefix(feed + 1);
    return line;
}

}  // namespace wendlet::cli
