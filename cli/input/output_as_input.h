// An input that is the very file standard output writes to: whatever the
// filter wrote would come back as input, and a run that appends to its input
// would never end.
#pragma once

#include <string>

namespace wendlet::cli {

// Throws InputError, "<source>: input file is output file", when input_fd
// and output_fd are the same regular file, as cat refuses it.
void refuse_output_as_input(int input_fd, int output_fd, const std::string& source);

}  // namespace wendlet::cli
