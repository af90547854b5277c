// Views of the lines of a text, without copying them.
#pragma once

#include <optional>
#include <string_view>

namespace wendlet::cli {

struct Line {
    std::string_view content;
    // "\n", "\r\n", or empty for a last line that has none.
    std::string_view line_break;
};

// A line ends after each LF; a CR right before the LF belongs to the break,
// any other CR to the content.
class LineSplitter {
public:
    explicit LineSplitter(std::string_view text) : rest_(text) {}

    std::optional<Line> next();

private:
    std::string_view rest_;
};

}  // namespace wendlet::cli
