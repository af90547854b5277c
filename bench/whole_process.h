// wendlet-cli as a whole process, on files of 64 MiB: its time against PHP's
// urlencode/urldecode and against cat reading the file, and its peak memory;
// then decoding 1 GiB from a pipe against decoding the same file.
#pragma once

#include <string>

namespace bench {

// Runs every program in turn, round after round, and prints the medians.
void print_whole_process(const std::string& cli_path);

}  // namespace bench
