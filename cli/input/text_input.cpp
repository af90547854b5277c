/*
 * Copies the text out block by block; once at_ reaches its end, 0 bytes signal the end.
 */
#include "text_input.h"

#include <algorithm>
#include <cstring>

namespace wendlet::cli {

std::size_t TextInput::read_some(char* into, std::size_t room) {
    std::size_t n = std::min(room, text_.size() - at_);
    std::memcpy(into, text_.data() + at_, n);
    at_ += n;
    return n;
}

}  // namespace wendlet::cli
