// Line breaks back out of their escapes, so that many lines can be encoded
// in one call of the codec, whose vector kernels take long texts far faster
// than a line at a time.
#pragma once

namespace wendlet::cli {

// text to end is the encoding of whole lines, each with its break (LF, or
// CR and LF). Turns each escaped break back into the break, moving the text
// towards its start, and returns its new end.
char* restore_line_breaks(char* text, char* end);

}  // namespace wendlet::cli
