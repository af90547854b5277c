// How bytes from outside (the input, file names, the command line) stand in
// a message, so that each message stays one line and never drives the terminal.
#pragma once

#include <string>
#include <string_view>

namespace wendlet::cli {

// What a terminal would act on as an escape: C0 control bytes and DEL as
// "\n", "\r", "\t" or "\xHH"; C1 controls as "\xHH" where they are bytes of
// no UTF-8 character and as "\u0085" where they are characters; the controls
// that reorder bidirectional text as "\u202E". Every other byte as it is.
std::string escaped_controls(std::string_view text);

// A file name as a shell would take it back: 'name' in single quotes;
// "name" in double quotes when it holds a single quote but nothing that is
// special within double quotes; otherwise in single quotes with each single
// quote as \' and each control in $'...' ('it'\''s'$'\n').
std::string quoted_file_name(std::string_view name);

}  // namespace wendlet::cli
