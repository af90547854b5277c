#include "piece_reader.h"

namespace wendlet::cli {

Part PieceReader::next() {
    for (;;) {
        std::string_view bytes = input_.unconsumed();
        if (to_line_end_) {
            std::size_t feed = bytes.find('\n');
            if (feed != std::string_view::npos) {
                std::size_t content = feed > 0 && bytes[feed - 1] == '\r' ? feed - 1 : feed;
                input_.consume(content);
                return {bytes.substr(0, content), true};
            }
        }
        if (input_.ended()) {
            input_.consume(bytes.size());
            return {bytes, true};
        }
        // A line goes out in parts only when it outgrows the block, so that
        // a short line can be read again from the block. A CR at the end
        // may start the break, and waits for the next byte.
        if (!to_line_end_ || input_.full()) {
            std::size_t settled = to_line_end_ && bytes.ends_with('\r') ? bytes.size() - 1 : bytes.size();
            if (settled > 0) {
                input_.consume(settled);
                return {bytes.substr(0, settled), false};
            }
        }
        input_.fill();
    }
}

}  // namespace wendlet::cli
