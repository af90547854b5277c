// A byte order mark at the start of UTF-8 text is no content (Notepad
// writes one, and Python's utf-8-sig and Windows' own tools drop it); this
// drops it from text that comes in parts, however they cut it.
#pragma once

#include <cstddef>
#include <string_view>

#include "url_codec.h"

namespace wendlet::cli {

class ByteOrderMarkDrop {
public:
    // The next part of the text as it goes on: without the mark, or, where
    // the bytes held back as its start were none, with them before it.
    std::string_view pass(std::string_view part, bool last);
    // How many bytes the mark took from the text's start: 3 or 0.
    std::size_t dropped() const { return decided_ && seen_ == kMark.size() ? kMark.size() : 0; }

private:
    static constexpr std::string_view kMark = "\xEF\xBB\xBF";
    std::size_t seen_ = 0;
    bool decided_ = false;
    Text joined_;
};

}  // namespace wendlet::cli
